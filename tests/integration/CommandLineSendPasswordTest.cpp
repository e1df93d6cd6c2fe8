#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CPrivateSecretService.h"
#include "CSmtpTestServer.h"
#include "CTestProcess.h"
#include "platform/CLibsecretStore.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "support/TestHome.h"

namespace {

// A server that demands a login, and a one-recipient project that sends through it
// with the login name in the profile.
void SetUpLoginProject(const CTestHome& home, int port)
{
  PutRegistryInt("Settings", "UseRegistry", 1);
  PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
  PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
  PutRegistryInt("MailServerConfiguration", "AuthenticationType", 1);
  PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(port));
  PutRegistryString("MailServerConfiguration", "Username", "ann");
  WriteTestFile(home.Path("project/list.csv"), "Email\r\nbob@example.com\r\n");
  WriteTestFile(home.Path("project/News.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hi\r\nAttach: \r\nHello\r\n");
  WriteTestFile(home.Path("project/News.prj"), "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n");
}

CSmtpServerSetup LoginServerSetup()
{
  CSmtpServerSetup setup;
  setup.m_Auth = "plain";
  setup.m_User = "ann";
  setup.m_Password = "correct-horse-7";
  return setup;
}

// A send from the command line logs in with the password the windowed program keeps
// in the keyring, and the password shows up in none of the files or texts of a run.
class CommandLineSendPasswordTest : public HomeTest
{
protected:
  void SetUp() override
  {
    const std::string missing = CPrivateSecretService::MissingPrograms();
    if (!missing.empty())
      GTEST_SKIP() << "a private Secret Service cannot be run, not installed: " << missing;
    ASSERT_EQ(m_Service.StartBus(), "");
    ASSERT_EQ(m_Service.StartKeyring(), "");
  }

  void StorePassword(const std::string& password)
  {
    const std::unique_ptr<CLibsecretStore> keyring = CLibsecretStore::Connect();
    ASSERT_NE(keyring, nullptr);
    ASSERT_TRUE(keyring->Store(MAIL_PASSWORD_SECRET, password));
  }

  int Send()
  {
    CTestProcess program;
    if (!program.Start({RQ_RAVENQUILL, "-send", m_Home.Path("project/News.prj"), "-exit"}, "",
                       m_Home.Path("run.log")))
      return -1;
    return program.Wait(60000);
  }

  CPrivateSecretService m_Service{m_Home.Path("keyring")};
};

TEST_F(CommandLineSendPasswordTest, LogsInWithTheKeyringsPasswordAndNeverShowsIt)
{
  CSmtpTestServer server(m_Home.Path("received"), LoginServerSetup());
  ASSERT_TRUE(server.Started());
  SetUpLoginProject(m_Home, server.Port());

  StorePassword("correct-horse-7");
  ASSERT_EQ(Send(), 0) << ReadTestFile(m_Home.Path("run.log"));
  EXPECT_EQ(server.MessageCount(), 1);

  // A refused login halts the run: the next send resumes it.
  StorePassword("wrong-battery-9");
  EXPECT_EQ(Send(), 3) << ReadTestFile(m_Home.Path("run.log"));
  EXPECT_EQ(server.MessageCount(), 1);

  for (const char* file : {"run.log", "project/News-SendItemStatus.txt", "project/News.prj", "project/News.msg"}) {
    const std::string text = ReadTestFile(m_Home.Path(file));
    EXPECT_EQ(text.find("correct-horse-7"), std::string::npos) << file;
    EXPECT_EQ(text.find("wrong-battery-9"), std::string::npos) << file;
  }
  const std::string profile = ReadTestFile(GetRegistryProfilePath());
  EXPECT_EQ(profile.find("horse"), std::string::npos);
  EXPECT_EQ(profile.find("battery"), std::string::npos);
  EXPECT_NE(ReadTestFile(m_Home.Path("project/News-SendItemStatus.txt")).find("0,bob@example.com,"),
            std::string::npos);
}

// Where no keyring runs (a terminal over ssh, a scheduled job) the password the
// user wrote into the profile stays there: every run logs in with it, and each says
// once, on one line, where it is kept.
TEST(CommandLineSendWithoutKeyringTest, EveryRunLogsInWithThePasswordKeptInTheProfile)
{
  CTestHome home;
  CSmtpTestServer server(home.Path("received"), LoginServerSetup());
  ASSERT_TRUE(server.Started());
  SetUpLoginProject(home, server.Port());
  ASSERT_TRUE(WritePrivateProfileString("MailServerConfiguration", "Password", "correct-horse-7",
                                        GetRegistryProfilePath()));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    CTestProcess program;
    ASSERT_TRUE(program.Start({"env", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "XDG_RUNTIME_DIR", RQ_RAVENQUILL,
                               "-send", home.Path("project/News.prj"), "-exit"},
                              "", home.Path("run.log")));
    const int status = program.Wait(60000);
    const std::string log = ReadTestFile(home.Path("run.log"));
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(server.MessageCount(), run);
    std::size_t notices = 0;
    for (std::size_t at = log.find("No keyring is running"); at != std::string::npos;
         at = log.find("No keyring is running", at + 1))
      ++notices;
    EXPECT_EQ(notices, 1u) << log;
    EXPECT_NE(log.find(GetRegistryProfilePath()), std::string::npos) << log;
    EXPECT_EQ(log.find("correct-horse-7"), std::string::npos) << log;
    EXPECT_EQ(GetPrivateProfileString("MailServerConfiguration", "Password", "", GetRegistryProfilePath()),
              "correct-horse-7");
  }
}

}  // namespace
