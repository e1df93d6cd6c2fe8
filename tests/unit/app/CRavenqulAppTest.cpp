/*
 * Checks the start-up steps of the application object: how ReadCommandLine turns an argument list
 * into a startup request and an exit-after-send flag, how ValidateProjectFile decides whether a
 * project's message file can be found, and how InitProfile imports an older settings file into the
 * profile store. The command-line rules come as a table run through one parameterized test, each
 * case named from its description. The other tests use the AppTest fixture, which derives from
 * HomeTest; its m_Home gives the paths the tests write to.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CRavenqulApp.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "settings/ProfileStore.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"

namespace {

// One row of the command-line table: the arguments, the request kind and project path expected
// back, and whether m_bExitAfterSend should end up set.
struct CommandLineCase
{
  const char* m_Name;
  std::vector<std::string> m_Args;
  StartupRequestKind m_Kind;
  std::string m_Path;
  bool m_bExit;
};

// Lets gtest print a failing case by its description rather than by its raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.m_Name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, YieldsTheStartupRequest)
{
  const CommandLineCase& c = GetParam();
  CRavenqulApp app;
  // A fresh app per case, so the exit flag compared below can only have been set by this argument
  // list.
  const CStartupRequest request = app.ReadCommandLine(c.m_Args);
  EXPECT_EQ(request.m_Kind, c.m_Kind);
  EXPECT_EQ(request.m_ProjectPath, c.m_Path);
  EXPECT_EQ(app.m_bExitAfterSend, c.m_bExit);
}

using K = StartupRequestKind;
// The rows fix the parsing rules: a single argument of four characters or fewer is ignored; -merge
// acts as -send and the later path wins; words after -send up to the next switch are joined with
// blanks into one path; "-exit" inside a path is not a switch; a -project value is trimmed and
// unquoted; a bare path is a shell open and keeps its case; and -exit alone only sets the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"nothing", {}, K::None, "", false},
        CommandLineCase{"four characters or fewer", {"C:\\"}, K::None, "", false},
        CommandLineCase{"send then exit", {"-send", "/p/Spring.prj", "-exit"}, K::Send, "/p/Spring.prj", true},
        CommandLineCase{"exit before send keeps the path whole", {"-exit", "-send", "/p/a.prj"}, K::Send, "/p/a.prj", true},
        CommandLineCase{"merge is send", {"-merge", "/p/a.prj"}, K::Send, "/p/a.prj", false},
        CommandLineCase{"merge wins over send", {"-send", "/p/s.prj", "-merge", "/p/m.prj"}, K::Send, "/p/m.prj", false},
        CommandLineCase{"a path with blanks in one argument", {"-send", "/p/My Mail/Spring 2.prj"}, K::Send,
                        "/p/My Mail/Spring 2.prj", false},
        CommandLineCase{"a path with blanks split over arguments", {"-send", "/p/My", "Mail.prj", "-exit"}, K::Send,
                        "/p/My Mail.prj", true},
        CommandLineCase{"a path that contains -exit", {"-send", "/p/run-exit/x-exit.prj"}, K::Send,
                        "/p/run-exit/x-exit.prj", false},
        CommandLineCase{"project is trimmed and unquoted", {"-project", " \"/p/a.prj\" "}, K::Open, "/p/a.prj", false},
        CommandLineCase{"a bare path keeps its case", {"/Home/Ann/Spring.PRJ"}, K::ShellOpen, "/Home/Ann/Spring.PRJ",
                        false},
        CommandLineCase{"exit alone sets the flag only", {"-exit"}, K::None, "", true},
        CommandLineCase{"send without a path", {"-send"}, K::Send, "", false}),
    [](const auto& testInfo) {
      // gtest parameter names may hold only letters, digits and underscores, so every other byte
      // becomes '_'; e.g. "merge is send" becomes merge_is_send.
      std::string name = testInfo.param.m_Name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      return name;
    });

class AppTest : public HomeTest
{
};

TEST_F(AppTest, AProjectMustHaveItsMessageFile)
{
  CRecordingMessageBox box;
  CRavenqulApp app;
  const std::string project = m_Home.Path("Spring.prj");

  // An empty MessageFile entry, a short relative name and a project file that does not exist are
  // all expected to pass validation.
  WriteTestFile(project, "[Settings]\r\nMessageFile=\r\n");
  EXPECT_TRUE(app.ValidateProjectFile(project, true, box));
  WriteTestFile(project, "[Settings]\r\nMessageFile=a.ms\r\n");
  EXPECT_TRUE(app.ValidateProjectFile(project, true, box));
  EXPECT_TRUE(app.ValidateProjectFile(m_Home.Path("unreadable.prj"), true, box));

  // A Windows-style absolute path to a file that is not there fails. The second argument decides
  // whether the failure is told: the quiet call leaves the box empty, and the other records
  // exactly one text.
  WriteTestFile(project, "[Settings]\r\nMessageFile=C:\\Mail\\Spring.msg\r\n");
  EXPECT_FALSE(app.ValidateProjectFile(project, false, box));
  EXPECT_TRUE(box.m_Texts.empty());
  EXPECT_FALSE(app.ValidateProjectFile(project, true, box));
  ASSERT_EQ(box.m_Texts.size(), 1u);
  EXPECT_EQ(box.m_Texts[0],
            "An error occured while attempting to open the message file for the current project.  "
            "Please create a new project.");

  // A message file written on Windows is found beside the project.
  WriteTestFile(m_Home.Path("Spring.msg"), "RQ4\r\n");
  // The same stored Windows path passes once a file of that name sits in the project's folder,
  // though the stored drive and folder do not exist.
  EXPECT_TRUE(app.ValidateProjectFile(project, true, box));
  // A stored path never reaches outside the project's folder.
  WriteTestFile(m_Home.Path("elsewhere/Other.msg"), "RQ4\r\n");
  // This stored path is absolute and points at a file that exists one folder below the project,
  // and validation is still expected to fail.
  WriteTestFile(project, "[Settings]\r\nMessageFile=" + m_Home.Path("elsewhere/Other.msg") + "\r\n");
  EXPECT_FALSE(app.ValidateProjectFile(project, false, box));
}

// The first start copies the old .ini's values into the profile and sets UseRegistry to 1. A
// second start, after the .ini has changed, finds UseRegistry already set and is expected to leave
// the first Name in place.
TEST_F(AppTest, TheOlderSettingsFileIsImportedOncePerUser)
{
  const std::string program = m_Home.Path("bin/ravenquill");
  WriteTestFile(program + ".ini", "[IdentificationSettings]\r\nName=First\r\n");

  CRavenqulApp app;
  app.InitProfile(program);
  EXPECT_EQ(app.m_IniPath, program + ".ini");
  // The program folder lies under the home's data folder rather than beside the program path
  // given, and InitProfile creates it.
  EXPECT_EQ(app.m_ProgramDir, m_Home.Path("data/Tallowbridge/Ravenquill"));
  EXPECT_TRUE(std::filesystem::is_directory(app.m_ProgramDir));
  EXPECT_EQ(GetRegistryInt("Settings", "UseRegistry", 0), 1);
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "First");

  WriteTestFile(program + ".ini", "[IdentificationSettings]\r\nName=Second\r\n");
  CRavenqulApp later;
  later.InitProfile(program);
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "First");
}

TEST_F(AppTest, AnOlderSettingsFileThatCannotBeReadIsSaidAndImportedOnceItCanBe)
{
  const std::string program = m_Home.Path("bin/ravenquill");
  // A folder in its place: unreadable whoever runs the test.
  std::filesystem::create_directories(program + ".ini");
  CRavenqulApp app;
  app.InitProfile(program);
  // The problem text names the .ini path, and UseRegistry stays 0, which lets the next start try
  // the import again.
  EXPECT_NE(app.m_ImportProblem.find(program + ".ini"), std::string::npos) << app.m_ImportProblem;
  EXPECT_EQ(GetRegistryInt("Settings", "UseRegistry", 0), 0);

  // With a readable file in its place, the next app imports it, clears the problem text and sets
  // UseRegistry.
  std::filesystem::remove(program + ".ini");
  WriteTestFile(program + ".ini", "[IdentificationSettings]\r\nName=First\r\n");
  CRavenqulApp later;
  later.InitProfile(program);
  EXPECT_EQ(later.m_ImportProblem, "");
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "First");
  EXPECT_EQ(GetRegistryInt("Settings", "UseRegistry", 0), 1);
}

TEST_F(AppTest, WithoutAnOlderSettingsFileOnlyUseRegistryIsWritten)
{
  CRavenqulApp app;
  app.InitProfile(m_Home.Path("bin/ravenquill"));
  EXPECT_EQ(GetRegistryInt("Settings", "UseRegistry", 0), 1);
  // Timeout still reads back as the caller's default of 30, showing that the server section was
  // not filled in.
  EXPECT_EQ(GetRegistryInt("MailServerConfiguration", "Timeout", 30), 30);
}

TEST_F(AppTest, ExitWritesServerDebug)
{
  CRavenqulApp app;
  app.InitProfile(m_Home.Path("bin/ravenquill"));
  // ServerDebug starts at 0. After it is changed, ExitInstance returns 0 and writes the new value
  // to the profile.
  EXPECT_EQ(app.m_ServerDebug, 0);
  app.m_ServerDebug = 3;
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(GetRegistryInt("Settings", "ServerDebug", 0), 3);
}

}  // namespace
