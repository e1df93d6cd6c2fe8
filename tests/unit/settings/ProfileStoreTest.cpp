/*
 * Tests the profile store: string and integer reads and writes on the per-user profile and on
 * named INI files. It covers line breaks escaped as braces, defaults for missing keys or files,
 * and integer parsing. It also covers length cuts, Windows-1252 input, file permissions, and a
 * cache that follows files on disk. Batched writes replace a file once or not at all. The one-time
 * import of an older settings file fills in its own defaults and sends the mail password to a
 * keyring when one runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sys/stat.h>

#include "platform/FileIo.h"
#include "platform/XdgPaths.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"
#include "support/CFileReplaceCounter.h"
#include "support/CTestKeyring.h"
#include "support/TestHome.h"

namespace {

class ProfileStoreTest : public HomeTest
{
};

// A text as written, as found raw in the file, and as read back.
struct EscapeCase
{
  const char* m_Name;
  std::string m_Written;
  std::string m_Stored;
  std::string m_ReadBack;
};

TEST_F(ProfileStoreTest, LineBreaksAreEscapedInBothPlaces)
{
  // Writing turns CR into "}" and LF into "{"; reading turns every brace back. So a typed "a{b}c"
  // is stored as it stands yet reads back with line breaks.
  const EscapeCase cases[] = {
      {"two lines", "first\r\nsecond", "first}{second", "first\r\nsecond"},
      {"braces typed by the user come back as line breaks", "a{b}c", "a{b}c", "a\nb\rc"},
      {"empty is stored, not missing", "", "", ""},
      {"plain", "Hello", "Hello", "Hello"},
  };
  const std::string iniPath = m_Home.Path("project.prj");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    ASSERT_TRUE(PutRegistryString("IdentificationSettings", "Signature", c.m_Written));
    // GetPrivateProfileString shows the raw stored text, without turning braces back.
    EXPECT_EQ(GetPrivateProfileString("IdentificationSettings", "Signature", "<missing>", GetRegistryProfilePath()),
              c.m_Stored);
    EXPECT_EQ(GetRegistryString("IdentificationSettings", "Signature", "default"), c.m_ReadBack);

    // Named INI files get the same escaping as the profile.
    ASSERT_TRUE(PutIniString("Settings", "DBQuery", c.m_Written, iniPath));
    EXPECT_EQ(GetPrivateProfileString("Settings", "DBQuery", "<missing>", iniPath), c.m_Stored);
    EXPECT_EQ(GetIniString("Settings", "DBQuery", "default", iniPath), c.m_ReadBack);
  }
}

TEST_F(ProfileStoreTest, MissingKeysAndFilesGiveTheDefault)
{
  EXPECT_EQ(GetRegistryString("Nothing", "Here", "dflt"), "dflt");
  EXPECT_EQ(GetRegistryInt("Nothing", "Here", -3), -3);
  EXPECT_EQ(GetIniString("Settings", "MessageFile", "", m_Home.Path("none.prj")), "");
  EXPECT_EQ(GetIniInt("Settings", "DBFileType", 7, m_Home.Path("none.prj")), 7);
}

TEST_F(ProfileStoreTest, IntegersAreDecimalText)
{
  const std::string path = m_Home.Path("p.prj");
  ASSERT_TRUE(PutIniInt("Settings", "LastIndexSent", -1, path));
  // A new file gets its section header and key, each line ending in CR LF.
  EXPECT_EQ(ReadTestFile(path), "[Settings]\r\nLastIndexSent=-1\r\n");
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", 0, path), -1);

  struct
  {
    const char* m_Text;
    int m_Value;
  } numbers[] = {{"42", 42}, {" 17 ", 17}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+5", 5}, {"0x1F", 31},
                 {"-2147483648", -2147483647 - 1}};
  // Leading blanks are skipped, trailing junk ends the number, and text without digits gives 0
  // rather than the default. "0x1F" reads as hex 31, and the lowest int reads exactly.
  for (const auto& n : numbers) {
    WriteTestFile(path, std::string("[S]\r\nk=") + n.m_Text + "\r\n");
    // The default 99 is never expected, because a key that is present always parses to some
    // number.
    EXPECT_EQ(GetIniInt("S", "k", 99, path), n.m_Value) << n.m_Text;
  }
}

TEST_F(ProfileStoreTest, StringsAreCutToTheBufferAtACharacterBoundary)
{
  const std::string path = m_Home.Path("long.prj");
  const std::string longValue(5000, 'x');
  ASSERT_TRUE(PutIniString("S", "k", longValue, path));
  // The 5000 bytes come back cut to 1999.
  EXPECT_EQ(GetIniString("S", "k", "", path), std::string(1999, 'x'));

  // 1998 ASCII bytes and a two-byte letter: the letter does not fit whole.
  WriteTestFile(path, "[S]\r\nk=" + std::string(1998, 'a') + "\xC3\xA9" + "\r\n");
  // 1998 bytes plus the two-byte letter come to 2000, over the 1999 limit. The letter is dropped
  // whole rather than split, leaving 1998.
  EXPECT_EQ(GetIniString("S", "k", "", path), std::string(1998, 'a'));
}

TEST_F(ProfileStoreTest, Windows1252FilesAreReadAsText)
{
  const std::string path = m_Home.Path("old.prj");
  WriteTestFile(path, "[Settings]\r\nDBFile=C:\\Listen\\M\xFCller \x80.csv\r\n");
  // The bytes 0xFC and 0x80 are not valid UTF-8, so the file is read as Windows-1252 and converted
  // to UTF-8.
  EXPECT_EQ(GetIniString("Settings", "DBFile", "", path), "C:\\Listen\\M\xC3\xBCller \xE2\x82\xAC.csv");
}

TEST_F(ProfileStoreTest, TheProfileIsPrivateToTheUser)
{
  // The first write creates both the profile file and its folder.
  ASSERT_TRUE(PutRegistryInt("Settings", "UseRegistry", 1));
  struct stat st {};
  ASSERT_EQ(stat(GetRegistryProfilePath().c_str(), &st), 0);
  // The profile file is owner read/write only and its folder owner-only (0700).
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(DirectoryOf(GetRegistryProfilePath()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The profile lives under the home's config folder.
  EXPECT_EQ(GetRegistryProfilePath(), m_Home.Path("config/Tallowbridge/Ravenquill.ini"));
}

TEST_F(ProfileStoreTest, AFileChangedOnDiskIsReadAgain)
{
  const std::string path = m_Home.Path("p.prj");
  WriteTestFile(path, "[S]\r\nk=old\r\n");
  EXPECT_EQ(GetIniString("S", "k", "", path), "old");
  // The second read must reflect the change on disk, not a cached copy of the first read.
  WriteTestFile(path, "[S]\r\nk=new value\r\n");
  EXPECT_EQ(GetIniString("S", "k", "", path), "new value");
}

TEST_F(ProfileStoreTest, OnlyFilesThatExistAreCached)
{
  // Counting starts from the current size, since earlier reads in the process may already be
  // cached.
  const std::size_t before = CountCachedPrivateProfiles();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(GetIniString("S", "k", "dflt", m_Home.Path("gone" + std::to_string(i) + ".prj")), "dflt");
  EXPECT_EQ(CountCachedPrivateProfiles(), before);

  // A file read once and then deleted is dropped at the next read.
  const std::string path = m_Home.Path("p.prj");
  ASSERT_TRUE(PutIniString("S", "k", "v", path));
  // A write caches the file it created.
  EXPECT_EQ(CountCachedPrivateProfiles(), before + 1);
  std::remove(path.c_str());
  EXPECT_EQ(GetIniString("S", "k", "dflt", path), "dflt");
  // After deletion, the next read drops the entry and falls back to the default.
  EXPECT_EQ(CountCachedPrivateProfiles(), before);
}

TEST_F(ProfileStoreTest, ABatchWritesItsKeysAtOnceOrNotAtAll)
{
  const std::string path = m_Home.Path("p.prj");
  WriteTestFile(path, "[Settings]\r\nCustom=1\r\n");
  // Counts, by file name, every file replaced under the home root.
  CFileReplaceCounter counter(m_Home.Root());
  {
    CProfileWriteBatch batch(path);
    batch.PutString("Settings", "Query", "a\r\nb");
    batch.PutText("Settings", "Path", "/x/{lists}/people.csv");
    batch.PutInt("Settings", "Count", -1);
    // Puts are held in memory until Commit, so the file is still as it was.
    EXPECT_EQ(ReadTestFile(path), "[Settings]\r\nCustom=1\r\n");
    // Commit writes all three keys in a single replacement. PutString escapes the line break,
    // while PutText stores braces as typed.
    ASSERT_TRUE(batch.Commit());
  }
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"p.prj", 1}}));
  // The new keys follow the existing one in the order they were put.
  EXPECT_EQ(ReadTestFile(path), "[Settings]\r\nCustom=1\r\nQuery=a}{b\r\nPath=/x/{lists}/people.csv\r\n"
                                "Count=-1\r\n");

  // The same values again change nothing, and the file is left as it is.
  {
    CProfileWriteBatch batch(path);
    batch.PutInt("Settings", "Count", -1);
    batch.PutText("Settings", "Path", "/x/{lists}/people.csv");
    ASSERT_TRUE(batch.Commit());
  }
  // Still one replacement: values equal to the stored ones let Commit succeed without writing.
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"p.prj", 1}}));

  // A batch dropped without Commit writes nothing; one that cannot write says so.
  {
    CProfileWriteBatch batch(path);
    batch.PutInt("Settings", "Count", 5);
  }
  // The dropped batch's 5 never reached the file, so Count is still -1.
  EXPECT_EQ(GetIniInt("Settings", "Count", 0, path), -1);
  CProfileWriteBatch nowhere(m_Home.Path("no/such/folder/p.prj"));
  nowhere.PutInt("Settings", "Count", 5);
  // Commit reports false when the file's folder does not exist.
  EXPECT_FALSE(nowhere.Commit());
}

TEST_F(ProfileStoreTest, AWriteThatCannotBeMadeFails)
{
  // The missing folder is not created, and the put returns false.
  EXPECT_FALSE(PutIniString("S", "k", "v", m_Home.Path("no/such/folder/p.prj")));
}

// --- the one-time import of an older settings file ---

TEST_F(ProfileStoreTest, ImportCopiesTheFileAndUsesTheTableDefaultsForMissingKeys)
{
  const std::string older = m_Home.Path("ravenquill.ini");
  WriteTestFile(older,
                "[Settings]\r\nAttachType=1\r\n"
                "[IdentificationSettings]\r\nSignature=Best}{Ann\r\nName=Ann\r\n"
                "[MailServerConfiguration]\r\nPassword=hun{ter}2\r\nSmtpServer=smtp.example.com\r\n");
  // The profile's folder is made first so the counter has a folder to watch.
  ASSERT_TRUE(EnsureDirectory(DirectoryOf(GetRegistryProfilePath())));
  CFileReplaceCounter counter(DirectoryOf(GetRegistryProfilePath()));
  // Every listed key, plus the import's defaults, goes in one write.
  ASSERT_TRUE(ImportIniSettings(older));
  // Every key in one write of the profile.
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"Ravenquill.ini", 1}}));

  EXPECT_EQ(GetRegistryInt("Settings", "AttachType", -1), 1);
  // The stored brace pair is turned back into CR LF on import.
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Signature", ""), "Best\r\nAnn");
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "Ann");
  EXPECT_EQ(GetRegistryString("MailServerConfiguration", "SmtpServer", ""), "smtp.example.com");
  // Keys the file lacks get the defaults of the import, not the records'.
  EXPECT_EQ(GetRegistryInt("MailServerConfiguration", "Connections", -1), 0);
  EXPECT_EQ(GetRegistryInt("MailServerConfiguration", "Timeout", -1), 0);
  EXPECT_EQ(GetRegistryString("MailServerConfiguration", "SmtpPort", ""), "25");
  EXPECT_EQ(GetRegistryString("MailServerConfiguration", "PopPort", ""), "110");
  // WrapColumn is written empty, so the "none" default is not returned.
  EXPECT_EQ(GetRegistryString("MessageSettings", "WrapColumn", "none"), "");
  EXPECT_EQ(GetRegistryInt("Settings", "MessageFormat", -1), 0);

  // No keyring runs here: the password comes along into the profile as typed (its
  // braces are no line breaks), since the older file is not read again, and every
  // run logs in with it.
  EXPECT_EQ(GetPrivateProfileString("MailServerConfiguration", "Password", "", GetRegistryProfilePath()), "hun{ter}2");
  EXPECT_EQ(CMailServerConfiguration().m_Password, "hun{ter}2");
  EXPECT_EQ(CMailServerConfiguration().m_Password, "hun{ter}2");
  // The older file is left as it was.
  EXPECT_NE(ReadTestFile(older).find("Password=hun{ter}2"), std::string::npos);

  // With a keyring the password goes there, and nowhere into the profile.
  CTestKeyring keyring;
  // With a keyring alive, importing again moves the password into it.
  ASSERT_TRUE(ImportIniSettings(older));
  EXPECT_EQ(keyring.Lookup(MAIL_PASSWORD_SECRET).value_or(""), "hun{ter}2");
  // Not even the tail of the password remains in the profile file.
  EXPECT_EQ(ReadTestFile(GetRegistryProfilePath()).find("ter}2"), std::string::npos);
}

TEST_F(ProfileStoreTest, ImportOfAMissingFileWritesNothing)
{
  // The result is ignored; only the lack of effects is checked.
  ImportIniSettings(m_Home.Path("missing.ini"));
  EXPECT_EQ(GetRegistryInt("MailServerConfiguration", "Connections", 5), 5);
  EXPECT_EQ(GetRegistryString("MessageSettings", "WrapColumn", "76"), "76");
  // The profile file is not even created.
  EXPECT_FALSE(IsReadableFile(GetRegistryProfilePath()));
}

}  // namespace
