#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "platform/CMemorySecretStore.h"
#include "platform/XdgPaths.h"
#include "support/CFileReplaceCounter.h"
#include "support/TestHome.h"

namespace {

class SettingsRecordsTest : public HomeTest
{
};

// The defaults every record documents: what a load of an empty profile gives, and
// what the import of an older settings file writes for a key the file lacks.
struct CDocumentedKey
{
  const char* m_Section;
  const char* m_Key;
  const char* m_Loaded;
  const char* m_Imported;
};

const CDocumentedKey DOCUMENTED_KEYS[] = {
    {"IdentificationSettings", "EmailAddress", "", ""},
    {"IdentificationSettings", "Name", "", ""},
    {"IdentificationSettings", "ReplyAddress", "", ""},
    {"IdentificationSettings", "Signature", "", ""},
    {"IdentificationSettings", "AddSignature", "0", "0"},
    {"MailServerConfiguration", "Password", "", ""},
    {"MailServerConfiguration", "PopServer", "", ""},
    {"MailServerConfiguration", "PopPort", "110", "110"},
    {"MailServerConfiguration", "SmtpPort", "25", "25"},
    {"MailServerConfiguration", "SmtpServer", "", ""},
    {"MailServerConfiguration", "SSL", "0", "0"},
    {"MailServerConfiguration", "StartTLS", "0", "0"},
    {"MailServerConfiguration", "Connections", "5", "0"},
    {"MailServerConfiguration", "Username", "", ""},
    {"MailServerConfiguration", "HeloHostname", "", ""},
    {"MailServerConfiguration", "AuthenticationType", "0", "0"},
    {"MailServerConfiguration", "MailServerType", "0", "0"},
    {"MailServerConfiguration", "Timeout", "30", "0"},
    {"MailServerConfiguration", "Retries", "3", "0"},
    {"MailServerConfiguration", "Delay", "0", "0"},
    {"MessageSettings", "WrapColumn", "76", ""},
    {"MessageSettings", "bWrapText", "1", "0"},
    {"MessageSettings", "HtmlEncode", "0", "0"},
    {"MessageSettings", "TextEncode", "0", "0"},
    {"MessageSettings", "DefaultEncoding", "ISO-8859-1", ""},
    {"Settings", "UserHeader", "", ""},
    {"Settings", "Importance", "0", "0"},
    {"Settings", "bReadReceipt", "0", "0"},
    {"Settings", "MessageFormat", "0", "0"},
    {"Settings", "ReplyToAddress", "", ""},
};

using Texts = std::map<std::string, std::string>;

// The documented values of one section, by key.
Texts Documented(const std::string& section, const char* CDocumentedKey::*column)
{
  Texts values;
  for (const CDocumentedKey& k : DOCUMENTED_KEYS)
    if (section == k.m_Section)
      values[k.m_Key] = k.*column;
  return values;
}

std::string AsText(const std::string& value) { return value; }
std::string AsText(int value) { return std::to_string(value); }
std::string AsText(unsigned int value) { return std::to_string(value); }

// Every stored member of the record as text, by key.
template <class Record>
Texts StoredValues(const Record& record)
{
  Texts values;
  for (const auto& field : Record::Fields())
    std::visit([&](auto member) { values[field.m_Key] = AsText(record.*member); }, field.m_Member);
  return values;
}

// Gives every stored member a value of its own that is no default: a two-line text
// (a password: one line with braces, which it keeps as typed) or a number from 2 on.
template <class Record>
void FillWithOwnValues(Record& record)
{
  int number = 2;
  for (const auto& field : Record::Fields()) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<Value, std::string>)
            record.*member = std::string("Own ") + field.m_Key + (field.m_pSecret ? " {braced}" : "\r\nsecond line");
          else
            record.*member = static_cast<Value>(number++);
        },
        field.m_Member);
  }
}

template <class Record>
class RecordTest : public SettingsRecordsTest
{
};

using Records = ::testing::Types<CIdentificationSettings, CMailServerConfiguration, CMessageSettings, COptionsDlg>;
TYPED_TEST_SUITE(RecordTest, Records);

TYPED_TEST(RecordTest, EveryKeyIsADocumentedOne)
{
  Texts keys;
  for (const auto& field : TypeParam::Fields())
    keys[field.m_Key] = "";
  Texts documented = Documented(TypeParam::SECTION, &CDocumentedKey::m_Loaded);
  for (auto& [key, value] : documented)
    value = "";
  EXPECT_EQ(keys, documented);
}

TYPED_TEST(RecordTest, AnEmptyProfileLoadsTheDocumentedDefaults)
{
  TypeParam record;
  FillWithOwnValues(record);
  record.LoadSettings();
  EXPECT_EQ(StoredValues(record), Documented(TypeParam::SECTION, &CDocumentedKey::m_Loaded));
}

