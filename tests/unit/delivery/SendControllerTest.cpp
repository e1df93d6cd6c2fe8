#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "SendControllerFakes.h"
#include "delivery/CSendController.h"
#include "platform/CFileLock.h"
#include "project/CRavenqulDoc.h"
#include "project/IProjectView.h"
#include "project/ProjectPaths.h"
#include "project/RecordStatus.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

const char* const Q_ATTACHMENT = "One or more attachment files do not exist.";
const char* const Q_RESUME = "Your last send operation did not complete.";
const char* const Q_CONFIRM = "You are about to send your message to";
const char* const M_IDENTIFICATION = "Some settings, such as your Name and Email Address";

// How many of this process's descriptors are open on the file at path.
int DescriptorsOn(const std::string& path)
{
  int count = 0;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    count += std::filesystem::read_symlink(entry.path(), error) == file ? 1 : 0;
  return count;
}

// Records what the document tells its view: the send results.
class CResultView : public CNullProjectView
{
public:
  void ShowRecordResult(int record, const std::string& address, int code, const std::string& text) override
  {
    m_Results.push_back(std::to_string(record) + " " + address + " " + std::to_string(code) + " " + text);
  }
  void ShowMailingListTab() override { ++m_MailingListShown; }
  std::vector<std::string> m_Results;
  int m_MailingListShown = 0;
};

class SendControllerTest : public HomeTest
{
protected:
  void SetUp() override
  {
    PutRegistryString("IdentificationSettings", "EmailAddress", "sender@example.com");
    PutRegistryString("IdentificationSettings", "Name", "Sender");
    m_Host.m_ProgramDir = m_Home.Path("program");
    m_Host.m_pDocument = &m_Doc;
    m_Doc.AddView(m_View);
  }

  std::string Address(int record) const { return "r" + std::to_string(record) + "@example.com"; }

  // A saved project with a comma list of `records` recipients, all selected.
  void OpenProject(int records, const std::string& attach = "")
  {
    std::string list = "Name,Email,File\r\n";
    for (int i = 0; i < records; ++i)
      list += "Person" + std::to_string(i) + "," + Address(i) + ",\r\n";
    WriteTestFile(m_Home.Path("p/list.csv"), list);
    WriteTestFile(m_Home.Path("p/Spring.msg"),
                  "RQ4\r\nTo: [[Email]]\r\nFrom: \"Sender\" <sender@example.com>\r\nSubject: Hi [[Name]]\r\nAttach: " +
                      attach + "\r\nDear [[Name]],\r\n");
    WriteTestFile(m_Home.Path("p/Spring.prj"),
                  "[Settings]\r\nMessageFile=Spring.msg\r\nDBFile=" + m_Home.Path("p/list.csv") +
                      "\r\nDBFileType=1\r\nLastIndexSent=0\r\n");
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(ProjectPath()), m_Doc.GetMessageBox()));
    m_Doc.OnSelectAllRecipients();
  }

  std::string ProjectPath() const { return m_Home.Path("p/Spring.prj"); }

  // One tick of the send timer and, as the event loop would, the completion of the
  // delivery it started.
  void Tick()
  {
    m_Controller.OnTimer(TIMER_SEND);
    while (m_Runner.HasPending())
      m_Runner.Finish();
  }

  // Ticks until the run ends (or a test's limit of ticks is reached).
  void RunTicks(int limit = 1000)
  {
    // A run that may take in files starts with a look at the server's size limit.
    while (m_Runner.HasPending())
      m_Runner.Finish();
    for (int i = 0; i < limit && m_Timers.IsRunning(TIMER_SEND); ++i)
      Tick();
  }

  void SetResult(int record, int result)
  {
    m_Doc.GetRecordTable().SetResult(record, result);
  }

  CScriptedMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
  CResultView m_View;
  CFakeSendHost m_Host;
  CRecordingStatusLine m_Status;
  CFakeTimerHost m_Timers;
  CScriptedDeliveryRunner m_Runner;
  CFakeClock m_Clock;
  CFakeMailSenders m_Senders;
  CSendController m_Controller{m_Host, m_Box, m_Status, m_Timers, m_Runner, m_Clock, m_Senders};
};

struct QuestionCase
{
  const char* m_Name;
  bool m_bAutoSend;
  bool m_bIdentityMissing;
  std::vector<std::pair<std::string, int>> m_Answers;
  std::vector<std::string> m_Shown;  // the start of each text shown, in order
  bool m_bStarted;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.m_Name; }

class SendQuestionsTest : public SendControllerTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(SendQuestionsTest, AskOrTakeTheirDefaults)
{
  const QuestionCase& c = GetParam();
  if (c.m_bIdentityMissing)
    PutRegistryString("IdentificationSettings", "EmailAddress", "");
  // An attachment that does not exist and a run that did not finish: all three questions apply.
  OpenProject(4, m_Home.Path("p/missing.pdf"));
  SetResult(0, SR_SENT);
  m_Doc.GetRecordTable().SetStoredResumeIndex(1);
  m_Host.m_bAutoSend = c.m_bAutoSend;
  m_Box.m_Answers = c.m_Answers;

  m_Controller.OnSendMessage();

