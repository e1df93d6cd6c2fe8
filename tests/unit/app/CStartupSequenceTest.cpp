/*
 * Drives CStartupSequence, which decides at start-up which project to open, whether to post a
 * send, and what to tell the user. It runs against a fake host that records each open, posted send
 * and forget call. The fixture writes a few projects into a test home and marks which paths the
 * host will fail to open. Each table case stores a last project in the profile, runs one request,
 * and compares the opened paths, the send, the auto-send flag, the forget call and the box texts.
 * Separate tests cover a send that cannot start, where the default project lives, and a profile
 * that cannot be read, which must be reported, left as it is and keep anything from being sent.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CCommandLineSend.h"
#include "app/CRavenqulApp.h"
#include "app/CStartupSequence.h"
#include "ui/IStartupHost.h"
#include "delivery/CMailSenderFactory.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "support/UnreadableFile.h"

namespace {

// Compared byte for byte with the texts the box records, so their spelling must match the code
// under test exactly.
const char* const MSG_MESSAGE_FILE_MISSING =
    "An error occured while attempting to open the message file for the current project.  "
    "Please create a new project.";
const char* const MSG_LOAD_FAILED =
    "An error occurred loading the current project.  Please restart Ravenquill and create a new project.";

// Opens every project except those a test names as failing, and remembers what it was asked.
class CFakeStartupHost : public IStartupHost
{
public:
  // Whether the file exists plays no part here: a path fails only when it is in m_Failing. An open
  // not added to the recent list is recorded with a suffix.
  bool OpenDocumentFile(const std::string& path, bool addToRecent) override
  {
    m_Opened.push_back(path + (addToRecent ? "" : " (not recent)"));
    return m_Failing.count(path) == 0;
  }
  void PostSendMessage() override { ++m_SendsPosted; }
  void ForgetCurrentProjectFile() override { ++m_Forgotten; }

  // Paths whose open is reported as failed.
  std::set<std::string> m_Failing;
  std::vector<std::string> m_Opened;
  int m_SendsPosted = 0;
  int m_Forgotten = 0;
};

// The projects a case names: "good" opens, "nomsg" has lost its message file,
// "missing" is not there, "broken" is there but the document cannot open it.
struct StartupCase
{
  const char* m_Name;
  StartupRequestKind m_Kind;
  // Short project names, resolved by Project(); an empty name means no path.
  std::string m_Requested;
  std::string m_LastProject;  // the profile's "CurrentProjectFile"
  std::vector<std::string> m_Opened;
  // Whether a send is expected to be posted and m_bAutoSend to be set.
  bool m_bSend;
  bool m_bForgotten;
  // The exact box texts expected, in order.
  std::vector<std::string> m_Messages;
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.m_Name; }

class StartupSequenceTest : public ::testing::TestWithParam<StartupCase>
{
protected:
  void SetUp() override
  {
    // Runs first because Project("default") reads m_ProgramDir, which InitProfile sets.
    m_App.InitProfile(m_Home.Path("bin/ravenquill"));
    WriteTestFile(m_Home.Path("good.prj"), "[Settings]\r\nMessageFile=good.msg\r\n");
    // nomsg.msg is never written, so nomsg.prj has lost its message file. broken.prj is sound on
    // disk and fails only because the host refuses it. missing.prj is never written at all.
    WriteTestFile(m_Home.Path("good.msg"), "RQ4\r\n");
    WriteTestFile(m_Home.Path("nomsg.prj"), "[Settings]\r\nMessageFile=nomsg.msg\r\n");
    WriteTestFile(m_Home.Path("broken.prj"), "[Settings]\r\nMessageFile=good.msg\r\n");
    m_Host.m_Failing.insert(m_Home.Path("broken.prj"));
    m_Host.m_Failing.insert(m_Home.Path("missing.prj"));
  }

  // The project's path; "default" is the empty default project.
  std::string Project(const std::string& name) const
  {
    if (name.empty())
      return "";
    if (name == "default")
      return m_App.m_ProgramDir + "/Default.prj (not recent)";
    // Other names map into the home folder, e.g. "good" to <home>/good.prj, whether or not the
    // file exists.
    return m_Home.Path(name + ".prj");
  }

  CTestHome m_Home;
  CRavenqulApp m_App;
  CFakeStartupHost m_Host;
  CRecordingMessageBox m_Box;
};

TEST_P(StartupSequenceTest, OpensTheProjectItShould)
{
  const StartupCase& c = GetParam();
  // An empty m_LastProject stores an empty path, which the sequence treats as no last project.
  PutRegistryString("Settings", "CurrentProjectFile", Project(c.m_LastProject));

  CStartupSequence startup(m_App, m_Host, m_Box);
  startup.Run({c.m_Kind, Project(c.m_Requested)});

  std::vector<std::string> expected;
  for (const auto& name : c.m_Opened)
    expected.push_back(Project(name));
  // Order counts: after a failed send the fallback open follows, so both paths appear in that
  // order.
  EXPECT_EQ(m_Host.m_Opened, expected);
  EXPECT_EQ(m_Host.m_SendsPosted, c.m_bSend ? 1 : 0);
  EXPECT_EQ(m_App.m_bAutoSend, c.m_bSend) << "only a send whose project opened answers quietly";
  EXPECT_EQ(m_Host.m_Forgotten > 0, c.m_bForgotten);
  EXPECT_EQ(m_Box.m_Texts, c.m_Messages);
}

using K = StartupRequestKind;
// As the rows show: an existing project that is asked for wins over the profile. A requested or
// last project that is not on disk is never handed to the host, and the default opens quietly. A
// last project without its message file is forgotten. A failed send falls back to the last
// project. A shell open of a missing file is attempted, forgotten and reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSequenceTest,
    ::testing::Values(
        StartupCase{"NamedProject", K::Open, "good", "nomsg", {"good"}, false, false, {}},
        StartupCase{"ShellOpen", K::ShellOpen, "good", "", {"good"}, false, false, {}},
        StartupCase{"SendRequest", K::Send, "good", "", {"good"}, true, false, {}},
        StartupCase{"LastProjectFromTheProfile", K::None, "", "good", {"good"}, false, false, {}},
        StartupCase{"NoProjectOpensTheDefault", K::None, "", "", {"default"}, false, false, {}},
        StartupCase{"MissingFileOpensTheDefault", K::Open, "missing", "good", {"default"}, false, false, {}},
        StartupCase{"MissingLastProjectOpensTheDefault", K::None, "", "missing", {"default"}, false, false, {}},
        StartupCase{"MissingMessageFileIsForgotten", K::None, "", "nomsg", {"default"}, false, true, {}},
        StartupCase{"SendWithoutItsMessageFileOpensTheLastProject", K::Send, "nomsg", "good", {"good"}, false,
                    false, {MSG_MESSAGE_FILE_MISSING}},
        StartupCase{"SendWhoseOpenFailsOpensTheLastProject", K::Send, "broken", "good", {"broken", "good"}, false,
                    false, {}},
        StartupCase{"OpenFailureIsForgottenAndReported", K::None, "", "broken", {"broken"}, false, true,
                    {MSG_LOAD_FAILED}},
        StartupCase{"ShellOpenOfAMissingFileIsReported", K::ShellOpen, "missing", "", {"missing"}, false, true,
                    {MSG_LOAD_FAILED}}),
    [](const auto& testInfo) { return std::string(testInfo.param.m_Name); });

// A send names the project it cannot open; with -exit nothing else opens, since the
// program is to end.
TEST_F(StartupSequenceTest, ASendThatCannotStartSaysWhy)
{
  // Every row has a good last project, so the fallback open shows whenever it happens.
  PutRegistryString("Settings", "CurrentProjectFile", Project("good"));
  struct Case
  {
    const char* m_Requested;
    bool m_bExit;
    std::vector<std::string> m_Opened;
    std::string m_Message;
  };
  const std::string missing = Project("missing");
  // Each row gives the requested project, the -exit flag, the opens expected and the single box
  // text, empty for none. With -exit nothing opens after the failure; a project that exists but
  // fails to open gives no text on this path.
  const Case cases[] = {
      {"missing", false, {"good"}, "The project \"" + missing + "\" cannot be opened: No such file or directory."},
      {"missing", true, {}, "The project \"" + missing + "\" cannot be opened: No such file or directory."},
      {"", false, {"good"}, "No project to send: name its file after -send (ravenquill -send <project.prj> [-exit])."},
      {"broken", true, {"broken"}, ""},
  };
  for (const Case& c : cases) {
    CFakeStartupHost host;
    // A fresh host and box per row keep the recorded opens and texts from mixing between rows; the
    // failing set is copied from the fixture.
    host.m_Failing = m_Host.m_Failing;
    CRecordingMessageBox box;
    // m_App is shared by all rows, so the flag is set on each one.
    m_App.m_bExitAfterSend = c.m_bExit;
    CStartupSequence(m_App, host, box).Run({K::Send, Project(c.m_Requested)});
    std::vector<std::string> expected;
    for (const auto& name : c.m_Opened)
      expected.push_back(Project(name));
    EXPECT_EQ(host.m_Opened, expected) << c.m_Requested << c.m_bExit;
    EXPECT_EQ(host.m_SendsPosted, 0);
    EXPECT_EQ(box.m_Texts, c.m_Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.m_Message});
  }
}

TEST(StartupSequence, TheDefaultProjectLivesInTheProgramFolder)
{
  CTestHome home;
  CRavenqulApp app;
  app.InitProfile(home.Path("bin/ravenquill"));
  CFakeStartupHost host;
  CRecordingMessageBox box;
  // Even the default project fails here, so the sequence has nothing left to fall back on.
  host.m_Failing.insert(app.m_ProgramDir + "/Default.prj");
  CStartupSequence startup(app, host, box);
  startup.Run({});
  // The program folder comes from InitProfile, and the default project is Default.prj inside it.
  EXPECT_EQ(startup.DefaultProjectPath(), home.Path("data/Tallowbridge/Ravenquill/Default.prj"));
  // The failed default is forgotten once and reported with the load-failure text.
  EXPECT_EQ(host.m_Forgotten, 1);
  EXPECT_EQ(box.m_Texts, std::vector<std::string>{MSG_LOAD_FAILED}) << "even the default project may fail";
}

class UnreadableProfileStartupTest : public ::testing::TestWithParam<UnreadableCase>
{
protected:
  CTestHome m_Home;
};

// Read as empty, the profile was written back at start-up with the defaults: every
// identity and server setting gone.
TEST_P(UnreadableProfileStartupTest, IsSaidKeptAsItIsAndSendsNothing)
{
  const std::string profile = GetRegistryProfilePath();
  // A false result is taken to mean the file stayed readable, as it does for root, and the test is
  // then skipped rather than failed.
  if (!MakeUnreadable(profile, GetParam().m_Kind,
                      "[Settings]\r\nUseRegistry=1\r\n[IdentificationSettings]\r\nName=Ann Lee\r\n",
                      MAX_PRIVATE_PROFILE_BYTES))
    GTEST_SKIP() << "a file without read permission is readable to root";
  // Compared with the file as it is at the end, to show that nothing rewrote the profile.
  const std::string before = DescribeFile(profile);
  const std::string project = m_Home.Path("good.prj");
  WriteTestFile(project, "[Settings]\r\nMessageFile=good.msg\r\n");
  WriteTestFile(m_Home.Path("good.msg"), "RQ4\r\n");

  CRavenqulApp app;
  app.InitProfile(m_Home.Path("bin/ravenquill"));
  // rfind(prefix, 0) == 0 checks that the problem text starts with that prefix.
  EXPECT_EQ(app.m_ProfileProblem.rfind("The settings file " + profile + " cannot be read (", 0), 0u)
      << app.m_ProfileProblem;

  CFakeStartupHost host;
  CRecordingMessageBox box;
  // The problem is told first. The project still opens, but no send is posted.
  CStartupSequence(app, host, box).Run({StartupRequestKind::Send, project});
  ASSERT_FALSE(box.m_Texts.empty());
  EXPECT_EQ(box.m_Texts[0].rfind(app.m_ProfileProblem, 0), 0u);
  EXPECT_EQ(host.m_Opened, std::vector<std::string>{project});
  EXPECT_EQ(host.m_SendsPosted, 0);

  std::ostringstream out;
  std::ostringstream err;
  CMailSenderFactory mailSenders;
  // The command-line send refuses too; its error stream carries the same problem text followed by
  // the sentence that the project is not sent.
  EXPECT_EQ(CCommandLineSend(app, out, err, mailSenders).Run(project), CCommandLineSend::RESULT_NOT_SENT);
  EXPECT_NE(err.str().find(app.m_ProfileProblem + " The project is not sent."), std::string::npos) << err.str();

  // ExitInstance writes settings back in other tests; here the profile must be unchanged
  // afterwards.
  app.ExitInstance();
  EXPECT_EQ(DescribeFile(profile), before);
}

// One run for each entry of ALL_UNREADABLE, named by UnreadableCaseName.
INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableProfileStartupTest, ::testing::ValuesIn(ALL_UNREADABLE),
                         UnreadableCaseName);

}  // namespace