TYPED_TEST(RecordTest, ASavedRecordLoadsBackWhole)
{
  TypeParam saved;
  FillWithOwnValues(saved);
  ASSERT_TRUE(saved.SaveSettings());
  EXPECT_EQ(StoredValues(TypeParam()), StoredValues(saved));
}

TYPED_TEST(RecordTest, ASaveWritesTheProfileOnce)
{
  ASSERT_TRUE(EnsureDirectory(DirectoryOf(GetRegistryProfilePath())));
  ASSERT_TRUE(PutRegistryString("Other", "Kept", "yes"));
  CFileReplaceCounter counter(DirectoryOf(GetRegistryProfilePath()));
  TypeParam record;
  FillWithOwnValues(record);
  ASSERT_TRUE(record.SaveSettings());
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"Ravenquill.ini", 1}}));
  EXPECT_EQ(GetRegistryString("Other", "Kept", ""), "yes");
}

TYPED_TEST(RecordTest, TheImportCopiesEveryKeyAndWritesItsOwnDefaultsForMissingOnes)
{
  // A file of an older version that knew none of the record's keys.
  const std::string older = this->m_Home.Path("older.ini");
  WriteTestFile(older, "[Settings]\r\nAttachType=1\r\n");
  ASSERT_TRUE(ImportIniSettings(older));
  EXPECT_EQ(StoredValues(TypeParam()), Documented(TypeParam::SECTION, &CDocumentedKey::m_Imported));

  // A file that holds every key: each value reaches the record.
  TypeParam own;
  FillWithOwnValues(own);
  const Texts values = StoredValues(own);
  std::string text = std::string("[") + TypeParam::SECTION + "]\r\n";
  for (const auto& field : TypeParam::Fields()) {
    const std::string& value = values.at(field.m_Key);
    text += std::string(field.m_Key) + "=" + (field.m_pSecret ? value : EscapeLineBreaks(value)) + "\r\n";
  }
  WriteTestFile(older, text);
  ASSERT_TRUE(ImportIniSettings(older));
  EXPECT_EQ(StoredValues(TypeParam()), StoredValues(own));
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

TEST_F(SettingsRecordsTest, OptionsSavedByOneProjectAreWhatTheNextOneLoads)
{
  COptionsDlg first;
  first.m_MessageFormat = MF_HTML;
  first.m_UserHeader = "X-Campaign: spring\r\nX-Other: 1";
  first.m_Importance = IMP_HIGH;
  ASSERT_TRUE(first.SaveSettings());
  COptionsDlg second;
  second.LoadSettings();
  EXPECT_EQ(second.m_MessageFormat, MF_HTML);
  EXPECT_EQ(second.m_UserHeader, "X-Campaign: spring\r\nX-Other: 1");
  EXPECT_EQ(second.m_Importance, IMP_HIGH);
}

TEST_F(SettingsRecordsTest, ARecordGivenASecretStoreKeepsThePasswordThere)
{
  CMemorySecretStore own;
  CMailServerConfiguration server(own);
  server.m_Password = "given store";
  ASSERT_TRUE(server.SaveSettings());
  EXPECT_EQ(own.Lookup(MAIL_PASSWORD_SECRET).value_or(""), "given store");
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
  EXPECT_EQ(CMailServerConfiguration(own).m_Password, "given store");
  EXPECT_EQ(CMailServerConfiguration().m_Password, "");

  const std::string older = m_Home.Path("older.ini");
  WriteTestFile(older, "[MailServerConfiguration]\r\nPassword=imported\r\n");
  ASSERT_TRUE(ImportIniSettings(older, own));
  EXPECT_EQ(own.Lookup(MAIL_PASSWORD_SECRET).value_or(""), "imported");
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
}

TEST_F(SettingsRecordsTest, ThePasswordNeverReachesTheProfileFile)
{
  CMailServerConfiguration server;
  server.m_Password = "correct horse";
  ASSERT_TRUE(server.SaveSettings());
  EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("correct horse"), std::string::npos);
  EXPECT_EQ(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).value_or(""), "correct horse");

  // A password planted in the profile by hand moves out at the first read.
  // It is taken as typed: a brace in it is no escaped line break.
  ASSERT_TRUE(WritePrivateProfileString("MailServerConfiguration", "Password", "plan{ted}", GetRegistryProfilePath()));
  EXPECT_EQ(CMailServerConfiguration().m_Password, "plan{ted}");
  EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("plan"), std::string::npos);
  EXPECT_EQ(CMailServerConfiguration().m_Password, "plan{ted}");

  server.m_Password = "";
  ASSERT_TRUE(server.SaveSettings());
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
}

}  // namespace