  std::vector<std::string> shown;
  for (const std::string& text : m_Box.m_Texts) {
    for (const char* start : {Q_ATTACHMENT, Q_RESUME, Q_CONFIRM, M_IDENTIFICATION}) {
      if (text.rfind(start, 0) == 0)
        shown.push_back(start);
    }
  }
  EXPECT_EQ(shown, c.m_Shown);
  EXPECT_EQ(m_Timers.IsRunning(TIMER_SEND), c.m_bStarted);
  EXPECT_EQ(m_Controller.m_SendState, c.m_bStarted ? SS_SENDING : SS_IDLE);
  RunTicks();
  // Yes to the missing attachment sends without it (to the three records after the
  // resume index).
  EXPECT_EQ(m_Senders.m_Delivered.size(), c.m_bStarted ? 3u : 0u);
  for (const std::string& message : m_Senders.m_Messages)
    EXPECT_EQ(message.find("missing.pdf"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendQuestionsTest,
    ::testing::Values(
        QuestionCase{"interactive: every question, all yes", false, false, {}, {Q_ATTACHMENT, Q_RESUME, Q_CONFIRM}, true},
        QuestionCase{"command line: no question", true, false, {}, {}, true},
        QuestionCase{"no to the missing attachment", false, false, {{Q_ATTACHMENT, IDNO}}, {Q_ATTACHMENT}, false},
        QuestionCase{"cancel to resuming", false, false, {{Q_RESUME, IDCANCEL}}, {Q_ATTACHMENT, Q_RESUME}, false},
        QuestionCase{"no to the confirmation", false, false, {{Q_CONFIRM, IDNO}}, {Q_ATTACHMENT, Q_RESUME, Q_CONFIRM},
                     false},
        QuestionCase{"the missing sender is asked for even on the command line", true, true, {}, {M_IDENTIFICATION},
                     false}));

// A login without a password would be refused for every record in turn.
TEST_F(SendControllerTest, ALoginWithoutAPasswordDoesNotStartTheRun)
{
  const struct
  {
    int m_ServerType;
    int m_Authentication;
    const char* m_Password;
    bool m_bStarts;
  } cases[] = {
      {MST_ISP_SERVER, AUTH_SMTP, "", false},      {MST_ISP_SERVER, AUTH_POP, "", false},
      {MST_ISP_SERVER, AUTH_SMTP, "secret", true}, {MST_ISP_SERVER, AUTH_NONE, "", true},
      {MST_DIRECT_SEND, AUTH_SMTP, "", true},
  };
  OpenProject(2);
  m_Host.m_bAutoSend = true;
  for (const auto& c : cases) {
    m_Box.m_Texts.clear();
    PutRegistryInt("MailServerConfiguration", "MailServerType", c.m_ServerType);
    PutRegistryInt("MailServerConfiguration", "AuthenticationType", c.m_Authentication);
    CMailServerConfiguration settings;
    settings.m_Password = c.m_Password;
    ASSERT_TRUE(settings.SaveSettings());
    m_Controller.OnSendMessage();
    EXPECT_EQ(m_Controller.GetLastRun().m_bStarted, c.m_bStarts) << c.m_Authentication << " " << c.m_Password;
    EXPECT_EQ(!m_Box.m_Texts.empty() && m_Box.m_Texts.back().find("Mail Server Configuration") != std::string::npos,
              !c.m_bStarts);
    m_Controller.OnHaltSend();
  }
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
}

TEST_F(SendControllerTest, ARunSendsEverySelectedRecordOnceWithItsResult)
{
  OpenProject(4);
  SetResult(1, SR_FAILED);
  m_Doc.ToggleRecordSelection(2);
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Box.m_Texts.back(), "You are about to send your message to 3 recipients.  Do you want to continue?");
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_NONE) << "a new run starts with every result cleared";
  RunTicks();

  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1), Address(3)}));
  EXPECT_EQ(m_View.m_Results, (std::vector<std::string>{"0 " + Address(0) + " 1 Success", "1 " + Address(1) + " 1 Success",
                                                         "3 " + Address(3) + " 1 Success"}));
  EXPECT_EQ(m_Doc.GetRecordResult(2), SR_NONE);
  EXPECT_EQ(m_Senders.m_Connects, 3);
  EXPECT_EQ(m_Senders.m_Disconnects, 3);
  EXPECT_EQ(m_Senders.m_SendersMade, 1);
  // The files are held open during the run only: a project on a removable disk can go.
  EXPECT_EQ(DescriptorsOn(m_Doc.GetFiles().GetHelperFile()), 0);
  EXPECT_EQ(DescriptorsOn(m_Home.Path("p/Spring-SendItemStatus.txt")), 0);
  EXPECT_EQ(m_View.m_MailingListShown, 1);
  EXPECT_EQ(m_Status.m_Texts, (std::vector<std::string>{"", "Connecting...", "Starting Send", "Sending... 33% complete",
                                                         "Sending... 66% complete", "Sending... 100% complete",
                                                         "Send Complete"}));
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 0);
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), 0);
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  EXPECT_EQ(m_Host.m_SaveAndCloseCalls, 0);
}

TEST_F(SendControllerTest, FailuresAreRecordedAndTheRunGoesOn)
{
  OpenProject(3, "[[File]]");
  // Record 1's own attachment cannot be read; record 2's address is refused.
  std::string list = "Name,Email,File\r\nPerson0,r0@example.com,\r\nPerson1,r1@example.com,gone.pdf\r\n"
                     "Person2,r2@example.com,\r\n";
  WriteTestFile(m_Home.Path("p/list.csv"), list);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(ProjectPath()), m_Doc.GetMessageBox()));
  m_Senders.m_Refused = {Address(2)};
  m_Controller.OnSendMessage();
  RunTicks();

  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(2)}));
  EXPECT_EQ(m_Doc.GetRecordResult(0), SR_SENT);
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_FAILED);
  EXPECT_EQ(m_Doc.GetRecordResult(2), SR_FAILED);
  ASSERT_EQ(m_View.m_Results.size(), 3u);
  EXPECT_NE(m_View.m_Results[1].find("gone.pdf"), std::string::npos) << m_View.m_Results[1];
  EXPECT_EQ(m_View.m_Results[2], "2 " + Address(2) + " 2 550 5.1.1 mailbox unavailable");
  EXPECT_EQ(m_Controller.GetLastRun().m_Failed, 2);
}

TEST_F(SendControllerTest, AFailedConnectionFailsTheRecordWithoutASecondAttempt)
{
  OpenProject(2);
  m_Senders.m_bServerDown = true;
  m_Controller.OnSendMessage();
  RunTicks();

  // The delivery would only connect again and wait out the same time-out.
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_EQ(m_Senders.m_Connects, 2);
  EXPECT_EQ(m_Senders.m_Disconnects, 2);
  const std::string cause = " 2 Cannot connect to smtp.example.com port 25: no answer (time-out)";
  EXPECT_EQ(m_View.m_Results, (std::vector<std::string>{"0 " + Address(0) + cause, "1 " + Address(1) + cause}));
  EXPECT_EQ(m_Controller.GetLastRun().m_Failed, 2);
}

// Failures after which every later record would fare the same: the run halts at the
// record, and the next run starts with it.
struct HaltingFailureCase
{
  const char* m_Name;
  CMailError m_Error;
  int m_RecordResult;  // what the record keeps
  std::string m_Notice;  // a piece of the notice
};

