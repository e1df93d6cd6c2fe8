#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "delivery/CExclusionList.h"
#include "support/TestHome.h"

namespace {

struct CExclusionCase
{
  const char* m_File;
  const char* m_Address;
  bool m_Excluded;
};

class CExclusionListTest : public HomeTest
{
};

TEST_F(CExclusionListTest, AddressesAndPatternsExclude)
{
  const CExclusionCase CASES[] = {
      // Addresses anywhere in the text, in any letter case, with blanks around the tested one.
      {"bob@example.com\nann@example.com\n", "bob@example.com", true},
      {"bob@example.com\nann@example.com\n", "  ANN@Example.COM\t", true},
      {"Bob@Example.com\n", "bob@example.com", true},
      {"bob@example.com\n", "carl@example.com", false},
      // A substring test: a longer address in the file covers the shorter one.
      {"xbob@example.com\n", "bob@example.com", true},
      {"bob@example.com\n", "xbob@example.com", false},
      // Patterns: "*" to the end of the line, four characters or more.
      {"*@spam.example\n", "anyone@spam.example", true},
      {"*@spam.example\n", "anyone@SPAM.example", true},
      {"*.de\n", "someone@web.de", false},
      {"*.de\n", ".de", true},  // the text itself is in the file
      {"keep me *example.org\n", "x@example.org", true},
      {"*abcd*efgh\n", "me@efgh.net", true},
      {"*abcd*efgh\n", "me@abcd.net", false},
      {"*@last.example", "a@last.example", true},
      // Line ends of every kind end a pattern: a CR never keeps one from matching.
      {"*@crlf.example\r\nbob@example.com\r\n", "x@crlf.example", true},
      {"*@cr.example\rbob@example.com", "x@cr.example", true},
      {"bob@example.com\r\n", "bob@example.com", true},
      // With the file present an empty address is excluded.
      {"bob@example.com\n", "   ", true},
      {"", "", true},
  };
  for (const auto& c : CASES) {
    WriteTestFile(m_Home.Path("program/exclude.txt"), c.m_File);
    const CExclusionList list(m_Home.Path("program"));
    EXPECT_EQ(list.IsExcluded(c.m_Address), c.m_Excluded) << "file \"" << c.m_File << "\", address \"" << c.m_Address << "\"";
  }
}

TEST_F(CExclusionListTest, MissingFileExcludesNothing)
{
  const CExclusionList list(m_Home.Path("nowhere"));
  EXPECT_FALSE(list.IsExcluded(""));
  EXPECT_FALSE(list.IsExcluded("bob@example.com"));
}

TEST_F(CExclusionListTest, EveryPatternCountsHoweverMany)
{
  std::string file;
  for (int i = 0; i < 2000; ++i)
    file += "*@domain" + std::to_string(i) + ".example\r\n";
  WriteTestFile(m_Home.Path("program/exclude.txt"), file);
  const CExclusionList list(m_Home.Path("program"));
  EXPECT_TRUE(list.IsExcluded("someone@domain1999.example"));
  EXPECT_TRUE(list.IsExcluded("someone@domain501.example"));
  EXPECT_FALSE(list.IsExcluded("someone@other.example"));
}

TEST_F(CExclusionListTest, OverlongPatternIsCutAndExcludesMore)
{
  const std::string head(255, 'a');
  WriteTestFile(m_Home.Path("program/exclude.txt"), "*" + head + "zzz\n");
  const CExclusionList list(m_Home.Path("program"));
  EXPECT_TRUE(list.IsExcluded("x" + head + "@example.com"));
  EXPECT_FALSE(list.IsExcluded("x" + head.substr(1) + "@example.com"));
}

TEST_F(CExclusionListTest, ChangedFileCountsForTheNextList)
{
  WriteTestFile(m_Home.Path("program/exclude.txt"), "bob@example.com\n");
  const CExclusionList before(m_Home.Path("program"));
  WriteTestFile(m_Home.Path("program/exclude.txt"), "ann@example.com\n");
  const CExclusionList after(m_Home.Path("program"));
  EXPECT_TRUE(before.IsExcluded("bob@example.com"));
  EXPECT_FALSE(after.IsExcluded("bob@example.com"));
  EXPECT_TRUE(after.IsExcluded("ann@example.com"));
}

// A run looks at the file for every message but reads it only once it changed.
TEST_F(CExclusionListTest, TheFileIsReadAgainOnlyOnceItChanged)
{
  const std::string path = m_Home.Path("program/exclude.txt");
  WriteTestFile(path, "bob@example.com\n");
  CExclusionList list(m_Home.Path("program"));
  EXPECT_FALSE(list.Refresh());
  EXPECT_TRUE(list.IsExcluded("bob@example.com"));

  // The same size, saved within the same moment as far as the clock can tell: the
  // time stamp it is given differs all the same.
  WriteTestFile(path, "ann@example.com\n");
  const timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_TRUE(list.Refresh());
  EXPECT_FALSE(list.IsExcluded("bob@example.com"));
  EXPECT_TRUE(list.IsExcluded("ann@example.com"));
  EXPECT_FALSE(list.Refresh());

  // Replaced by something that cannot be read, it stops the run until it is mended,
  // and is looked at again every time meanwhile.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_TRUE(list.Refresh());
  EXPECT_FALSE(list.IsUsable());
  EXPECT_TRUE(list.Refresh());
  std::filesystem::remove(path);
  EXPECT_TRUE(list.Refresh());
  EXPECT_TRUE(list.IsUsable());
  EXPECT_FALSE(list.IsExcluded("ann@example.com"));
  EXPECT_FALSE(list.Refresh());
}

// A file that is there but cannot be read whole must not exclude nobody: the list
// is unusable, and says which file and why. Only a regular file is read: a pipe
// would hold up the run waiting for a writer, a device would be read without end.
TEST_F(CExclusionListTest, AFileThatIsThereButCannotBeReadIsUnusable)
{
  const std::string folder = m_Home.Path("program");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/exclude.txt";
  const struct
  {
    const char* m_Kind;
    const char* m_Reason;
  } cases[] = {
      {"pipe", "Not a regular file"},
      {"device", "Not a regular file"},
      {"folder", "Is a directory"},
      {"no permission", "Permission denied"},
      {"over its limit", "larger than 64 MiB"},
      {"link to nothing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Kind);
    std::filesystem::remove_all(path);
    const std::string kind = c.m_Kind;
    if (kind == "pipe") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "device") {
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    } else if (kind == "folder") {
      std::filesystem::create_directory(path);
    } else if (kind == "no permission") {
      if (geteuid() == 0)
        continue;  // root reads it anyway
      WriteTestFile(path, "bob@example.com\n");
      ASSERT_EQ(chmod(path.c_str(), 0), 0);
    } else if (kind == "over its limit") {
      // Sparse: the blocks are never written.
      WriteTestFile(path, "bob@example.com\n");
      std::filesystem::resize_file(path, 64u * 1024 * 1024 + 1);
    } else {
      ASSERT_EQ(symlink(m_Home.Path("gone.txt").c_str(), path.c_str()), 0);
    }
    const CExclusionList list(folder);
    EXPECT_FALSE(list.IsUsable());
    EXPECT_NE(list.GetError().find(path), std::string::npos) << list.GetError();
    EXPECT_NE(list.GetError().find(c.m_Reason), std::string::npos) << list.GetError();
  }
  // A link to a regular file is that file; a missing file is the one empty list.
  std::filesystem::remove_all(path);
  WriteTestFile(m_Home.Path("kept.txt"), "bob@example.com\n");
  ASSERT_EQ(symlink(m_Home.Path("kept.txt").c_str(), path.c_str()), 0);
  EXPECT_TRUE(CExclusionList(folder).IsExcluded("bob@example.com"));
  EXPECT_TRUE(CExclusionList(folder).IsUsable());
  std::filesystem::remove_all(path);
  EXPECT_TRUE(CExclusionList(folder).IsUsable());
}

// A Windows "Unicode" save of the list, in either byte order.
TEST_F(CExclusionListTest, AUtf16FileExcludesWhatItNames)
{
  const auto utf16 = [](const std::string& text, bool bBigEndian) {
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text)
      bytes += bBigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  for (const bool bBigEndian : {false, true}) {
    SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
    WriteTestFile(m_Home.Path("program/exclude.txt"), utf16("Bob@Example.com\r\n*@example.org\r\n", bBigEndian));
    const CExclusionList list(m_Home.Path("program"));
    EXPECT_TRUE(list.IsUsable());
    EXPECT_TRUE(list.IsExcluded("bob@example.com"));
    EXPECT_TRUE(list.IsExcluded("anyone@example.org"));
    EXPECT_FALSE(list.IsExcluded("ann@example.net"));
  }
}

}  // namespace
