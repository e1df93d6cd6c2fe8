#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "settings/CAttachTypeSettings.h"
#include "settings/CFrameSettings.h"
#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/CSpellCheckSettings.h"
#include "settings/CWizardDataBaseFileSettings.h"
#include "settings/CWizardMessageFileSettings.h"
#include "settings/CWizardSelectEmailFieldSettings.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"
#include "settings/SettingsKeys.h"
#include "platform/XdgPaths.h"
#include "support/CFileReplaceCounter.h"
#include "support/CTestKeyring.h"
#include "support/TestHome.h"

namespace {

class SettingsRecordsTest : public HomeTest
{
};

// The defaults every record documents: what a load of an empty profile gives, and
// what the import of an older settings file writes for a key the file lacks. Several
// records share the section "Settings", so a row names its record.
struct CDocumentedKey
{
  const std::type_info& m_Record;
  const char* m_Key;
  const char* m_Loaded;
  const char* m_Imported;
};

const CDocumentedKey DOCUMENTED_KEYS[] = {
    {typeid(CIdentificationSettings), "EmailAddress", "", ""},
    {typeid(CIdentificationSettings), "Name", "", ""},
    {typeid(CIdentificationSettings), "ReplyAddress", "", ""},
    {typeid(CIdentificationSettings), "Signature", "", ""},
    {typeid(CIdentificationSettings), "AddSignature", "0", "0"},
    {typeid(CMailServerConfiguration), "Password", "", ""},
    {typeid(CMailServerConfiguration), "PopServer", "", ""},
    {typeid(CMailServerConfiguration), "PopPort", "110", "110"},
    {typeid(CMailServerConfiguration), "SmtpPort", "25", "25"},
    {typeid(CMailServerConfiguration), "SmtpServer", "", ""},
    {typeid(CMailServerConfiguration), "SSL", "0", "0"},
    {typeid(CMailServerConfiguration), "StartTLS", "0", "0"},
    {typeid(CMailServerConfiguration), "Connections", "5", "0"},
    {typeid(CMailServerConfiguration), "Username", "", ""},
    {typeid(CMailServerConfiguration), "HeloHostname", "", ""},
    {typeid(CMailServerConfiguration), "AuthenticationType", "0", "0"},
    {typeid(CMailServerConfiguration), "MailServerType", "0", "0"},
    {typeid(CMailServerConfiguration), "Timeout", "30", "0"},
    {typeid(CMailServerConfiguration), "Retries", "3", "0"},
    {typeid(CMailServerConfiguration), "Delay", "0", "0"},
    {typeid(CMessageSettings), "WrapColumn", "76", ""},
    {typeid(CMessageSettings), "bWrapText", "1", "0"},
    {typeid(CMessageSettings), "HtmlEncode", "0", "0"},
    {typeid(CMessageSettings), "TextEncode", "0", "0"},
    {typeid(CMessageSettings), "DefaultEncoding", "ISO-8859-1", ""},
    {typeid(COptionsDlg), "UserHeader", "", ""},
    {typeid(COptionsDlg), "Importance", "0", "0"},
    {typeid(COptionsDlg), "bReadReceipt", "0", "0"},
    {typeid(COptionsDlg), "MessageFormat", "0", "0"},
    {typeid(COptionsDlg), "ReplyToAddress", "", ""},
    {typeid(CFrameSettings), "CurrentProjectIdx", "-1", "0"},
    {typeid(CFrameSettings), "CurrentProjectFile", "", ""},
    {typeid(CFrameSettings), "LastDBDir", "", ""},
    {typeid(CFrameSettings), "LastMsgDir", "", ""},
    {typeid(CFrameSettings), "LastProjectDir", "", ""},
    {typeid(CFrameSettings), "BroadcastSize", "20", "0"},
    {typeid(CAttachTypeSettings), "AttachType", "0", "0"},
    {typeid(CWizardMessageFileSettings), "MessageType", "0", "0"},
    {typeid(CWizardDataBaseFileSettings), "DBFile", "", ""},
    {typeid(CWizardDataBaseFileSettings), "DBTypeString", "", ""},
    {typeid(CWizardSelectEmailFieldSettings), "FieldString", "", ""},
};

using Texts = std::map<std::string, std::string>;

// The documented values of one record, by key.
template <class Record>
Texts Documented(const char* CDocumentedKey::*column)
{
  Texts values;
  for (const CDocumentedKey& k : DOCUMENTED_KEYS)
    if (k.m_Record == typeid(Record))
      values[k.m_Key] = k.*column;
  return values;
}

// A record's own load and save where it has them (they do more than the table, such
// as moving a password), else the table's.
template <class Record>
void Load(Record& record)
{
  if constexpr (requires { record.LoadSettings(); })
    record.LoadSettings();
  else
    LoadSettingsFields(record);
}

template <class Record>
bool Save(Record& record)
{
  if constexpr (requires { record.SaveSettings(); })
    return record.SaveSettings();
  else
    return SaveSettingsFields(record);
}

template <class Record>
Record Loaded()
{
  Record record;
  Load(record);
  return record;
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
// (a password or a path: one line with braces, which it keeps as typed) or a number
// from 2 on.
template <class Record>
bool KeptAsTyped(const CSettingsField<Record>& field)
{
  return field.m_pSecret != nullptr || field.m_bText;
}

template <class Record>
void FillWithOwnValues(Record& record)
{
  int number = 2;
  for (const auto& field : Record::Fields()) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<Value, std::string>)
            record.*member = std::string("Own ") + field.m_Key + (KeptAsTyped(field) ? " {braced}" : "\r\nsecond line");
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

using Records =
    ::testing::Types<CIdentificationSettings, CMailServerConfiguration, CMessageSettings, COptionsDlg, CFrameSettings,
                     CAttachTypeSettings, CWizardMessageFileSettings, CWizardDataBaseFileSettings,
                     CWizardSelectEmailFieldSettings>;
TYPED_TEST_SUITE(RecordTest, Records);

TYPED_TEST(RecordTest, EveryKeyIsADocumentedOne)
{
  Texts keys;
  for (const auto& field : TypeParam::Fields())
    keys[field.m_Key] = "";
  Texts documented = Documented<TypeParam>(&CDocumentedKey::m_Loaded);
  for (auto& [key, value] : documented)
    value = "";
  EXPECT_EQ(keys, documented);
}

TYPED_TEST(RecordTest, AnEmptyProfileLoadsTheDocumentedDefaults)
{
  TypeParam record;
  FillWithOwnValues(record);
  Load(record);
  EXPECT_EQ(StoredValues(record), Documented<TypeParam>(&CDocumentedKey::m_Loaded));
}

TYPED_TEST(RecordTest, ASavedRecordLoadsBackWhole)
{
  TypeParam saved;
  FillWithOwnValues(saved);
  ASSERT_TRUE(Save(saved));
  EXPECT_EQ(StoredValues(Loaded<TypeParam>()), StoredValues(saved));
}

TYPED_TEST(RecordTest, ASaveWritesTheProfileOnce)
{
  ASSERT_TRUE(EnsureDirectory(DirectoryOf(GetRegistryProfilePath())));
  ASSERT_TRUE(PutRegistryString("Other", "Kept", "yes"));
  CFileReplaceCounter counter(DirectoryOf(GetRegistryProfilePath()));
  TypeParam record;
  FillWithOwnValues(record);
  ASSERT_TRUE(Save(record));
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"Ravenquill.ini", 1}}));
  EXPECT_EQ(GetRegistryString("Other", "Kept", ""), "yes");
}