void PrintTo(const HaltingFailureCase& c, std::ostream* os) { *os << c.m_Name; }

class HaltingFailureTest : public SendControllerTest, public ::testing::WithParamInterface<HaltingFailureCase>
{
};

TEST_P(HaltingFailureTest, TheRunHaltsAtTheRecordAndTheNextRunStartsWithIt)
{
  const HaltingFailureCase& c = GetParam();
  OpenProject(4);
  m_Host.m_bAutoSend = true;
  m_Controller.OnSendMessage();
  Tick();
  m_Senders.m_EveryDelivery = c.m_Error;
  RunTicks();
  // One refusal, not one for every record left.
  EXPECT_EQ(m_Senders.m_Delivered.size(), 2u);
  EXPECT_EQ(m_Doc.GetRecordResult(1), c.m_RecordResult);
  EXPECT_EQ(m_Doc.GetRecordResult(2), SR_NONE);
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
  EXPECT_TRUE(m_Controller.GetLastRun().m_bHalted);
  ASSERT_FALSE(m_Box.m_Texts.empty());
  EXPECT_NE(m_Box.m_Texts.back().find(c.m_Error.m_Text), std::string::npos) << m_Box.m_Texts.back();
  EXPECT_NE(m_Box.m_Texts.back().find(c.m_Notice), std::string::npos) << m_Box.m_Texts.back();

  m_Senders.m_EveryDelivery = CMailError();
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1), Address(1), Address(2),
                                                             Address(3)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HaltingFailureTest,
    ::testing::Values(
        HaltingFailureCase{"LoginRefused",
                           {EMailErrorKind::AuthenticationFailed, 535, "5.7.8 Authentication credentials invalid",
                            "Login to smtp.example.com failed: 535 5.7.8 Authentication credentials invalid"},
                           SR_FAILED,
                           "Correct the user name or password"},
        HaltingFailureCase{"NoLoginOffered",
                           {EMailErrorKind::LoginUnavailable, 0, "",
                            "smtp.example.com offers no login on this connection"},
                           SR_FAILED,
                           "Start TLS"},
        // The server hands nothing over while it closes: the record keeps no result.
        HaltingFailureCase{"ServerClosing",
                           {EMailErrorKind::ServerClosing, 421, "4.7.0 too many connections",
                            "smtp.example.com refused the recipient <r1@example.com>: 421 4.7.0 too many connections"},
                           SR_NONE,
                           "send again later"}),
    [](const auto& param) { return std::string(param.param.m_Name); });

TEST_F(SendControllerTest, AFailedPopLoginIsToldOnceAndNamedByTheFailures)
{
  OpenProject(3);
  m_Senders.m_PopLoginFailure = "POP3 login to pop.example.com failed: -ERR wrong";
  m_Controller.OnSendMessage();
  RunTicks();
  // The login's outcome does not stop the run; the server's answer to each message says whether it was enough.
  EXPECT_EQ(m_Senders.m_Delivered.size(), 3u);
  EXPECT_EQ(m_Host.m_Notices,
            (std::vector<std::string>{"The POP login before sending failed: POP3 login to pop.example.com failed: "
                                      "-ERR wrong"}));
  EXPECT_EQ(m_Controller.GetLastRun().m_PopLoginFailure, m_Senders.m_PopLoginFailure);
}

TEST_F(SendControllerTest, AResumedRunSkipsWhatWasSentAndStartsAtTheResumeIndex)
{
  OpenProject(5);
  SetResult(0, SR_SENT);
  SetResult(1, SR_FAILED);  // before the resume index: stays as it was
  SetResult(2, SR_SENT);
  m_Doc.GetRecordTable().SetStoredResumeIndex(2);
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(3), Address(4)}));
  EXPECT_FALSE(m_Doc.IsRecordSelected(0));
  EXPECT_FALSE(m_Doc.IsRecordSelected(2));
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_FAILED);
}

TEST_F(SendControllerTest, AHaltBetweenTicksKeepsTheResumeIndexAndTheNextRunResumes)
{
  OpenProject(4);
  m_Host.m_bExitAfterSend = true;
  m_Controller.OnSendMessage();
  Tick();
  Tick();
  m_Controller.OnHaltSend();
  EXPECT_EQ(m_Box.m_Texts.back(), "Halting the current send operation.");
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 2);
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), 2);
  EXPECT_EQ(m_Host.m_SaveAndCloseCalls, 1) << "exit after send holds after a halt too";
  EXPECT_EQ(DescriptorsOn(m_Doc.GetFiles().GetHelperFile()), 0);

  m_Box.m_Texts.clear();
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Box.m_Texts.front().rfind(Q_RESUME, 0), 0u);
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1), Address(2), Address(3)}));
  EXPECT_EQ(m_Host.m_SaveAndCloseCalls, 2);
}

// What the user does while the second message is on its way. A halt that comes
// before the message is handed to the server stops the run there: that record keeps
// no result and the next run starts with it. One that comes later takes effect when
// the delivery is back: the record keeps its result and the next run starts after it.
struct DuringDeliveryCase
{
  const char* m_Name;
  bool m_bEscape;          // Esc rather than the Halt Send command
  bool m_bWhileConnecting; // before the message is handed over, else after
};

void PrintTo(const DuringDeliveryCase& c, std::ostream* os) { *os << c.m_Name; }

class DuringDeliveryTest : public SendControllerTest, public ::testing::WithParamInterface<DuringDeliveryCase>
{
};

