/*
 * Runs the built program as a child process with -send against a local SMTP test server, or
 * against a scripted one when a test needs replies the test server does not give. Each test writes
 * profile settings and a project (address list, message template and project file) into the test
 * home, then runs the program once or more. Tests check what the server received, the project's
 * status file, the send log and the exit status. The exit statuses these tests expect are 0 for a
 * full run, 1 when a recipient failed, 2 when the run could not start and 3 when it was halted.
 * Several tests run again after an interrupted run, to prove the next run picks up where the last
 * one stopped and mails nobody twice.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CScriptedServer.h"
#include "CSmtpTestServer.h"
#include "CTestProcess.h"
#include "platform/XdgPaths.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

// The program itself, run as `ravenquill -send <project>` against a test server.
class CommandLineSendTest : public HomeTest
{
protected:
  // The settings every test shares: a sender, an SMTP server on the loopback address, no delay
  // between messages and a timeout of 10. The port is set later by UseServer, because each test
  // starts its own server.
  void SetUp() override
  {
    PutRegistryInt("Settings", "UseRegistry", 1);
    PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
    PutRegistryString("IdentificationSettings", "Name", "News Desk");
    PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
    PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
    PutRegistryInt("MailServerConfiguration", "Delay", 0);
    PutRegistryInt("MailServerConfiguration", "Timeout", 10);
  }

  void UseServer(const CSmtpTestServer& server)
  {
    ASSERT_TRUE(server.Started());
    PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(server.Port()));
  }

  std::string ProjectPath() const { return m_Home.Path("project/News.prj"); }

  // A project whose list holds the given addresses, every record selected.
  void WriteProject(const std::vector<std::string>& addresses, const std::string& to = "[[Email]]",
                    const std::string& attach = "")
  {
    // Record i reads "Name<i>,<address>,City<i>", so a received message tells which record it came
    // from. For example, the second address gives "Name1,<address>,City1".
    std::string list = "First,Email,City\r\n";
    for (std::size_t i = 0; i < addresses.size(); ++i)
      list += "Name" + std::to_string(i) + "," + addresses[i] + ",City" + std::to_string(i) + "\r\n";
    WriteTestFile(m_Home.Path("project/list.csv"), list);
    WriteTestFile(m_Home.Path("project/News.msg"), "RQ4\r\nTo: " + to +
                                                        "\r\nFrom: \r\nSubject: Hello [[First]]\r\nAttach: " +
                                                        attach + "\r\n"
                                                        "Dear [[First]] in [[City]],\r\nthe news.\r\n");
    // LastIndexSent=0 makes the run start at the first record. HelperFile names the status file
    // that StatusBytes reads back.
    WriteTestFile(ProjectPath(), "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n"
                                 "HelperFile=News.prh\r\nLastIndexSent=0\r\n");
  }

  // Runs the program to its end; its exit status (-1 when it had to be stopped).
  // bWindow: in its window, on Qt's offscreen display.
  int Send(std::vector<std::string> extra = {"-exit"}, bool bWindow = false)
  {
    std::vector<std::string> args = {RQ_RAVENQUILL, "-send", ProjectPath()};
    if (bWindow)
      args.insert(args.begin(), {"env", "QT_QPA_PLATFORM=offscreen"});
    args.insert(args.end(), extra.begin(), extra.end());
    CTestProcess program;
    if (!program.Start(args, "", m_Home.Path("run.log")))
      return -1;
    // A run that is still going after 60 s is stopped and counts as -1.
    return program.Wait(60000);
  }

  std::string StatusBytes() { return ReadTestFile(m_Home.Path("project/News.prh")); }

  // As many recipients as count: person0@example.com, person1@example.com, ...
  static std::vector<std::string> People(int count)
  {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i)
      addresses.push_back("person" + std::to_string(i) + "@example.com");
    return addresses;
  }

  // A server that takes 50 ms over each message, so that a run lasts a while.
  static CSmtpServerSetup SlowServer()
  {
    CSmtpServerSetup slow;
    slow.m_Delay = 0.05;
    return slow;
  }

  // Starts a send of the project and waits until it has handled three recipients.
  void StartRunPastThirdRecipient(CTestProcess& program, const std::string& logName)
  {
    ASSERT_TRUE(program.Start({RQ_RAVENQUILL, "-send", ProjectPath(), "-exit"}, "", m_Home.Path(logName)));
    // The program's log numbers its per-recipient lines, so a line starting "3: " means the third
    // recipient has been handled. WaitForLine only returns that line once its line end is written.
    ASSERT_NE(program.WaitForLine("3: ", 30000), "") << ReadTestFile(m_Home.Path(logName));
  }

  static void ExpectEachOnce(const CSmtpTestServer& server, const std::vector<std::string>& addresses)
  {
    std::map<std::string, int> received = ReceivedCounts(server);
    for (const std::string& address : addresses)
      EXPECT_EQ(received[address], 1) << address;
  }

  // How many messages the server took for each recipient.
  static std::map<std::string, int> ReceivedCounts(const CSmtpTestServer& server)
  {
    std::map<std::string, int> received;
    for (int n = 1; n <= server.MessageCount(); ++n)
      ++received[server.Envelope(n).at(1)];
    return received;
  }
};

TEST_F(CommandLineSendTest, SendsEverySelectedRecipientItsOwnMessage)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  const std::vector<std::string> addresses = {"a0@example.com", "a1@example.org", "skip@example.com",
                                              "a3@example.net", "unselected@example.com"};
  WriteProject(addresses, "[[Email]];bcc:archive@example.com");
  // Record 4 unselected in the status file; record 2 on the exclusion list.
  std::string status(200000, '\x80');
  status[4] = '\x00';
  WriteTestFile(m_Home.Path("project/News.prh"), status);
  // The exclusion list is matched regardless of case: "SKIP@" here keeps record 2, "skip@", from
  // being mailed.
  WriteTestFile(GetProgramDir() + "/exclude.txt", "SKIP@example.com\r\n");

  ASSERT_EQ(Send(), 0) << ReadTestFile(m_Home.Path("run.log"));

  // Only records 0, 1 and 3 are left once the excluded and unselected records are skipped.
  ASSERT_EQ(server.MessageCount(), 3);
  const std::map<std::string, int> recordOf = {{"a0@example.com", 0}, {"a1@example.org", 1}, {"a3@example.net", 3}};
  for (int n = 1; n <= 3; ++n) {
    const std::vector<std::string> envelope = server.Envelope(n);
    ASSERT_EQ(envelope.size(), 3u);
    EXPECT_EQ(envelope[0], "news@example.com");
    EXPECT_EQ(envelope[2], "archive@example.com");
    const int record = recordOf.at(envelope[1]);
    const std::string message = server.Message(n);
    EXPECT_NE(message.find("Subject: Hello Name" + std::to_string(record) + "\r\n"), std::string::npos) << message;
    EXPECT_NE(message.find("Dear Name" + std::to_string(record) + " in City" + std::to_string(record)),
              std::string::npos);
    // The Bcc address stays in the envelope (element 2) and must not appear in any header.
    EXPECT_EQ(message.find("archive@example.com"), std::string::npos) << "the Bcc list is not in the message";
  }

  const std::string bytes = StatusBytes();
  ASSERT_EQ(bytes.size(), 200000u);
  // Sent records turn to 0x81. The excluded record keeps 0x80, and the unselected one stays 0x00.
  EXPECT_EQ(std::vector<int>({bytes[0] & 0xFF, bytes[1] & 0xFF, bytes[2] & 0xFF, bytes[3] & 0xFF, bytes[4] & 0xFF}),
            std::vector<int>({0x81, 0x81, 0x80, 0x81, 0x00}));
  const std::string sentItems = ReadTestFile(m_Home.Path("project/News-SendItemStatus.txt"));
  // Each line of the send report starts with 1 for sent or 0 for not sent; the excluded address
  // carries the reason "Address excluded".
  EXPECT_NE(sentItems.find("1,a0@example.com,"), std::string::npos) << sentItems;
  EXPECT_NE(sentItems.find("0,skip@example.com,"), std::string::npos);
  EXPECT_NE(sentItems.find(",Address excluded\r\n"), std::string::npos);
  // After a complete run, LastIndexSent goes back to the first record.
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, ProjectPath()), 0);
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find("Send Complete"), std::string::npos);
}

TEST_F(CommandLineSendTest, TheExitStatusSaysHowTheRunWent)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  // The test server refuses RCPT for an address starting "fail-rcpt-550", with that code. The
  // other recipient is still mailed, and the run ends with 1.
  WriteProject({"ok@example.com", "fail-rcpt-550@example.com"});
  EXPECT_EQ(Send(), 1) << "a recipient failed";
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find("550 5.1.1"), std::string::npos);

  // With no sender address the run ends with 2 before anything is sent; the message count stays at
  // the one from the run above.
  PutRegistryString("IdentificationSettings", "EmailAddress", "");
  EXPECT_EQ(Send(), 2) << "no sender configured";
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log"))
                .find("Some settings, such as your Name and Email Address, have not been configured."),
            std::string::npos);
  EXPECT_EQ(server.MessageCount(), 1);

  EXPECT_EQ(Send({"-exit", "nothing"}), 2) << "a project that does not exist";

  PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
  // A directory in place of exclude.txt makes the list unreadable, and the log carries the
  // system's reason for it.
  std::filesystem::create_directories(GetProgramDir() + "/exclude.txt");
  EXPECT_EQ(Send(), 2) << "an exclusion list that cannot be read";
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find("exclude.txt cannot be read (Is a directory)"),
            std::string::npos);
  // Removed again, so the program folder no longer holds a list that cannot be read.
  std::filesystem::remove(GetProgramDir() + "/exclude.txt");
  EXPECT_EQ(server.MessageCount(), 1);
}

TEST_F(CommandLineSendTest, AServerClosingItsChannelHaltsTheRunAtThatRecipient)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  // A 421 reply to RCPT means the server is closing its channel. The run halts at the second
  // record, and the third is never tried.
  WriteProject({"a0@example.com", "fail-rcpt-421@example.com", "a2@example.com"});
  EXPECT_EQ(Send(), 3) << ReadTestFile(m_Home.Path("run.log"));
  EXPECT_EQ(server.MessageCount(), 1);
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find("closing the connection"), std::string::npos)
      << ReadTestFile(m_Home.Path("run.log"));
  // The recipient at the halt keeps no result, and the next send starts with it.
  const std::string bytes = StatusBytes();
  // The low bits hold a record's result: 1 for sent. The halted record and the one after it keep
  // 0, and LastIndexSent=1 points the next run at the halted record.
  EXPECT_EQ(bytes.at(0) & 0x0F, 1);
  EXPECT_EQ(bytes.at(1) & 0x0F, 0);
  EXPECT_EQ(bytes.at(2) & 0x0F, 0);
  EXPECT_NE(ReadTestFile(ProjectPath()).find("LastIndexSent=1"), std::string::npos) << ReadTestFile(ProjectPath());
}

TEST_F(CommandLineSendTest, AMissingFixedAttachmentIsLeftOutWithALineSayingSo)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  WriteProject({"a0@example.com", "a1@example.com"}, "[[Email]]", "gone.pdf");
  EXPECT_EQ(Send(), 0) << ReadTestFile(m_Home.Path("run.log"));
  EXPECT_EQ(server.MessageCount(), 2);
  const std::string log = ReadTestFile(m_Home.Path("run.log"));
  const std::string line = "The messages go without the attachment, which is missing or unreadable: " +
                           m_Home.Path("project/gone.pdf") + "\n";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  // The second search starts just past the first hit, so a repeated line, once per message, would
  // be found and fail the test.
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line for the run: " << log;
}

TEST_F(CommandLineSendTest, TheWindowEndsASendWithTheSameExitStatus)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  WriteProject({"ok@example.com", "fail-rcpt-550@example.com"});
  EXPECT_EQ(Send({"-exit"}, true), 1) << "a recipient failed";
  WriteProject({"ok@example.com", "also-ok@example.com"});
  EXPECT_EQ(Send({"-exit"}, true), 0);
  // One message from the first run (the 550 address fails) and two from the second.
  EXPECT_EQ(server.MessageCount(), 3);
}

// What a send loads, as the dynamic loader names every library it maps, those opened
// while the program runs too: the toolkit only when the send runs in the window.
TEST_F(CommandLineSendTest, OnlyASendInTheWindowLoadsTheToolkit)
{
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  const struct
  {
    std::vector<std::string> m_Environment;
    bool m_bToolkit;
  } cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"}, false},
      {{"QT_QPA_PLATFORM=offscreen"}, true},
  };
  const std::string traces = m_Home.Path("loader");
  for (const auto& c : cases) {
    WriteProject({"ok@example.com"});
    // Each case starts with an empty folder, so the other case's traces are never read.
    std::filesystem::remove_all(traces);
    std::filesystem::create_directories(traces);
    // One trace per process: the program's own, and any a helper it starts writes.
    std::vector<std::string> args = {"env"};
    args.insert(args.end(), c.m_Environment.begin(), c.m_Environment.end());
    // LD_DEBUG=files makes the glibc loader log every library it maps, and LD_DEBUG_OUTPUT adds
    // the process id to the file name.
    args.insert(args.end(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + traces + "/trace", RQ_RAVENQUILL, "-send",
                             ProjectPath(), "-exit"});
    CTestProcess program;
    ASSERT_TRUE(program.Start(args, "", m_Home.Path("run.log")));
    ASSERT_EQ(program.Wait(60000), 0) << ReadTestFile(m_Home.Path("run.log"));
    std::string trace;
    for (const auto& entry : std::filesystem::directory_iterator(traces)) {
      const std::string text = ReadTestFile(entry.path().string());
      // Only the trace of the program itself is kept; traces of the helpers it starts are skipped.
      if (text.find(std::string("initialize program: ") + RQ_RAVENQUILL) != std::string::npos)
        trace = text;
    }
    // GnuTLS must show up in the trace. This proves the trace really lists what was mapped, so the
    // missing Qt libraries in the first case mean something.
    ASSERT_NE(trace.find("file=libgnutls"), std::string::npos) << "the loader names what it maps:\n" << trace;
    EXPECT_EQ(trace.find("file=libQt6") != std::string::npos, c.m_bToolkit) << trace;
  }
  EXPECT_EQ(server.MessageCount(), 2);
}

// Kills the sending program at random moments, sends again each time with the same
// project, and checks that everyone got the message once: only the message in
// flight at a kill may arrive twice.
TEST_F(CommandLineSendTest, AKilledRunResumesWithoutSendingTwice)
{
  CSmtpServerSetup slow;
  // At 10 ms per message, 120 recipients take at least 1.2 s, so a kill between 50 and 700 ms
  // lands in the middle of a run.
  slow.m_Delay = 0.01;
  CSmtpTestServer server(m_Home.Path("received"), slow);
  UseServer(server);
  const std::vector<std::string> addresses = People(120);
  WriteProject(addresses);

  // The fixed seed gives the same kill moments on every run of the test.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> moment(50, 700);
  int kills = 0;
  int lastStatus = -1;
  // The first six runs are killed; the later ones may finish. The loop ends at the first run that
  // exits with 0, and at most 12 runs are made.
  for (int run = 0; run < 12 && lastStatus != 0; ++run) {
    CTestProcess program;
    ASSERT_TRUE(program.Start({RQ_RAVENQUILL, "-send", ProjectPath(), "-exit"}, "", m_Home.Path("run.log")));
    if (run < 6) {
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
      program.Signal(SIGKILL);
      ++kills;
    }
    // A run ended by SIGKILL gives -1, which keeps the loop going.
    lastStatus = program.Wait(60000);
  }
  ASSERT_EQ(lastStatus, 0) << ReadTestFile(m_Home.Path("run.log"));

  std::map<std::string, int> received = ReceivedCounts(server);
  int duplicates = 0;
  for (const std::string& address : addresses) {
    EXPECT_GE(received[address], 1) << address << " never got the message";
    // Each address mailed more than once adds its extra copies. The check below allows at most one
    // extra copy per kill.
    duplicates += std::max(0, received[address] - 1);
  }
  EXPECT_LE(duplicates, kills);
  const std::string bytes = StatusBytes();
  for (std::size_t i = 0; i < addresses.size(); ++i)
    EXPECT_EQ(bytes.at(i) & 0x0F, 1) << "record " << i << " is not marked as sent";
}

TEST_F(CommandLineSendTest, CtrlCHaltsTheRunAndTheNextSendGoesOnWithoutDuplicates)
{
  CSmtpTestServer server(m_Home.Path("received"), SlowServer());
  UseServer(server);
  const std::vector<std::string> addresses = People(30);
  WriteProject(addresses);

  CTestProcess program;
  StartRunPastThirdRecipient(program, "run.log");
  program.Signal(SIGINT);
  // SIGINT is the signal Ctrl+C sends, and a halted run ends with 3.
  EXPECT_EQ(program.Wait(60000), 3) << ReadTestFile(m_Home.Path("run.log"));
  const int sentBeforeHalt = server.MessageCount();
  EXPECT_GE(sentBeforeHalt, 3);
  // At 50 ms a message, 30 recipients take at least 1.5 s, so a run that went on to the end would
  // reach 30.
  EXPECT_LT(sentBeforeHalt, 30) << "the run went on after Ctrl+C";
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find("Send Halted"), std::string::npos);

  // The next run must send only to those the halted run left out.
  EXPECT_EQ(Send(), 0) << ReadTestFile(m_Home.Path("run.log"));
  ExpectEachOnce(server, addresses);
}

// One run per project: a scheduled job that overlaps a long run, or a terminal next
// to the window, must not mail the same people again.
TEST_F(CommandLineSendTest, ASecondSendOfAProjectThatIsBeingSentDoesNotStart)
{
  CSmtpTestServer server(m_Home.Path("received"), SlowServer());
  UseServer(server);
  // 40 recipients at 50 ms keep the first run going for about 2 s, long enough for the second send
  // to meet it.
  const std::vector<std::string> addresses = People(40);
  WriteProject(addresses);

  CTestProcess first;
  StartRunPastThirdRecipient(first, "first.log");
  // The second send ends with 2 and mails nobody, while the first goes on to finish with 0.
  EXPECT_EQ(Send(), 2);
  const std::string log = ReadTestFile(m_Home.Path("run.log"));
  EXPECT_NE(log.find("is being sent by another process"), std::string::npos) << log;
  EXPECT_EQ(first.Wait(60000), 0) << ReadTestFile(m_Home.Path("first.log"));
  ExpectEachOnce(server, addresses);
}

// A server that takes the whole message and then never answers: the program waits
// up to ten minutes for the reply to its end. A second Ctrl+C must not.
TEST_F(CommandLineSendTest, ASecondCtrlCEndsAStalledDeliveryAndSaysTheMessageMayHaveArrived)
{
  std::atomic<int> messageEnds{0};
  CScriptedServer server([&messageEnds](CScriptedConnection& c) {
    std::string line;
    // The server takes the envelope and the message, then stays silent for ten minutes after its
    // end. After that pause the handler returns without a reply.
    c.Send("220 stalling ESMTP\r\n");
    while (c.ReadLine(line)) {
      if (line.rfind("EHLO", 0) == 0) {
        c.Send("250 stalling\r\n");
      } else if (line == "DATA") {
        if (c.Send("354 go on\r\n") && c.ReadUntilDot()) {
          ++messageEnds;
          c.Pause(600000);
        }
        return;
      } else {
        c.Send("250 OK\r\n");
      }
    }
  });
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(server.Port()));
  WriteProject(People(3));

  CTestProcess program;
  ASSERT_TRUE(program.Start({RQ_RAVENQUILL, "-send", ProjectPath(), "-exit"}, "", m_Home.Path("run.log")));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits up to 30 s for the server to have taken the whole first message.
  while (messageEnds == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(messageEnds, 1) << ReadTestFile(m_Home.Path("run.log"));

  program.Signal(SIGINT);
  // The first one is taken at once, though the loop waits for the server.
  ASSERT_NE(program.WaitForLine("Halting the send", 10000), "") << ReadTestFile(m_Home.Path("run.log"));
  // The second SIGINT stops the wait for the server's reply. Exit 3 must come within 30 s, far
  // below the server's ten-minute pause.
  program.Signal(SIGINT);
  EXPECT_EQ(program.Wait(30000), 3) << ReadTestFile(m_Home.Path("run.log"));
  const std::string log = ReadTestFile(m_Home.Path("run.log"));
  EXPECT_NE(log.find("1: person0@example.com: The send was halted while waiting for 127.0.0.1 to answer the end of "
                     "the message, so it may have arrived"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Send Halted"), std::string::npos) << log;
  // One connection means nothing was sent after the halt, not even on a new connection.
  EXPECT_EQ(server.Connections(), 1) << "no message after the halt";
}

// A small tmpfs over the project's folder, taken away again at the end.
class CSmallDisk
{
public:
  // The folder is created first so there is a mount point. A non-empty Problem means nothing was
  // mounted and the destructor leaves the folder alone.
  explicit CSmallDisk(const std::string& folder) : m_Folder(folder)
  {
    std::filesystem::create_directories(folder);
    if (geteuid() != 0)
      m_Problem = "it takes root to mount a small file system";
    else if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
      m_Problem = std::string("tmpfs could not be mounted: ") + std::strerror(errno);
  }
  ~CSmallDisk()
  {
    if (m_Problem.empty())
      umount2(m_Folder.c_str(), MNT_DETACH);
  }
  CSmallDisk(const CSmallDisk&) = delete;
  CSmallDisk& operator=(const CSmallDisk&) = delete;

  const std::string& Problem() const { return m_Problem; }
  bool SetReadOnly(bool bReadOnly) const
  {
    // Remounts with the same size and mode, only switching read-only on or off. On failure it
    // returns false and errno says why.
    return mount("tmpfs", m_Folder.c_str(), "tmpfs", MS_REMOUNT | (bReadOnly ? MS_RDONLY : 0), "size=1m,mode=0700") == 0;
  }
  // Writes a file until the disk holds no more.
  void Fill(const std::string& path) const
  {
    std::ofstream filler(path, std::ios::binary);
    const std::string block(4096, 'x');
    // The stream fails once a write hits the size limit, which ends the loop; the last block may
    // be only partly written.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
      ;
  }

private:
  std::string m_Folder;
  std::string m_Problem;
};

// A project folder that takes no more writes: a full disk, or one mounted read-only.
class UnwritableFolderTest : public CommandLineSendTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnwritableFolderTest, ARunThatCannotRecordSendsNothingAndTheNextRunSendsEveryoneOnce)
{
  // false fills the disk; true mounts it read-only.
  const bool bReadOnly = GetParam();
  CSmallDisk disk(m_Home.Path("project"));
  if (!disk.Problem().empty())
    GTEST_SKIP() << disk.Problem();
  CSmtpTestServer server(m_Home.Path("received"));
  UseServer(server);
  const std::vector<std::string> addresses = People(20);
  // The project is written before the folder is made unwritable, so only the run's own writes
  // fail.
  WriteProject(addresses);
  const std::string filler = m_Home.Path("project/filler");
  if (bReadOnly)
    ASSERT_TRUE(disk.SetReadOnly(true)) << std::strerror(errno);
  else
    disk.Fill(filler);

  // A run that cannot write its records sends nothing, so no message can go out without a record
  // of it.
  EXPECT_NE(Send(), 0);
  EXPECT_EQ(server.MessageCount(), 0);
  // It names the first file it could not write: in a read-only folder the run's
  // lock beside the project, on a full disk (where an empty file still fits) the
  // status file.
  EXPECT_NE(ReadTestFile(m_Home.Path("run.log")).find(bReadOnly ? "News.prj.lock" : "News.prh"), std::string::npos)
      << ReadTestFile(m_Home.Path("run.log"));

  // With the folder writable again, the next run must mail all 20 once.
  if (bReadOnly)
    ASSERT_TRUE(disk.SetReadOnly(false)) << std::strerror(errno);
  else
    std::filesystem::remove(filler);
  ASSERT_EQ(Send(), 0) << ReadTestFile(m_Home.Path("run.log"));
  ExpectEachOnce(server, addresses);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableFolderTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "ReadOnly" : "Full"; });

}  // namespace