TYPED_TEST(RecordTest, TheImportCopiesEveryKeyAndWritesItsOwnDefaultsForMissingOnes)
{
  // A file of an older version that knew none of the record's keys.
  const std::string older = this->m_Home.Path("older.ini");
  WriteTestFile(older, "[Other]\r\nKept=1\r\n");
  ASSERT_TRUE(ImportIniSettings(older));
  EXPECT_EQ(StoredValues(Loaded<TypeParam>()), Documented<TypeParam>(&CDocumentedKey::m_Imported));

  // A file that holds every key: each value reaches the record.
  TypeParam own;
  FillWithOwnValues(own);
  const Texts values = StoredValues(own);
  std::string text = std::string("[") + TypeParam::SECTION + "]\r\n";
  for (const auto& field : TypeParam::Fields()) {
    const std::string& value = values.at(field.m_Key);
    text += std::string(field.m_Key) + "=" + (KeptAsTyped(field) ? value : EscapeLineBreaks(value)) + "\r\n";
  }
  WriteTestFile(older, text);
  ASSERT_TRUE(ImportIniSettings(older));
  EXPECT_EQ(StoredValues(Loaded<TypeParam>()), StoredValues(own));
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
  CTestKeyring own(false);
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

  server.m_Password = "";
  ASSERT_TRUE(server.SaveSettings());
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
}

// A password planted in the profile by hand moves out at the first read, but only
// into a keyring: where none runs it stays in the profile and every read (every
// run) takes it from there, and saving the record unchanged keeps it. It is taken
// as typed: a brace in it is no escaped line break.
TEST_F(SettingsRecordsTest, APasswordInTheProfileLeavesItOnlyForAKeyring)
{
  ASSERT_TRUE(EnsureDirectory(DirectoryOf(GetRegistryProfilePath())));
  for (const bool bKeyring : {true, false}) {
    SCOPED_TRACE(bKeyring ? "keyring" : "no keyring");
    std::unique_ptr<CTestKeyring> keyring = bKeyring ? std::make_unique<CTestKeyring>() : nullptr;
    ASSERT_TRUE(
        WritePrivateProfileString("MailServerConfiguration", "Password", "plan{ted}", GetRegistryProfilePath()));
    for (int run = 0; run < 2; ++run) {
      CMailServerConfiguration server;
      EXPECT_EQ(server.m_Password, "plan{ted}");
      // Once a keyring took it, the profile no longer holds it.
      EXPECT_EQ(server.IsPasswordKeptInProfile(), !bKeyring);
      server.m_SmtpServer = "smtp.example.com";
      ASSERT_TRUE(server.SaveSettings());
      EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("plan{ted}") != std::string::npos, !bKeyring);
    }
    if (bKeyring) {
      EXPECT_EQ(GetSecretStore().Lookup(MAIL_PASSWORD_SECRET).value_or(""), "plan{ted}");
    }

    // One the user types instead replaces it, in the secret store alone.
    CMailServerConfiguration server;
    server.m_Password = "typed";
    ASSERT_TRUE(server.SaveSettings());
    EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("plan"), std::string::npos);
    EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("typed"), std::string::npos);
    EXPECT_EQ(CMailServerConfiguration().m_Password, "typed");
    GetSecretStore().Remove(MAIL_PASSWORD_SECRET);
  }
}