TEST_P(DuringDeliveryTest, AHaltDuringTheDeliveryEndsTheRunWhereTheMessageStood)
{
  const DuringDeliveryCase& c = GetParam();
  OpenProject(4);
  m_Host.m_bAutoSend = true;
  m_Controller.OnSendMessage();
  Tick();
  m_Controller.OnTimer(TIMER_SEND);
  ASSERT_TRUE(m_Controller.IsDeliveryInFlight());

  // Nothing but a halt may change the run meanwhile.
  EXPECT_FALSE(m_Controller.MayCloseProject());
  m_Controller.OnSendMessage();
  m_Controller.OnTimer(TIMER_SEND);
  EXPECT_EQ(m_Runner.m_Started, 2) << "no second delivery while one is in flight";

  // The halt shows at once that it was taken, though the run ends only when the
  // delivery is back.
  const auto halt = [&] {
    c.m_bEscape ? m_Controller.OnEscape() : m_Controller.OnHaltSend();
    EXPECT_EQ(m_Status.m_Texts.back(), "Halting after this message...");
  };
  if (c.m_bWhileConnecting) {
    m_Senders.m_OnConnect = halt;
    m_Runner.RunWork();
  } else {
    m_Runner.RunWork();
    halt();
  }
  EXPECT_EQ(m_Controller.m_SendState, SS_SENDING) << "the run ends when the delivery is back";
  m_Status.m_Texts.clear();
  m_Runner.Complete();
  m_Senders.m_OnConnect = nullptr;
  // A message that went counts in the run's progress, as any other.
  const std::vector<std::string> shown = c.m_bWhileConnecting
                                             ? std::vector<std::string>{"Send Halted"}
                                             : std::vector<std::string>{"Sending... 50% complete", "Send Halted"};
  EXPECT_EQ(m_Status.m_Texts, shown);

  const int resumeAt = c.m_bWhileConnecting ? 1 : 2;
  EXPECT_EQ(m_Senders.m_Delivered.size(), static_cast<std::size_t>(resumeAt));
  EXPECT_EQ(m_Doc.GetRecordResult(1), c.m_bWhileConnecting ? SR_NONE : SR_SENT);
  EXPECT_EQ(m_Doc.GetLastIndexSent(), resumeAt);
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), resumeAt);
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_TRUE(m_Controller.GetLastRun().m_bHalted);
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  EXPECT_EQ(m_Controller.m_pMailSender, nullptr);
  EXPECT_EQ(m_Senders.m_Connects, m_Senders.m_Disconnects);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  EXPECT_TRUE(m_Controller.MayCloseProject());

  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1), Address(2), Address(3)}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DuringDeliveryTest,
                         ::testing::Values(DuringDeliveryCase{"HaltWhileConnecting", false, true},
                                           DuringDeliveryCase{"EscWhileConnecting", true, true},
                                           DuringDeliveryCase{"HaltAfterHandedOver", false, false},
                                           DuringDeliveryCase{"EscAfterHandedOver", true, false}),
                         [](const auto& param) { return std::string(param.param.m_Name); });

// One run per project, whatever process starts it: a second one does not start
// while the first holds the project, and says who holds it.
TEST_F(SendControllerTest, ARunDoesNotStartWhileAnotherProcessSendsTheProject)
{
  OpenProject(3);
  m_Host.m_bAutoSend = true;
  CFileLock otherRun;
  ASSERT_TRUE(otherRun.TryLock(RunLockPath(ProjectPath())));
  m_Controller.OnSendMessage();
  EXPECT_FALSE(m_Controller.GetLastRun().m_bStarted);
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u) << "said in a quiet run too";
  EXPECT_NE(m_Box.m_Texts[0].find("is being sent by another process (process " + std::to_string(getpid()) + ")"),
            std::string::npos)
      << m_Box.m_Texts[0];
  EXPECT_NE(m_Box.m_Texts[0].find(ProjectPath()), std::string::npos) << m_Box.m_Texts[0];

  otherRun.Unlock();
  m_Controller.OnSendMessage();
  // The run holds the project until its end.
  EXPECT_FALSE(otherRun.TryLock(RunLockPath(ProjectPath())));
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered.size(), 3u);
  EXPECT_TRUE(otherRun.TryLock(RunLockPath(ProjectPath())));
}

TEST_F(SendControllerTest, EscBetweenTicksLeavesTheRunAlone)
{
  OpenProject(3);
  m_Controller.OnSendMessage();
  Tick();
  m_Controller.OnEscape();
  EXPECT_EQ(m_Controller.m_SendState, SS_SENDING);
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered.size(), 3u);
}

// The notice of a halt is a modal box: the send timer goes on firing while it is
// on the screen, and no message may leave after the user said stop.
struct HaltNoticeCase
{
  const char* m_Name;
  bool m_bDuringDelivery;
};

void PrintTo(const HaltNoticeCase& c, std::ostream* os) { *os << c.m_Name; }

class HaltNoticeTest : public SendControllerTest, public ::testing::WithParamInterface<HaltNoticeCase>
{
};

TEST_P(HaltNoticeTest, NoMessageLeavesWhileTheHaltNoticeShows)
{
  OpenProject(5);
  m_Controller.OnSendMessage();
  Tick();
  Tick();
  int ticksUnderTheNotice = 0;
  m_Box.m_WhileShown = [&](const std::string& text) {
    if (text != "Halting the current send operation.")
      return;
    for (int i = 0; i < 3; ++i, ++ticksUnderTheNotice)
      Tick();
  };
  if (GetParam().m_bDuringDelivery) {
    // The third message is already with the server when the user halts.
    m_Controller.OnTimer(TIMER_SEND);
    m_Runner.RunWork();
    m_Controller.OnHaltSend();
    m_Runner.Complete();
  } else {
    m_Controller.OnHaltSend();
  }
  EXPECT_EQ(ticksUnderTheNotice, 3);
  const std::size_t sent = GetParam().m_bDuringDelivery ? 3u : 2u;
  EXPECT_EQ(m_Senders.m_Delivered.size(), sent);
  EXPECT_EQ(m_Doc.GetLastIndexSent(), static_cast<int>(sent));
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  for (int record = static_cast<int>(sent); record < 5; ++record)
    EXPECT_EQ(m_Doc.GetRecordResult(record), SR_NONE) << record;
}

INSTANTIATE_TEST_SUITE_P(Cases, HaltNoticeTest,
                         ::testing::Values(HaltNoticeCase{"BetweenTicks", false},
                                           HaltNoticeCase{"DuringDelivery", true}),
                         [](const auto& param) { return std::string(param.param.m_Name); });

