#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "project/CSentItemsFile.h"
#include "support/TestHome.h"

namespace {

using namespace std::string_literals;

class SentItemsFileTest : public HomeTest
{
protected:
  static bool Append(const std::string& path, const CSentItem& item)
  {
    std::string reason;
    const bool appended = CSentItemsFile::Append(path, item, reason);
    EXPECT_EQ(reason.empty(), appended) << reason;
    return appended;
  }
};

TEST_F(SentItemsFileTest, PathsSitBesideTheProject)
{
  EXPECT_EQ(CSentItemsFile::StatusFilePath("/mail/News.prj"), "/mail/News-SendItemStatus.txt");
  EXPECT_EQ(CSentItemsFile::ArchiveFilePath("/mail/News.prj"), "/mail/News-SendItemStatus-Archive.txt");
  // Only the file name's extension goes, never a dot in a folder name.
  EXPECT_EQ(CSentItemsFile::StatusFilePath("/my.mail/News"), "/my.mail/News-SendItemStatus.txt");
}

TEST_F(SentItemsFileTest, TimeTextIsFixedEnglish)
{
  std::tm t {};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 11;
  t.tm_hour = 17;
  t.tm_min = 5;
  t.tm_isdst = -1;
  EXPECT_EQ(CSentItemsFile::FormatTime(std::mktime(&t)), "Fri 12/11/2026 05:05 PM");
  t.tm_hour = 0;
  EXPECT_EQ(CSentItemsFile::FormatTime(std::mktime(&t)), "Fri 12/11/2026 12:05 AM");
}

TEST_F(SentItemsFileTest, AppendedLinesReadBackAsWritten)
{
  const std::string path = m_Home.Path("News-SendItemStatus.txt");
  const std::string longText(300, 's');
  ASSERT_TRUE(Append(path, {true, "ann@example.com", "Fri 12/11/2026 05:20 AM", "Success"}));
  ASSERT_TRUE(Append(path, {false, "bob@example.com", "Fri 12/11/2026 05:21 AM", "Address excluded"}));
  ASSERT_TRUE(Append(
      path, {false, "cy@exam\nple.com", "Fri 12/11/2026 05:22 AM", "550 5.1.1 <cy>: rejected, user unknown\r\nmore"}));
  ASSERT_TRUE(Append(path, {false, "dee@example.com", "t", longText}));
  ASSERT_TRUE(Append(path, {false, "eve@example.com", "t", ""}));

  const std::string bytes = ReadTestFile(path);
  EXPECT_EQ(bytes.substr(0, 56), "1,ann@example.com,Fri 12/11/2026 05:20 AM,Success\r\n0,bob");
  EXPECT_NE(bytes.find(longText + "\r\n"), std::string::npos) << "appended texts are whole";

  std::vector<CSentItem> items;
  ASSERT_TRUE(CSentItemsFile::Read(path, items));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_TRUE(items[0].m_bSent);
  EXPECT_EQ(items[0].m_StatusText, "Success");
  EXPECT_FALSE(items[1].m_bSent);
  EXPECT_EQ(items[1].m_Address, "bob@example.com");
  // A line break in a text is a blank: one result, one line.
  EXPECT_EQ(items[2].m_Address, "cy@exam ple.com");
  EXPECT_EQ(items[2].m_StatusText, "550 5.1.1 <cy>: rejected, user unknown  more");
  EXPECT_EQ(items[3].m_StatusText, longText);
  EXPECT_EQ(items[4].m_StatusText, " ");

  // Written from the list, every text is cut to 255 bytes.
  ASSERT_TRUE(CSentItemsFile::Write(path, items));
  std::vector<CSentItem> again;
  ASSERT_TRUE(CSentItemsFile::Read(path, again));
  ASSERT_EQ(again.size(), 5u);
  EXPECT_EQ(again[3].m_StatusText, std::string(255, 's'));
  EXPECT_EQ(again[4].m_StatusText, " ");
}

TEST_F(SentItemsFileTest, ShortAndOddLinesFromOlderFiles)
{
  const std::string path = m_Home.Path("old.txt");
  const std::string longStatus(70000, 'r');
  WriteTestFile(path, "\r\n1\r\n1,only@addr\r\n2,x@y,Mon 01/05/2026 09:00 AM,Failed\n"
                      "ple.com,t,rest of a line that a line break cut\r\n\x01\x02,\xff\r\n"
                      "0,long@example.com,t," + longStatus + "\r\n");
  std::vector<CSentItem> items;
  ASSERT_TRUE(CSentItemsFile::Read(path, items));
  ASSERT_EQ(items.size(), 3u) << "lines without a result flag are skipped";
  EXPECT_EQ(items[0].m_Address, "only@addr");
  EXPECT_EQ(items[0].m_Time, "");
  EXPECT_TRUE(items[1].m_bSent) << "any number but 0 counts as sent";
  EXPECT_EQ(items[1].m_StatusText, "Failed");
  EXPECT_EQ(items[2].m_StatusText, longStatus) << "a line of any length is one entry";
  EXPECT_FALSE(CSentItemsFile::Read(m_Home.Path("missing.txt"), items));
}

TEST_F(SentItemsFileTest, DamagedLinesAreSkippedAndEachLineKeepsItsOwnEncoding)
{
  const std::string path = m_Home.Path("damaged.txt");
  // The Windows program wrote a status text with a line break as two lines; its
  // tail starts with no flag. A crash may leave NUL bytes; a long line is whole.
  const std::string longText(5000, 'x');
  WriteTestFile(path, "0,ann@example.com,Mon 01/05/2026 09:00 AM,550 rejected\r\n"
                      "user unknown, try later\r\n"
                      "\0\0\0\0,\0\0\r\n"
                      ",no@flag,t,s\r\n"
                      "1,j\xFCrgen@example.com,t,Gr\xFC\xDF\x80\r\n"
                      "1,zo\xC3\xAB@example.com,t,"s + longText + "\r\n");
  std::vector<CSentItem> items;
  ASSERT_TRUE(CSentItemsFile::Read(path, items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].m_StatusText, "550 rejected");
  EXPECT_EQ(items[1].m_Address, "j\u00FCrgen@example.com");
  EXPECT_EQ(items[1].m_StatusText, "Gr\u00FC\u00DF\u20AC");
  EXPECT_EQ(items[2].m_Address, "zo\u00EB@example.com") << "a UTF-8 line beside Windows-1252 ones stays UTF-8";
  EXPECT_EQ(items[2].m_StatusText, longText);
}

TEST_F(SentItemsFileTest, ACarriageReturnInsideALineReadsAsABlank)
{
  // Lines end at LF: a lone CR stays inside the line and would break the entry's row.
  const std::string path = m_Home.Path("cr.txt");
  WriteTestFile(path, "0,ann@exam\rple.com,Fri 12/11/2026 05:20 AM,550 rejected\ruser unknown\r\n");
  std::vector<CSentItem> items;
  ASSERT_TRUE(CSentItemsFile::Read(path, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].m_Address, "ann@exam ple.com");
  EXPECT_EQ(items[0].m_StatusText, "550 rejected user unknown");
}

TEST_F(SentItemsFileTest, ArchivingAddsOnlyLinesNotArchivedBefore)
{
  const std::string status = m_Home.Path("s.txt");
  const std::string archive = m_Home.Path("a.txt");
  WriteTestFile(status, "1,a@b,t,Success\r\n0,c@d,t,Failed\r\n");
  ASSERT_TRUE(CSentItemsFile::AppendToArchive(status, archive));
  EXPECT_EQ(ReadTestFile(archive), "1,a@b,t,Success\r\n0,c@d,t,Failed\r\n");
  ASSERT_TRUE(CSentItemsFile::AppendToArchive(status, archive));
  EXPECT_EQ(ReadTestFile(archive), "1,a@b,t,Success\r\n0,c@d,t,Failed\r\n") << "kept entries archived twice";

  // The same result twice within a minute is two lines; a line the Windows program
  // archived in Windows-1252 is the same line in UTF-8.
  WriteTestFile(archive, "0,\xFC@x,t,Failed\r\n");
  WriteTestFile(status, "0,\xC3\xBC@x,t,Failed\r\n1,a@b,t,Success\r\n1,a@b,t,Success\r\n");
  ASSERT_TRUE(CSentItemsFile::AppendToArchive(status, archive));
  EXPECT_EQ(ReadTestFile(archive), "0,\xFC@x,t,Failed\r\n1,a@b,t,Success\r\n1,a@b,t,Success\r\n");

  EXPECT_FALSE(CSentItemsFile::AppendToArchive(m_Home.Path("none"), archive));
}

TEST_F(SentItemsFileTest, OnlyRegularFilesAreReadOrWritten)
{
  const std::string pipe = m_Home.Path("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string full = m_Home.Path("full.txt");
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
  const struct
  {
    std::string m_Path;
    const char* m_Reason;
  } cases[] = {{pipe, "Not a regular file"}, {full, "Not a regular file"}, {m_Home.Root(), "Is a directory"},
               {m_Home.Path("gone/s.txt"), "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Path);
    std::string reason;
    EXPECT_FALSE(CSentItemsFile::Append(c.m_Path, {true, "a@b", "t", "Success"}, reason));
    EXPECT_EQ(reason, c.m_Reason);
    std::vector<CSentItem> items;
    EXPECT_FALSE(CSentItemsFile::Read(c.m_Path, items));
    EXPECT_FALSE(CSentItemsFile::AppendToArchive(c.m_Path, m_Home.Path("archive.txt")));
  }
}

}  // namespace
