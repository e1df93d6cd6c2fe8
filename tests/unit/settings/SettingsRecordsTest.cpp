#include <gtest/gtest.h>

#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "support/TestHome.h"

namespace {

class SettingsRecordsTest : public HomeTest
{
};

TEST_F(SettingsRecordsTest, EmptyProfileGivesTheRecordDefaults)
{
  const CMailServerConfiguration server;
  EXPECT_EQ(server.m_SmtpPort, "25");
  EXPECT_EQ(server.m_PopPort, "110");
  EXPECT_EQ(server.m_Connections, 5u);
  EXPECT_EQ(server.m_Timeout, 30);
  EXPECT_EQ(server.m_Retries, 3);
  EXPECT_EQ(server.GetDelay(), 0);
  EXPECT_EQ(server.m_AuthenticationType, AUTH_NONE);
  EXPECT_EQ(server.m_MailServerType, MST_DIRECT_SEND);
  EXPECT_EQ(server.m_SSL, 0);
  EXPECT_EQ(server.m_StartTLS, 0);
  EXPECT_EQ(server.m_Password, "");

  const CMessageSettings message;
  EXPECT_EQ(message.m_WrapColumn, "76");
  EXPECT_EQ(message.m_bWrapText, 1);
  EXPECT_EQ(message.m_HtmlEncode, ENC_NONE);
  EXPECT_EQ(message.m_TextEncode, ENC_NONE);
  EXPECT_EQ(message.m_DefaultEncoding, "ISO-8859-1");
  int used = 0;
  while (used < CMessageSettings::CHARSET_TABLE_SIZE && !message.m_Charsets[used].m_DisplayName.empty())
    ++used;
  EXPECT_EQ(used, 16);
  EXPECT_EQ(message.m_Charsets[15].m_Charset, "GB2312");

  const CIdentificationSettings identity;
  EXPECT_EQ(identity.m_EmailAddress, "");
  EXPECT_EQ(identity.m_AddSignature, 0);

  const COptionsDlg options;
  EXPECT_EQ(options.m_MessageFormat, MF_PLAIN_TEXT);
  EXPECT_EQ(options.m_Importance, IMP_NORMAL);
  EXPECT_EQ(options.m_bReadReceipt, 0);
  EXPECT_EQ(options.m_ReplyToAddress, "");
}

TEST_F(SettingsRecordsTest, StoredCharsetIndexesLoadAsTheirNames)
{
  const struct
  {
    const char* m_Stored;
    const char* m_Loaded;
  } cases[] = {{"3", "ISO-8859-4"},    {"0", "ISO-8859-1"}, {"15", "GB2312"}, {"16", ""}, {"49", ""},
               {"75", ""},             {"8abc", "ISO-8859-9"}, {"UTF-8", "UTF-8"}, {"koi8-r", "koi8-r"}};
  for (const auto& c : cases) {
    PutRegistryString("MessageSettings", "DefaultEncoding", c.m_Stored);
    EXPECT_EQ(CMessageSettings().m_DefaultEncoding, c.m_Loaded) << c.m_Stored;
  }
}

TEST_F(SettingsRecordsTest, FromLineQuotesTheNameAndEndsInCrLf)
{
  CIdentificationSettings identity;
  EXPECT_EQ(identity.FormatFromLine(), "\"\" <>\r\n");
  identity.m_Name = "Ann Lee";
  identity.m_EmailAddress = "ann@example.com";
  EXPECT_EQ(identity.FormatFromLine(), "\"Ann Lee\" <ann@example.com>\r\n");
  EXPECT_EQ(identity.m_FromLine, "\"Ann Lee\" <ann@example.com>\r\n");
}

TEST_F(SettingsRecordsTest, EveryRecordRoundTripsThroughTheProfile)
{
  CIdentificationSettings identity;
  identity.m_EmailAddress = "ann@example.com";
  identity.m_Name = "Ann";
  identity.m_ReplyAddress = "reply@example.com";
  identity.m_Signature = "Best regards\r\nAnn\r\nExample Ltd";
  identity.m_AddSignature = 1;
  identity.SaveSettings();
  const CIdentificationSettings identity2;
  EXPECT_EQ(identity2.m_Signature, "Best regards\r\nAnn\r\nExample Ltd");
  EXPECT_EQ(identity2.m_ReplyAddress, "reply@example.com");
  EXPECT_EQ(identity2.m_AddSignature, 1);

  CMailServerConfiguration server;
  server.m_SmtpServer = "smtp.example.com";
  server.m_SmtpPort = "587";
  server.m_Username = "ann";
  server.m_Password = "s3cret";
  server.m_MailServerType = MST_ISP_SERVER;
  server.m_AuthenticationType = AUTH_POP;
  server.m_Connections = 1;
  server.m_Delay = 12;
  server.m_StartTLS = 1;
  server.m_HeloHostname = "desk.example.com";
  server.SaveSettings();
  const CMailServerConfiguration server2;
  EXPECT_EQ(server2.m_SmtpServer, "smtp.example.com");
  EXPECT_EQ(server2.m_SmtpPort, "587");
  EXPECT_EQ(server2.m_Password, "s3cret");
  EXPECT_EQ(server2.m_MailServerType, MST_ISP_SERVER);
  EXPECT_EQ(server2.m_AuthenticationType, AUTH_POP);
  EXPECT_EQ(server2.m_Connections, 1u);
  EXPECT_EQ(server2.GetDelay(), 12);
  EXPECT_EQ(server2.m_StartTLS, 1);
  EXPECT_EQ(server2.m_HeloHostname, "desk.example.com");

  CMessageSettings message;
  message.m_WrapColumn = "60";
  message.m_bWrapText = 0;
  message.m_TextEncode = ENC_BASE64;
  message.m_DefaultEncoding = "UTF-8";
  message.SaveSettings();
  const CMessageSettings message2;
  EXPECT_EQ(message2.m_WrapColumn, "60");
  EXPECT_EQ(message2.m_bWrapText, 0);
  EXPECT_EQ(message2.m_TextEncode, ENC_BASE64);
  EXPECT_EQ(message2.m_DefaultEncoding, "UTF-8");
}

TEST_F(SettingsRecordsTest, OptionsSavedByOneProjectAreWhatTheNextOneLoads)
{
  COptionsDlg first;
  first.m_MessageFormat = MF_HTML;
  first.m_UserHeader = "X-Campaign: spring\r\nX-Other: 1";
  first.m_Importance = IMP_HIGH;
  first.SaveSettings();
  COptionsDlg second;
  second.LoadSettings();
  EXPECT_EQ(second.m_MessageFormat, MF_HTML);
  EXPECT_EQ(second.m_UserHeader, "X-Campaign: spring\r\nX-Other: 1");
  EXPECT_EQ(second.m_Importance, IMP_HIGH);
}

TEST_F(SettingsRecordsTest, ThePasswordNeverReachesTheProfileFile)
{
  CMailServerConfiguration server;
  server.m_Password = "correct horse";
  server.SaveSettings();
  EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("correct horse"), std::string::npos);
  EXPECT_EQ(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).value_or(""), "correct horse");

  // A password planted in the profile by hand moves out at the first read.
  // It is taken as typed: a brace in it is no escaped line break.
  WritePrivateProfileString("MailServerConfiguration", "Password", "plan{ted}", GetRegistryProfilePath());
  EXPECT_EQ(CMailServerConfiguration().m_Password, "plan{ted}");
  EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("plan"), std::string::npos);
  EXPECT_EQ(CMailServerConfiguration().m_Password, "plan{ted}");

  server.m_Password = "";
  server.SaveSettings();
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
}

}  // namespace