TEST_F(SendControllerTest, ACompletionAfterTheControllerIsGoneTouchesNothing)
{
  OpenProject(2);
  m_Host.m_bAutoSend = true;
  CScriptedDeliveryRunner runner;
  {
    CSendController controller(m_Host, m_Box, m_Status, m_Timers, runner, m_Clock, m_Senders);
    controller.OnSendMessage();
    controller.OnTimer(TIMER_SEND);
    ASSERT_TRUE(runner.HasPending());
  }
  // The delivery still holds the sender and the message it needs.
  runner.RunWork();
  EXPECT_EQ(m_Senders.m_SendersGone, 0);
  runner.Complete();
  EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(0)});
  EXPECT_TRUE(m_View.m_Results.empty());
  // The runner still keeps the work it ran: the completion held the last reference,
  // here on the controller's thread, and let go of it.
  EXPECT_EQ(m_Senders.m_SendersGone, 1);
}

TEST_F(SendControllerTest, WhatADeliveryLetThroughFailsItsRecordAndTheRunGoesOn)
{
  OpenProject(2);
  m_Host.m_bAutoSend = true;
  m_Controller.OnSendMessage();
  m_Controller.OnTimer(TIMER_SEND);
  ASSERT_TRUE(m_Runner.HasPending());
  m_Runner.RunWork();
  m_Runner.Complete("out of memory");
  RunTicks();
  EXPECT_EQ(m_Doc.GetRecordResult(0), SR_FAILED);
  ASSERT_EQ(m_View.m_Results.size(), 2u);
  EXPECT_EQ(m_View.m_Results[0], "0 " + Address(0) + " 2 The message could not be sent: out of memory");
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_SENT);
  // The message came back to the composer and the next one was built in it.
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1)}));
  EXPECT_EQ(m_Controller.GetLastRun().m_Failed, 1);
}

TEST_F(SendControllerTest, ClosingTheProjectBetweenTicksHaltsTheRun)
{
  OpenProject(3);
  m_Host.m_bAutoSend = true;
  m_Controller.OnSendMessage();
  Tick();
  ASSERT_EQ(m_Controller.m_SendState, SS_SENDING);
  EXPECT_TRUE(m_Controller.MayCloseProject());
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
}

TEST_F(SendControllerTest, AResultThatCannotBeRecordedHaltsTheRunAndTheResumeSendsNobodyTwice)
{
  OpenProject(3);
  m_Host.m_bAutoSend = true;
  // A folder where the sent-items file belongs: no line can be appended.
  const std::string sentItems = m_Home.Path("p/Spring-SendItemStatus.txt");
  std::filesystem::create_directory(sentItems);
  m_Controller.OnSendMessage();
  RunTicks();

  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0)}));
  EXPECT_EQ(m_Doc.GetRecordResult(0), SR_SENT);
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  ASSERT_FALSE(m_Box.m_Texts.empty());
  EXPECT_NE(m_Box.m_Texts.back().find("The sent-items file " + sentItems + " could not be written"),
            std::string::npos)
      << m_Box.m_Texts.back();

  std::filesystem::remove(sentItems);
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1), Address(2)}));
}

TEST_F(SendControllerTest, ARunWhoseStatusFileCannotBeWrittenDoesNotStart)
{
  OpenProject(3);
  m_Host.m_bAutoSend = true;
  std::filesystem::remove(m_Doc.GetFiles().GetHelperFile());
  std::filesystem::create_directory(m_Doc.GetFiles().GetHelperFile());
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_FALSE(m_Controller.GetLastRun().m_bStarted);
  ASSERT_FALSE(m_Box.m_Texts.empty());
  EXPECT_NE(m_Box.m_Texts.back().find(m_Doc.GetFiles().GetHelperFile()), std::string::npos) << m_Box.m_Texts.back();

  // Asked nothing first: the file is written before the questions, and its failure
  // ends the preparation there.
  m_Box.m_Texts.clear();
  m_Host.m_bAutoSend = false;
  m_Doc.SetAttach("missing.pdf");
  m_Controller.OnSendMessage();
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts.front().find(m_Doc.GetFiles().GetHelperFile()), std::string::npos) << m_Box.m_Texts.front();
  EXPECT_FALSE(m_Controller.GetLastRun().m_bStarted);
}

TEST_F(SendControllerTest, TheExclusionListIsReadAtEveryTick)
{
  OpenProject(4);
  m_Controller.OnSendMessage();
  Tick();
  WriteTestFile(m_Home.Path("program/exclude.txt"), "  R1@EXAMPLE.COM\r\nr2@example.com\r\n");
  Tick();
  // Excluded records take no tick of their own: this tick went on to record 3.
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(3)}));
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_NONE);
  EXPECT_EQ(m_View.m_Results[1], "1 " + Address(1) + " 0 Address excluded");
  RunTicks();
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Complete");
}

// An exclusion list that is there but cannot be read must not let the run mail the
// people on it: the send does not start, or, when it turns unreadable during the
// run, halts at the next record and resumes there.
TEST_F(SendControllerTest, AnUnreadableExclusionListStopsTheSend)
{
  const std::string path = m_Home.Path("program/exclude.txt");
  OpenProject(3);
  m_Host.m_bAutoSend = true;
  std::filesystem::create_directories(path);
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_FALSE(m_Controller.GetLastRun().m_bStarted);
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  ASSERT_FALSE(m_Box.m_Texts.empty());
  EXPECT_NE(m_Box.m_Texts.back().find(path + " cannot be read (Is a directory)"), std::string::npos)
      << m_Box.m_Texts.back();

  std::filesystem::remove(path);
  m_Controller.OnSendMessage();
  Tick();
  std::filesystem::create_directories(path);
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(0)});
  EXPECT_NE(m_Box.m_Texts.back().find(path), std::string::npos) << m_Box.m_Texts.back();
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_NONE);
}

// With the list present, only a To line that names nobody counts as excluded; a To
// value that is no address fails its record, as it does without the list.
TEST_F(SendControllerTest, OnlyAToLineWithoutEntriesCountsAsExcluded)
{
  OpenProject(3);
  WriteTestFile(m_Home.Path("p/list.csv"), "Name,Email,File\r\nPerson0,bob.marsh at example,\r\n"
                                           "Person1,cc:r1@example.com,\r\nPerson2,r2@example.com,\r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(ProjectPath()), m_Doc.GetMessageBox()));
  for (const bool bListPresent : {true, false}) {
    SCOPED_TRACE(bListPresent ? "exclude.txt present" : "no exclude.txt");
    if (bListPresent)
      WriteTestFile(m_Home.Path("program/exclude.txt"), "");
    else
      std::filesystem::remove(m_Home.Path("program/exclude.txt"));
    m_View.m_Results.clear();
    m_Senders.m_Delivered.clear();
    m_Controller.OnSendMessage();
    RunTicks();
    ASSERT_EQ(m_View.m_Results.size(), 3u);
    EXPECT_EQ(m_View.m_Results[0], "0  2 Not an e-mail address: bob.marsh at example");
    EXPECT_EQ(m_Doc.GetRecordResult(0), SR_FAILED);
    if (bListPresent) {
      EXPECT_EQ(m_View.m_Results[1], "1  0 Address excluded");
      EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(2)});
    } else {
      EXPECT_EQ(m_Senders.m_Delivered.size(), 2u);
    }
    EXPECT_EQ(m_Controller.GetLastRun().m_Failed, 1);
  }
}

