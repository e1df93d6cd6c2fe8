/*
 * Tests the sent-items status file beside a project, one result per line as flag, address, time
 * and status text joined by commas and ended with CRLF. Results are appended one line at a time
 * and read back into a list, and the list is rewritten from memory. Lines are copied into an
 * archive file after those archived before. The tests create files, pipes and links in the test
 * home and compare the bytes on disk with what each call returns.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CKeptFile.h"
#include "project/CSentItemsFile.h"
#include "support/TestHome.h"

namespace {

using namespace std::string_literals;

class SentItemsFileTest : public HomeTest
{
protected:
  // Checks that a reason is given exactly when the append fails, so each test that uses it needs
  // only the returned flag.
  bool Append(const std::string& path, const CSentItem& item)
  {
    std::string reason;
    const bool appended = CSentItemsFile::Append(m_File, path, item, reason);
    EXPECT_EQ(reason.empty(), appended) << reason;
    return appended;
  }

  // One kept file is shared by every Append of a test through this helper; the tests that need an
  // untouched one make their own.
  CKeptFile m_File;
};

TEST_F(SentItemsFileTest, PathsSitBesideTheProject)
{
  // Both names replace the project file's extension with a fixed suffix in the same folder.
  EXPECT_EQ(CSentItemsFile::StatusFilePath("/mail/News.prj"), "/mail/News-SendItemStatus.txt");
  EXPECT_EQ(CSentItemsFile::ArchiveFilePath("/mail/News.prj"), "/mail/News-SendItemStatus-Archive.txt");
  // Only the file name's extension goes, never a dot in a folder name.
  EXPECT_EQ(CSentItemsFile::StatusFilePath("/my.mail/News"), "/my.mail/News-SendItemStatus.txt");
}

TEST_F(SentItemsFileTest, TimeTextIsFixedEnglish)
{
  std::tm t {};
  // tm_mon counts from 0, so 11 is December; tm_isdst of -1 lets mktime decide on daylight saving
  // time.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 11;
  t.tm_hour = 17;
  t.tm_min = 5;
  t.tm_isdst = -1;
  // The text is weekday, month/day/year and a 12-hour clock with AM or PM; hour 0 comes out as 12
  // AM.
  EXPECT_EQ(CSentItemsFile::FormatTime(std::mktime(&t)), "Fri 12/11/2026 05:05 PM");
  t.tm_hour = 0;
  EXPECT_EQ(CSentItemsFile::FormatTime(std::mktime(&t)), "Fri 12/11/2026 12:05 AM");
}

TEST_F(SentItemsFileTest, AppendedLinesReadBackAsWritten)
{
  const std::string path = m_Home.Path("News-SendItemStatus.txt");
  // 300 bytes is past the 255-byte cut that Write applies, so this entry shows that Append does
  // not cut it.
  const std::string longText(300, 's');
  ASSERT_TRUE(Append(path, {true, "ann@example.com", "Fri 12/11/2026 05:20 AM", "Success"}));
  ASSERT_TRUE(Append(path, {false, "bob@example.com", "Fri 12/11/2026 05:21 AM", "Address excluded"}));
  ASSERT_TRUE(Append(
      path, {false, "cy@exam\nple.com", "Fri 12/11/2026 05:22 AM", "550 5.1.1 <cy>: rejected, user unknown\r\nmore"}));
  ASSERT_TRUE(Append(path, {false, "dee@example.com", "t", longText}));
  ASSERT_TRUE(Append(path, {false, "eve@example.com", "t", ""}));

  const std::string bytes = ReadTestFile(path);
  // The first 56 bytes are the whole first line (49 characters plus CRLF) and the flag, comma and
  // start of the second line, so fields are joined with no quoting and the flag is written as 0 or
  // 1.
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
  // An empty status text comes back as a single blank, both after Append and after Write.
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
  // Only three lines are kept: "1,only@addr", "2,x@y,...,Failed" and the long one. The empty line,
  // the flag alone, the tail that starts with "ple.com" and the line of control bytes are all
  // skipped. The line ended by a bare LF still counts as a line.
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
  // A missing file makes Read return false.
  EXPECT_FALSE(CSentItemsFile::Read(m_Home.Path("missing.txt"), items));
}

TEST_F(SentItemsFileTest, DamagedLinesAreSkippedAndEachLineKeepsItsOwnEncoding)
{
  const std::string path = m_Home.Path("damaged.txt");
  // The Windows program wrote a status text with a line break as two lines; its
  // tail starts with no flag. A crash may leave NUL bytes; a long line is whole.
  const std::string longText(5000, 'x');
  // The s suffix makes the joined literal a std::string, so the embedded NUL bytes are kept
  // instead of ending the text.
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
  // A line that is not valid UTF-8 is read as Windows-1252, so 0xFC becomes ü and 0x80 becomes the
  // euro sign, while a valid UTF-8 line on the next row is left as it is.
  EXPECT_EQ(items[1].m_Address, "j\u00FCrgen@example.com");
  EXPECT_EQ(items[1].m_StatusText, "Gr\u00FC\u00DF\u20AC");
  EXPECT_EQ(items[2].m_Address, "zo\u00EB@example.com") << "a UTF-8 line beside Windows-1252 ones stays UTF-8";
  EXPECT_EQ(items[2].m_StatusText, longText);
}

TEST_F(SentItemsFileTest, ACarriageReturnInsideALineReadsAsABlank)
{
  // Lines end at LF: a lone CR stays inside the line and would break the entry's row.
  const std::string path = m_Home.Path("cr.txt");
  // Each lone CR becomes one blank, so both the address and the status text stay on a single row.
  WriteTestFile(path, "0,ann@exam\rple.com,Fri 12/11/2026 05:20 AM,550 rejected\ruser unknown\r\n");
  std::vector<CSentItem> items;
  ASSERT_TRUE(CSentItemsFile::Read(path, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].m_Address, "ann@exam ple.com");
  EXPECT_EQ(items[0].m_StatusText, "550 rejected user unknown");
}

TEST_F(SentItemsFileTest, ArchivingSkipsOnlyTheLinesArchivedBefore)
{
  const std::string status = m_Home.Path("s.txt");
  const std::string archive = m_Home.Path("a.txt");
  // Before each case the archive holds one older line, and AppendToArchive must add the status
  // lines after the first m_Archived of them and leave the status file unchanged.
  const std::string earlier = "1,a@b,t,Success\r\n0,c@d,t,Failed\r\n";
  const struct
  {
    const char* m_Name;
    std::string m_Status;
    // A count larger than the number of lines archives nothing.
    std::size_t m_Archived;  // of its first lines
    std::string m_Added;
  } cases[] = {
      {"nothing archived yet", earlier, 0, earlier},
      {"all archived", earlier, 2, ""},
      {"more archived than there are lines", earlier, 5, ""},
      // A new result that reads exactly as an archived one is history of its own.
      {"a new line like an archived one", earlier + "1,a@b,t,Success\r\n", 2, "1,a@b,t,Success\r\n"},
      {"archived lines deleted since", "1,a@b,t,Success\r\n", 0, "1,a@b,t,Success\r\n"},
      {"a last line without its line end", earlier + "0,e@f,t,Failed", 2, "0,e@f,t,Failed\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    WriteTestFile(status, c.m_Status);
    WriteTestFile(archive, "0,old@x,t,Failed\r\n");
    ASSERT_TRUE(CSentItemsFile::AppendToArchive(status, archive, c.m_Archived));
    EXPECT_EQ(ReadTestFile(archive), "0,old@x,t,Failed\r\n" + c.m_Added);
    EXPECT_EQ(ReadTestFile(status), c.m_Status);
  }
  // A missing status file makes the archiving fail.
  EXPECT_FALSE(CSentItemsFile::AppendToArchive(m_Home.Path("none"), archive, 0));
}

TEST_F(SentItemsFileTest, NothingIsWrittenThroughASymbolicLink)
{
  const std::string other = m_Home.Path("other.txt");
  WriteTestFile(other, "someone else's file\n");
  const std::string status = m_Home.Path("News-SendItemStatus.txt");
  ASSERT_EQ(symlink(other.c_str(), status.c_str()), 0);
  std::string reason;
  CKeptFile file;
  // Append will not follow a link, so the other file stays as it was and the reason names the
  // link.
  EXPECT_FALSE(CSentItemsFile::Append(file, status, {false, "a@b", "t", "550 server text"}, reason));
  EXPECT_EQ(reason, "Is a symbolic link");

  const std::string realStatus = m_Home.Path("real.txt");
  WriteTestFile(realStatus, "1,a@b,t,Success\r\n");
  const std::string archive = m_Home.Path("News-SendItemStatus-Archive.txt");
  ASSERT_EQ(symlink(other.c_str(), archive.c_str()), 0);
  // The archive path is a link too; the archiving fails and the link's target keeps its bytes.
  EXPECT_FALSE(CSentItemsFile::AppendToArchive(realStatus, archive, 0));
  EXPECT_EQ(ReadTestFile(other), "someone else's file\n");
}

TEST_F(SentItemsFileTest, AResultLineIsWrittenWholeOrNotAtAll)
{
  const std::string path = m_Home.Path("News-SendItemStatus.txt");
  const std::string first = "1,p1@example.com,t,Success\r\n";
  WriteTestFile(path, first);
  // The disk fills up in the middle of the next line: a file size limit stands for it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, so Append can see it.
    signal(SIGXFSZ, SIG_IGN);
    // The limit leaves 10 bytes past the first line, fewer than the new line needs, so the write
    // stops partway.
    const rlim_t limit = first.size() + 10;
    const rlimit size{limit, limit};
    std::string reason;
    CKeptFile file;
    const bool appended = setrlimit(RLIMIT_FSIZE, &size) == 0 &&
                          CSentItemsFile::Append(file, path, {true, "p2@example.com", "t", "Success"}, reason);
    // The exit code is turned round: 0 means that Append failed and gave a reason, as the test
    // expects.
    _exit(appended || reason.empty() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut write was not reported";
  // No part of the cut line is left in the file.
  EXPECT_EQ(ReadTestFile(path), first);

  // Once there is room again the next line stands on its own, also after a line that
  // an older version left cut.
  ASSERT_TRUE(Append(path, {true, "p3@example.com", "t", "Success"}));
  EXPECT_EQ(ReadTestFile(path), first + "1,p3@example.com,t,Success\r\n");
  // A last line without its line end is put on the file directly, so Append must first end it with
  // CRLF before writing its own line.
  WriteTestFile(path, first + "1,p2@example.com,");
  ASSERT_TRUE(Append(path, {true, "p3@example.com", "t", "Success"}));
  EXPECT_EQ(ReadTestFile(path), first + "1,p2@example.com,\r\n1,p3@example.com,t,Success\r\n");
}

TEST_F(SentItemsFileTest, OnlyRegularFilesAreReadOrWritten)
{
  // A named pipe, a link to /dev/full, the home folder itself and a path in a folder that does not
  // exist each make Append fail with its own reason.
  const std::string pipe = m_Home.Path("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string full = m_Home.Path("full.txt");
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
  const struct
  {
    std::string m_Path;
    const char* m_Reason;
  } cases[] = {{pipe, "Not a regular file"}, {full, "Is a symbolic link"}, {m_Home.Root(), "Is a directory"},
               {m_Home.Path("gone/s.txt"), "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Path);
    std::string reason;
    CKeptFile file;
    EXPECT_FALSE(CSentItemsFile::Append(file, c.m_Path, {true, "a@b", "t", "Success"}, reason));
    EXPECT_EQ(reason, c.m_Reason);
    std::vector<CSentItem> items;
    // Read and AppendToArchive refuse the same paths, only their results are checked.
    EXPECT_FALSE(CSentItemsFile::Read(c.m_Path, items));
    EXPECT_FALSE(CSentItemsFile::AppendToArchive(c.m_Path, m_Home.Path("archive.txt"), 0));
  }
}

}  // namespace
