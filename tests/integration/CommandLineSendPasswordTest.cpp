#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CPrivateSecretService.h"
#include "CSmtpTestServer.h"
#include "CTestProcess.h"
#include "platform/CLibsecretStore.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "support/TestHome.h"

namespace {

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
  CSmtpServerSetup setup;
  setup.m_Auth = "plain";
  setup.m_User = "ann";
  setup.m_Password = "correct-horse-7";
  CSmtpTestServer server(m_Home.Path("received"), setup);
  ASSERT_TRUE(server.Started());
  PutRegistryInt("Settings", "UseRegistry", 1);
  PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
  PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
  PutRegistryInt("MailServerConfiguration", "AuthenticationType", 1);
  PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(server.Port()));
  PutRegistryString("MailServerConfiguration", "Username", "ann");
  WriteTestFile(m_Home.Path("project/list.csv"), "Email\r\nbob@example.com\r\n");
  WriteTestFile(m_Home.Path("project/News.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hi\r\nAttach: \r\nHello\r\n");
  WriteTestFile(m_Home.Path("project/News.prj"), "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n");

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

}  // namespace