TEST_F(SendControllerTest, NoSelectedRecordEndsAtTheFirstTick)
{
  OpenProject(3);
  m_Doc.OnUnselectAllRecipients();
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Box.m_Texts.back(), "You are about to send your message to 0 recipients.  Do you want to continue?");
  Tick();
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Complete");
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
}

TEST_F(SendControllerTest, TheStatusFileNeverKeepsThePreviousRunsResults)
{
  OpenProject(3);
  SetResult(2, SR_SENT);
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  m_Controller.OnSendMessage();
  // Crashing now must not leave record 2 looking sent on disk.
  const std::string helper = ReadTestFile(m_Doc.GetFiles().GetHelperFile());
  ASSERT_EQ(helper.size(), 200000u);
  EXPECT_EQ(static_cast<unsigned char>(helper[2]) & RS_RESULT_MASK, SR_NONE);
  Tick();
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), 1)
      << "the resume index is in the project file as soon as the run is under way";
}

TEST_F(SendControllerTest, AMissingSenderIsTypedInTheDialog)
{
  PutRegistryString("IdentificationSettings", "EmailAddress", "");
  OpenProject(1);
  m_Doc.SetFrom("");
  m_Host.m_IdentificationAnswer = IDOK;
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Host.m_IdentificationDialogs, 1);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Typed Name\" <typed@example.com>\r\n");
  EXPECT_TRUE(m_Timers.IsRunning(TIMER_SEND));
}

TEST_F(SendControllerTest, TheSendTimerFollowsTheDelaySetting)
{
  PutRegistryInt("MailServerConfiguration", "Delay", 3);
  OpenProject(3);
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Timers.m_Running.at(TIMER_SEND), 3000u);
  PutRegistryInt("MailServerConfiguration", "Delay", 0);
  Tick();
  EXPECT_EQ(m_Timers.m_Running.at(TIMER_SEND), 0u) << "a changed delay counts from the next tick";
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Senders.m_SendersMade, 1) << "a second Send during a run is ignored";
}

// Numbers edited by hand in the profile are held to the settings dialog's ranges:
// out of range, the send does not start and the message names the key.
TEST_F(SendControllerTest, NumbersOutOfTheDialogsRangesDoNotStartTheSend)
{
  const struct
  {
    int m_ServerType;
    int m_Authentication;
    const char* m_Key;
    const char* m_Value;
    bool m_bStarts;
  } cases[] = {
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", "90936", false},
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", "-40136", false},
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", "0", false},
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", "25 or 587", false},
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", " 587 ", true},
      {MST_ISP_SERVER, AUTH_NONE, "SmtpPort", "65535", true},
      {MST_DIRECT_SEND, AUTH_NONE, "SmtpPort", "90936", true},  // not used by Direct Send
      {MST_ISP_SERVER, AUTH_POP, "PopPort", "70000", false},
      {MST_ISP_SERVER, AUTH_SMTP, "PopPort", "70000", true},  // no POP login
      {MST_ISP_SERVER, AUTH_NONE, "Delay", "4294968", false},
      {MST_ISP_SERVER, AUTH_NONE, "Delay", "-1", false},
      {MST_ISP_SERVER, AUTH_NONE, "Delay", "61", false},
      {MST_ISP_SERVER, AUTH_NONE, "Delay", "60", true},
      {MST_ISP_SERVER, AUTH_NONE, "Timeout", "2147484", false},
      {MST_ISP_SERVER, AUTH_NONE, "Timeout", "181", false},
      {MST_ISP_SERVER, AUTH_NONE, "Timeout", "0", true},  // an imported profile: the default
  };
  OpenProject(2);
  m_Host.m_bAutoSend = true;
  CMailServerConfiguration withPassword;
  withPassword.m_Password = "secret";
  ASSERT_TRUE(withPassword.SaveSettings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.m_Key) + "=" + c.m_Value);
    m_Box.m_Texts.clear();
    PutRegistryInt("MailServerConfiguration", "MailServerType", c.m_ServerType);
    PutRegistryInt("MailServerConfiguration", "AuthenticationType", c.m_Authentication);
    for (const char* key : {"SmtpPort", "PopPort", "Delay", "Timeout"})
      PutRegistryString("MailServerConfiguration", key, std::string(key).ends_with("Port") ? "25" : "0");
    PutRegistryString("MailServerConfiguration", c.m_Key, c.m_Value);
    m_Controller.OnSendMessage();
    EXPECT_EQ(m_Controller.GetLastRun().m_bStarted, c.m_bStarts);
    if (!c.m_bStarts) {
      ASSERT_EQ(m_Box.m_Texts.size(), 1u);
      EXPECT_NE(m_Box.m_Texts[0].find(std::string(c.m_Key) + "=" + c.m_Value + " in "), std::string::npos)
          << m_Box.m_Texts[0];
      EXPECT_NE(m_Box.m_Texts[0].find("Please enter a"), std::string::npos) << m_Box.m_Texts[0];
    }
    m_Controller.OnHaltSend();
  }
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_EQ(m_Senders.m_SendersMade, 6);
}

// A delay edited by hand during the run must not wrap to a short one: the run
// halts after the message that went, and resumes with the next record.
TEST_F(SendControllerTest, ADelayOutOfRangeDuringTheRunHaltsIt)
{
  OpenProject(3);
  m_Controller.OnSendMessage();
  PutRegistryString("MailServerConfiguration", "Delay", "4294968");
  Tick();
  EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(0)});
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  EXPECT_NE(m_Box.m_Texts.back().find("Delay=4294968"), std::string::npos) << m_Box.m_Texts.back();
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
}