TEST_F(SettingsRecordsTest, OneFieldLoadsAndSavesAloneUnderItsRecordsKey)
{
  // A missing key gives the table's default.
  EXPECT_EQ(LoadSettingsField(&CFrameSettings::m_CurrentProjectIdx), -1);
  EXPECT_EQ(LoadSettingsField(&CFrameSettings::m_BroadcastSize), 20);

  CFrameSettings saved;
  FillWithOwnValues(saved);
  ASSERT_TRUE(saved.SaveSettings());
  EXPECT_EQ(LoadSettingsField(&CFrameSettings::m_LastMsgDir), saved.m_LastMsgDir);
  ASSERT_TRUE(SaveSettingsField(&CFrameSettings::m_CurrentProjectFile, ""));
  ASSERT_TRUE(SaveSettingsField(&CFrameSettings::m_BroadcastSize, 7));

  // The record's other keys are as they were.
  CFrameSettings expected = saved;
  expected.m_CurrentProjectFile = "";
  expected.m_BroadcastSize = 7;
  EXPECT_EQ(StoredValues(Loaded<CFrameSettings>()), StoredValues(expected));

  // A text keeps its braces on its own too.
  ASSERT_TRUE(SaveSettingsField(&CWizardDataBaseFileSettings::m_DBFile, std::string("/home/ann/{lists}.csv")));
  EXPECT_EQ(LoadSettingsField(&CWizardDataBaseFileSettings::m_DBFile), "/home/ann/{lists}.csv");
}

TEST_F(SettingsRecordsTest, TheDelayIsReadWithoutThePassword)
{
  EXPECT_EQ(CMailServerConfiguration::LoadDelay(), 0);
  // A password planted in the profile stays where it is: only a load of the whole
  // record moves it.
  ASSERT_TRUE(PutRegistryInt("MailServerConfiguration", "Delay", 7));
  ASSERT_TRUE(WritePrivateProfileString("MailServerConfiguration", "Password", "planted", GetRegistryProfilePath()));
  EXPECT_EQ(CMailServerConfiguration::LoadDelay(), 7);
  EXPECT_EQ(GetRegistryText("MailServerConfiguration", "Password", ""), "planted");
  EXPECT_FALSE(m_Home.Secrets().Lookup(MAIL_PASSWORD_SECRET).has_value());
}

TEST_F(SettingsRecordsTest, SpellCheckFilesDefaultIntoTheProgramFolderAndPathsKeepTheirBraces)
{
  const std::string programDir = m_Home.Path("program {1}");
  PutRegistryString("SpellCheck", "DictionaryDir", m_Home.Path("dictionaries"));
  CSpellCheckSettings settings(programDir);
  // The files' defaults follow the program folder, never the dictionary folder.
  EXPECT_EQ(settings.m_CustomDicFileName, programDir + "/Dictionaries/custom.dic");
  EXPECT_EQ(settings.m_URL, programDir + "/Dictionaries/Dictionaries.ins");
  EXPECT_EQ(settings.m_CurDicFileName, std::string(SYSTEM_DICTIONARY_DIR) + "/en_US.dic");
  EXPECT_EQ(settings.m_DictionaryDir, m_Home.Path("dictionaries"));

  settings.m_CurDicFileName = "/opt/{dictionaries}/de_AT.dic";
  settings.m_CustomDicFileName = "";
  settings.m_bIgnoreWordsInUppercase = 0;
  ASSERT_TRUE(settings.SaveSettings());
  EXPECT_EQ(GetRegistryText("SpellCheck", "CurDicFileName", ""), "/opt/{dictionaries}/de_AT.dic");
  const CSpellCheckSettings later(programDir);
  EXPECT_EQ(later.m_CurDicFileName, "/opt/{dictionaries}/de_AT.dic");
  // A word list left empty in the profile stays empty.
  EXPECT_EQ(later.m_CustomDicFileName, "");
  EXPECT_EQ(later.m_URL, programDir + "/Dictionaries/Dictionaries.ins");
  EXPECT_EQ(later.m_bIgnoreWordsInUppercase, 0);
  EXPECT_EQ(later.m_bAlwaysSuggest, 1);
}

}  // namespace