// The server's size limit is learned before the first message is composed, so that
// a file it would refuse fails its record by its size on disk, unread.
TEST_F(SendControllerTest, AFileLargerThanTheServerTakesFailsItsRecordUnread)
{
  OpenProject(2, "[[File]]");
  WriteTestFile(m_Home.Path("p/list.csv"),
                "Name,Email,File\r\nPerson0,r0@example.com,big.bin\r\nPerson1,r1@example.com,\r\n");
  WriteTestFile(m_Home.Path("p/big.bin"), "");
  std::filesystem::resize_file(m_Home.Path("p/big.bin"), 3ull * 1024 * 1024 * 1024);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(ProjectPath()), m_Doc.GetMessageBox()));
  m_Senders.m_SizeLimit = 1000000;
  m_Controller.OnSendMessage();
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND)) << "the first tick waits for the server's limit";
  EXPECT_TRUE(m_Controller.IsDeliveryInFlight());
  RunTicks();

  EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(1)});
  EXPECT_EQ(m_Doc.GetRecordResult(0), SR_FAILED);
  ASSERT_EQ(m_View.m_Results.size(), 2u);
  EXPECT_NE(m_View.m_Results[0].find("The attachment file " + m_Home.Path("p/big.bin") + " (3221225472 bytes"),
            std::string::npos)
      << m_View.m_Results[0];
  EXPECT_EQ(m_Senders.m_Connects, 2) << "the look at the limit, and record 1";
  EXPECT_EQ(m_Senders.m_Disconnects, 2);
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Complete");
}

// Halt while the server's limit is being learned: no message goes, the run resumes
// where it would have started.
TEST_F(SendControllerTest, AHaltWhileTheLimitIsLearnedSendsNothing)
{
  OpenProject(2, "[[File]]");
  m_Controller.OnSendMessage();
  m_Controller.OnHaltSend();
  RunTicks();
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
  EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 0);
}

TEST_F(SendControllerTest, WhatWentWrongWhileTheLimitWasLearnedIsToldAndTheRunGoesOn)
{
  OpenProject(2, "[[File]]");
  m_Host.m_bAutoSend = true;
  int connects = 0;
  m_Senders.m_OnConnect = [&connects] {
    if (connects++ == 0)
      throw std::runtime_error("out of file handles");
  };
  m_Controller.OnSendMessage();
  RunTicks();
  EXPECT_EQ(m_Host.m_Notices, (std::vector<std::string>{"The largest message the mail server takes could not be "
                                                        "learned: out of file handles"}));
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(1)}));
  EXPECT_EQ(m_Status.m_Texts.back(), "Send Complete");
}

TEST_F(SendControllerTest, AFixedAttachmentTheUserAgreedToLeaveOutIsLeftOut)
{
  OpenProject(3, "gone.pdf;[[File]]");
  WriteTestFile(m_Home.Path("p/list.csv"), "Name,Email,File\r\nPerson0,r0@example.com,\r\n"
                                           "Person1,r1@example.com,also-gone.pdf\r\nPerson2,r2@example.com,\r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(ProjectPath()), m_Doc.GetMessageBox()));
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Box.m_Texts.front().rfind(Q_ATTACHMENT, 0), 0u);
  // A run that asks nobody says so on the terminal.
  EXPECT_EQ(m_Host.m_Notices, (std::vector<std::string>{"The messages go without the attachment, which is missing "
                                                        "or unreadable: " + m_Home.Path("p/gone.pdf")}));
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered, (std::vector<std::string>{Address(0), Address(2)}));
  // The file named through a merge field was never agreed to.
  ASSERT_EQ(m_View.m_Results.size(), 3u);
  EXPECT_NE(m_View.m_Results[1].find("also-gone.pdf"), std::string::npos) << m_View.m_Results[1];
  EXPECT_EQ(m_Doc.GetRecordResult(1), SR_FAILED);
}

TEST_F(SendControllerTest, AListThatChangesUnderTheRunHaltsItAtThatRecord)
{
  for (const bool bSameSize : {false, true}) {
    SCOPED_TRACE(bSameSize ? "rows reversed in place" : "emptied");
    OpenProject(4);
    m_View.m_Results.clear();
    m_Senders.m_Delivered.clear();
    m_Controller.OnSendMessage();
    Tick();
    // Rewritten while the run goes on: nobody may get another person's message,
    // nor a second one.
    std::string reversed = "Name,Email,File\r\n";
    for (int i = 3; i >= 0; --i)
      reversed += "Person" + std::to_string(i) + "," + Address(i) + ",\r\n";
    WriteTestFile(m_Home.Path("p/list.csv"), bSameSize ? reversed : "");
    RunTicks();
    EXPECT_EQ(m_Senders.m_Delivered, std::vector<std::string>{Address(0)});
    EXPECT_EQ(m_Doc.GetRecordResult(1), SR_FAILED);
    ASSERT_EQ(m_View.m_Results.size(), 2u);
    EXPECT_NE(m_View.m_Results[1].find("The mailing list file has changed since it was loaded"), std::string::npos)
        << m_View.m_Results[1];
    EXPECT_EQ(m_Doc.GetRecordResult(2), SR_NONE);
    EXPECT_EQ(m_Status.m_Texts.back(), "Send Halted");
    EXPECT_EQ(m_Doc.GetLastIndexSent(), 1);
    EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), 1);
    EXPECT_EQ(m_Controller.m_SendState, SS_IDLE);
  }
}

// A message page that holds texts the document does not know yet.
class CEditedPageView : public CNullProjectView
{
public:
  explicit CEditedPageView(CRavenqulDoc& document) : m_Document(document) {}
  void SavePages(bool bSaveStatus) override
  {
    m_Saves.push_back(bSaveStatus);
    m_Document.SetSubject("Typed for [[Name]]");
    m_Document.SetAttach("typed-but-missing.pdf");
  }

  CRavenqulDoc& m_Document;
  std::vector<bool> m_Saves;
};

TEST_F(SendControllerTest, TheMessagePageIsTakenOnceBeforeTheAttachmentsAreChecked)
{
  OpenProject(2);
  CEditedPageView page(m_Doc);
  m_Doc.AddView(page);
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Box.m_Texts.front().rfind(Q_ATTACHMENT, 0), 0u);
  RunTicks();
  m_Doc.RemoveView(page);
  EXPECT_EQ(page.m_Saves, std::vector<bool>{false});
  ASSERT_EQ(m_Senders.m_Messages.size(), 2u);
  EXPECT_NE(m_Senders.m_Messages[1].find("Subject: Typed for Person1"), std::string::npos);
}

// --- the scheduled send ---

TEST_F(SendControllerTest, PaneOneShowsTheSelectedCountAfterAPendingSchedule)
{
  OpenProject(2);
  m_Controller.ShowSelectedCount(3);
  m_Controller.SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  m_Controller.ShowSelectedCount(0);
  m_Controller.CancelSchedule();
  m_Controller.ShowSelectedCount(2);
  const std::vector<std::string> shown = {"3 Selected", "Scheduled: May 20 9:15",
                                          "Scheduled: May 20 9:15  (0 Selected)", "", "2 Selected"};
  EXPECT_EQ(std::vector<std::string>(m_Status.m_Texts.end() - 5, m_Status.m_Texts.end()), shown);
}

TEST_F(SendControllerTest, ADueScheduleStartsTheSendWithoutQuestions)
{
  OpenProject(2);
  m_Clock.SetLocal(4, 20, 9, 10);
  m_Controller.SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  EXPECT_TRUE(m_Timers.IsRunning(TIMER_SCHEDULE));
  EXPECT_EQ(m_Status.m_Texts.back(), "Scheduled: May 20 9:15");

  m_Controller.OnTimer(TIMER_SCHEDULE);
  EXPECT_EQ(m_Controller.m_ScheduleState, SCH_PERSONALIZED) << "not due before its quarter-hour";
  m_Clock.SetLocal(4, 20, 9, 16);
  m_Controller.OnTimer(TIMER_SCHEDULE);
  EXPECT_EQ(m_Controller.m_ScheduleState, SCH_NONE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SCHEDULE));
  EXPECT_TRUE(m_Box.m_Texts.empty());
  RunTicks();
  EXPECT_EQ(m_Senders.m_Delivered.size(), 2u);

  // The next run, started by hand, asks again.
  m_Controller.OnSendMessage();
  EXPECT_FALSE(m_Box.m_Texts.empty());
}

TEST_F(SendControllerTest, AScheduleSendsTheProjectItWasSetForOrNothing)
{
  OpenProject(2);
  m_Clock.SetLocal(4, 20, 9, 10);
  m_Controller.SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  // Another project takes the first one's place in the window.
  WriteTestFile(m_Home.Path("q/Other.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: x <x@example.com>\r\nSubject: S\r\n"
                                            "Attach: \r\nBody\r\n");
  WriteTestFile(m_Home.Path("q/list.csv"), "Email\r\nsomeone@example.com\r\n");
  WriteTestFile(m_Home.Path("q/Other.prj"), "[Settings]\r\nMessageFile=Other.msg\r\nDBFile=" +
                                                m_Home.Path("q/list.csv") + "\r\nDBFileType=1\r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(m_Home.Path("q/Other.prj")), m_Doc.GetMessageBox()));
  m_Doc.OnSelectAllRecipients();
  m_Clock.SetLocal(4, 20, 9, 16);
  m_Controller.OnTimer(TIMER_SCHEDULE);
  RunTicks();
  EXPECT_TRUE(m_Senders.m_Delivered.empty());
  EXPECT_EQ(m_Controller.m_ScheduleState, SCH_NONE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SEND));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("no longer open"), std::string::npos) << m_Box.m_Texts[0];
}

TEST_F(SendControllerTest, AScheduleThatFallsDueDuringARunLeavesTheRunAsItWas)
{
  OpenProject(3);
  m_Controller.OnSendMessage();
  Tick();
  m_Clock.SetLocal(4, 20, 9, 20);
  m_Controller.SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  m_Box.m_Texts.clear();
  m_Controller.OnTimer(TIMER_SCHEDULE);
  EXPECT_EQ(m_Controller.m_ScheduleState, SCH_NONE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SCHEDULE));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("scheduled send was not started"), std::string::npos) << m_Box.m_Texts[0];
  // The run still asks what it asked before.
  m_Controller.OnHaltSend();
  EXPECT_EQ(m_Box.m_Texts.back(), "Halting the current send operation.");
  EXPECT_EQ(m_Senders.m_Delivered.size(), 1u);
}

TEST_F(SendControllerTest, AScheduleIsDroppedByCancelAndByASendStartedByHand)
{
  OpenProject(2);
  m_Clock.SetLocal(4, 20, 10, 0);
  const struct
  {
    int m_Month, m_Day, m_Hour, m_Minute;
    bool m_bDue;
  } times[] = {{4, 20, 10, 0, true}, {4, 20, 9, 45, false}, {4, 21, 10, 0, false}, {3, 20, 10, 0, false},
               {4, 0, 10, 0, false}};
  for (const auto& t : times) {
    m_Controller.SetSchedule(t.m_Month, t.m_Day, t.m_Hour, t.m_Minute, "Scheduled");
    m_Controller.OnTimer(TIMER_SCHEDULE);
    EXPECT_EQ(m_Controller.m_ScheduleState == SCH_NONE, t.m_bDue) << t.m_Day << " " << t.m_Hour << ":" << t.m_Minute;
    EXPECT_EQ(m_Timers.IsRunning(TIMER_SEND), t.m_bDue);
    m_Controller.OnHaltSend();
    m_Controller.CancelSchedule();
    EXPECT_EQ(m_Status.m_Texts.back(), "");
    EXPECT_FALSE(m_Timers.IsRunning(TIMER_SCHEDULE));
  }
  EXPECT_TRUE(m_Box.m_Texts.empty());
  m_Controller.SetSchedule(4, 21, 10, 0, "Scheduled");
  m_Controller.OnSendMessage();
  EXPECT_EQ(m_Controller.m_ScheduleState, SCH_NONE);
  EXPECT_FALSE(m_Timers.IsRunning(TIMER_SCHEDULE));
  EXPECT_EQ(m_Box.m_Texts.back().rfind(Q_CONFIRM, 0), 0u) << "the questions are asked once the schedule is gone";
}

}  // namespace
