/*
 * Tests the tab, comma and Eudora text lists as CMailingList opens them from a file in the test's
 * home. The tests cover field names and records, line ends, encodings, the limits of 300 fields
 * and 200000 records, refused or damaged files, and the check that stops reads once the file has
 * changed. The fixture's Open resets the failure record before each open, OpenText writes the
 * bytes first, and Read wraps ReadRecord so that each test compares one ReadResult.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lists/CListReads.h"
#include "lists/CMailingList.h"
#include "lists/CTextList.h"
#include "support/CRecordingMessageBox.h"
#include "support/ListFixtures.h"
#include "support/TestHome.h"

namespace {

// The text lists (tab, comma, Eudora), opened as a project opens them.
class TextListTest : public HomeTest
{
protected:
  bool Open(int kind, const std::string& path)
  {
    CListSource source;
    source.m_DBFileType = kind;
    source.m_DBFile = path;
    // Cleared so that a failure left from an earlier open in the same test is not taken for this
    // one.
    m_Failure = {};
    return m_List.Open(source, m_Box, m_Failure);
  }

  // A list written by the test, opened as the given kind.
  bool OpenText(int kind, const std::string& bytes, const std::string& name = "list.txt")
  {
    // Writing under the same name replaces the previous list's file, so each OpenText starts from
    // these bytes alone.
    WriteTestFile(m_Home.Path(name), bytes);
    return Open(kind, m_Home.Path(name));
  }

  ReadResult Read(int record)
  {
    ReadResult r;
    r.m_bRead = m_List.ReadRecord(record, r.m_Values, r.m_Count);
    return r;
  }

  const Values& FieldNames() const { return m_List.GetFieldNames(); }
  int FieldCount() const { return static_cast<int>(m_List.GetFieldNames().size()); }

  CRecordingMessageBox m_Box;
  CListOpenFailure m_Failure;
  CMailingList m_List;
};

// On Linux, ru_maxrss is the peak resident size in KiB. The peak never goes down, so a later
// difference shows only growth beyond the earlier peak.
long PeakResidentKiB()
{
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(TextListTest, ReadsTheTabFixtureWrittenInWindows1252)
{
  ASSERT_TRUE(Open(LSK_TAB_TEXT, ListFixture("text/contacts-tab-cp1252-crlf.txt")));
  EXPECT_EQ(FieldNames(), (Values{"FirstName", "LastName", "Email", "Company", "Notes"}));
  ASSERT_EQ(m_List.GetRecordCount(), 7);

  // Record 3 is a short line with 3 values, and record 6 is an empty line, which reads as one
  // empty value.
  const struct
  {
    int m_Record;
    int m_Count;
    Values m_Values;
  } expected[] = {
      {0, 5, {"Anna", "M\u00fcller", "anna.mueller@example.com", "M\u00fcller GmbH", "Key account"}},
      {1,
       5,
       {"Jos\u00e9", "Garc\u00eda", "jose.garcia@example.org", "Garc\u00eda & Hijos, S.A.", "Said \"hola\" twice"}},
      {2, 5, {"Siobh\u00e1n", "O'Brien", "siobhan.obrien@example.net", "", ""}},
      {3, 3, {"Fran\u00e7ois", "Lef\u00e8vre", "f.lefevre@example.com"}},
      {4, 5, {"Zo\u00eb", "Smith-Jones", "zoe.smith-jones@example.net", "Smith-Jones Ltd", "Paid \u20ac12 by card"}},
      {5, 5, {"Wei", "Chen", "wei.chen@example.org", "Chen Trading Co.", "Size 5\" screws"}},
      {6, 1, {""}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.m_Record);
    const ReadResult r = Read(e.m_Record);
    EXPECT_TRUE(r.m_bRead);
    EXPECT_EQ(r.m_Count, e.m_Count);
    EXPECT_EQ(r.m_Values, e.m_Values);
  }
  // A successful open shows no message.
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(TextListTest, ReadsTheCommaFixtureWithAByteOrderMark)
{
  ASSERT_TRUE(Open(LSK_COMMA_TEXT, ListFixture("text/contacts-comma-utf8bom-crlf.csv")));
  EXPECT_EQ(FieldNames(), (Values{"FirstName", "LastName", "Email", "Company, Inc.", "City"}));
  ASSERT_EQ(m_List.GetRecordCount(), 6);
  EXPECT_EQ(Read(0).m_Values,
            (Values{"Anna", "M\u00fcller", "anna.mueller@example.com", "M\u00fcller GmbH", "M\u00fcnchen"}));
  EXPECT_EQ(Read(2).m_Values[3], "O'Brien \"Quality\" Pubs");
  EXPECT_EQ(Read(3).m_Values[3], "");
  const ReadResult shortRecord = Read(4);
  // A short record keeps its own count instead of being padded to the five field names.
  EXPECT_EQ(shortRecord.m_Count, 3);
  EXPECT_EQ(shortRecord.m_Values, (Values{"Zo\u00eb", "Smith-Jones", "zoe.smith-jones@example.net"}));
  EXPECT_EQ(Read(5).m_Values, (Values{"Chen, Wei", "", "wei.chen@example.org", "Chen Trading Co.", "Singapore"}));
}

TEST_F(TextListTest, ReadsTheEudoraFixture)
{
  ASSERT_TRUE(Open(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")));
  EXPECT_EQ(FieldNames(), (Values{"Alias", "EMAIL"}));
  // The team alias keeps only its first address, and wei keeps the extra blank before its address,
  // following the splitter rules.
  const Values expected[] = {
      {"anna", "anna.mueller@example.com"},
      {"Jose Garcia", "jose.garcia@example.org"},
      {"team", "anna.mueller@example.com"},
      {"siobhan", "Siobhan O'Brien <siobhan.obrien@example.net>"},
      {"wei", " wei.chen@example.org"},
      {"zoe", "zoe.smith-jones@example.net"},
  };
  ASSERT_EQ(m_List.GetRecordCount(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Read(i).m_Values, expected[i]) << i;
}

TEST_F(TextListTest, LineEndsAndLineLengthsDoNotChangeTheRecords)
{
  const std::string longValue(100000, 'x');
  // Each form has a 100000-byte value and an empty line between the records, and some end with a
  // line end while others do not; none of this changes the three records.
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
  } forms[] = {
      {"LF", "A\tB\n1\t" + longValue + "\n\n3\t4"},
      {"CR LF", "A\tB\r\n1\t" + longValue + "\r\n\r\n3\t4\r\n"},
      {"CR", "A\tB\r1\t" + longValue + "\r\r3\t4\r"},
      {"mixed", "A\tB\r1\t" + longValue + "\n\r\n3\t4"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.m_Name);
    ASSERT_TRUE(OpenText(LSK_TAB_TEXT, f.m_Bytes));
    EXPECT_EQ(FieldNames(), (Values{"A", "B"}));
    ASSERT_EQ(m_List.GetRecordCount(), 3);
    EXPECT_EQ(Read(0).m_Values, (Values{"1", longValue}));
    // The empty line is a record holding one empty value.
    EXPECT_EQ(Read(1).m_Values, (Values{""}));
    EXPECT_EQ(Read(2).m_Values, (Values{"3", "4"}));
  }

  // A CR LF pair split between two reads of the indexer (its first megabyte) is
  // one line end.
  const std::string filler((1 << 20) - 3, 'x');
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, "N\r\n" + filler + "\r\ny\r\n"));
  ASSERT_EQ(m_List.GetRecordCount(), 2);
  EXPECT_EQ(Read(1).m_Values, (Values{"y"}));

  // Lone CRs end lines too, and the note line, which does not start with alias, gives no record.
  ASSERT_TRUE(OpenText(LSK_EUDORA, "alias a a@example.com\rnote a x\ralias b b@example.com"));
  ASSERT_EQ(m_List.GetRecordCount(), 2);
  EXPECT_EQ(Read(0).m_Values, (Values{"a", "a@example.com"}));
  EXPECT_EQ(Read(1).m_Values, (Values{"b", "b@example.com"}));
}

TEST_F(TextListTest, RecordsReadInAnyOrderGiveTheirOwnValues)
{
  // Lines of many lengths, so that records lie across the reader's window edges.
  constexpr int RECORDS = 3000;
  std::string list = "Id,Text\n";
  const auto text = [](int record) {
    // Lengths run from 0 to 672 bytes in steps of 7 (record % 97 times 7), and the letter cycles
    // with record % 26, so neighbouring records differ.
    return std::string(static_cast<std::size_t>(record % 97) * 7, static_cast<char>('a' + record % 26));
  };
  for (int i = 0; i < RECORDS; ++i)
    list += std::to_string(i) + "," + text(i) + "\r\n";
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, list));
  ASSERT_EQ(m_List.GetRecordCount(), RECORDS);
  std::vector<int> order;
  for (int i = 0; i < RECORDS; ++i)
    order.push_back(i);
  for (int i = RECORDS - 1; i >= 0; --i)
    order.push_back(i);
  // 7919 and 3000 share no factor, so i * 7919 % 3000 visits every record once, in a scattered
  // order.
  for (int i = 0; i < RECORDS; ++i)
    order.push_back(i * 7919 % RECORDS);
  for (const int record : order) {
    const ReadResult r = Read(record);
    ASSERT_TRUE(r.m_bRead) << record;
    ASSERT_EQ(r.m_Values, (Values{std::to_string(record), text(record)})) << record;
  }
}

TEST_F(TextListTest, EmptyAndHeaderOnlyFiles)
{
  // An empty file opens as a list with no fields and no records.
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, ""));
  EXPECT_EQ(FieldCount(), 0);
  EXPECT_EQ(m_List.GetRecordCount(), 0);
  // A UTF-8 byte order mark alone also gives no field names.
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, "\xEF\xBB\xBF"));
  EXPECT_EQ(FieldCount(), 0);
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, "Name,Email\r\n"));
  EXPECT_EQ(FieldNames(), (Values{"Name", "Email"}));
  EXPECT_EQ(m_List.GetRecordCount(), 0);
  // With no records, reading record 0 fails.
  EXPECT_FALSE(Read(0).m_bRead);
  // A header without a final line end still gives the field names.
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, "Name,Email"));
  EXPECT_EQ(FieldNames(), (Values{"Name", "Email"}));
  EXPECT_EQ(m_List.GetRecordCount(), 0);
}

TEST_F(TextListTest, TextThatIsNotUtf8IsWindows1252)
{
  // "é" as UTF-8 across the indexer's first megabyte keeps the file UTF-8.
  std::string utf8 = "Name\n" + std::string((1 << 20) - 6, 'a') + "\xC3\xA9\n";
  // "Name\n" is 5 bytes and the run of a is (1 << 20) - 6 bytes, so the two bytes of é lie at
  // offsets 1048575 and 1048576, one on each side of the first megabyte.
  ASSERT_TRUE(OpenText(LSK_TAB_TEXT, utf8));
  // substr skips the run of a and leaves the é alone.
  EXPECT_EQ(Read(0).m_Values[0].substr((1 << 20) - 6), "\u00e9");

  ASSERT_TRUE(OpenText(LSK_TAB_TEXT, "N\xE4me\n\x80 5\n"));
  EXPECT_EQ(FieldNames(), (Values{"N\u00e4me"}));
  // Read as Windows-1252, byte 0xE4 is ä and byte 0x80 is the euro sign.
  EXPECT_EQ(Read(0).m_Values, (Values{"\u20ac 5"}));

  // One bad byte at the very end makes the whole file Windows-1252.
  ASSERT_TRUE(OpenText(LSK_TAB_TEXT, "N\xC3\xA4me\nx\xC3"));
  // C3 A4, which is ä in UTF-8, reads as Ã¤ once the file counts as Windows-1252.
  EXPECT_EQ(FieldNames(), (Values{"N\u00c3\u00a4me"}));
}

TEST_F(TextListTest, TheEncodingOfALongListIsDecidedFromWholeCharacters)
{
  // Indexing stops at the 200000th record, in the middle of what it read last; a
  // character cut there is not a fault of the file.
  std::string list = "NN\n";
  // Each record is four é, 8 bytes, plus a line end, and 240000 of them run past the 200000-record
  // limit.
  for (int i = 0; i < 240000; ++i)
    list += "\u00e9\u00e9\u00e9\u00e9\n";
  ASSERT_TRUE(OpenText(LSK_TAB_TEXT, list));
  ASSERT_EQ(m_List.GetRecordCount(), 200000);
  EXPECT_EQ(Read(0).m_Values, (Values{"\u00e9\u00e9\u00e9\u00e9"}));
  // Record 199999, the last one indexed, still decodes as UTF-8.
  EXPECT_EQ(Read(199999).m_Values, (Values{"\u00e9\u00e9\u00e9\u00e9"}));
}

TEST_F(TextListTest, AHugeFirstLineIsRefusedWithoutBeingHeldInMemory)
{
  // 256 MiB without a line end (a sparse file, cheap to make).
  const std::string path = m_Home.Path("huge.csv");
  WriteTestFile(path, "Name,");
  ASSERT_EQ(truncate(path.c_str(), 256L << 20), 0);
  // Taken after the file is made, so that only the open and the header read are measured.
  const long before = PeakResidentKiB();
  EXPECT_FALSE(Open(LSK_COMMA_TEXT, path));
  // The new-project wizard reads the field names alone.
  CTextList header;
  Values names;
  std::string headerError;
  EXPECT_FALSE(header.IndexDelimited(path, ',', names, headerError));
  // 64L << 10 KiB is 64 MiB, a quarter of the file's size.
  EXPECT_LT(PeakResidentKiB() - before, 64L << 10);
  // The reason is for the caller to show.
  EXPECT_TRUE(m_Box.m_Texts.empty());
  EXPECT_TRUE(m_Failure.m_bForgetProject);
  EXPECT_NE(m_Failure.m_Text.find(path), std::string::npos);
  EXPECT_NE(m_Failure.m_Text.find("first line"), std::string::npos) << m_Failure.m_Text;
  // The wizard's header read and the full open give the same text.
  EXPECT_EQ(headerError, m_Failure.m_Text);
}

TEST_F(TextListTest, ALineEndsAtANulByte)
{
  // The length 29 keeps the whole literal, which would otherwise end at its NUL. The rest of Ann's
  // line after the NUL is dropped rather than read as a record.
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, std::string("Name,Email\nAnn,a\0b,c\nBob,bob\n", 29)));
  ASSERT_EQ(m_List.GetRecordCount(), 2);
  EXPECT_EQ(Read(0).m_Values, (Values{"Ann", "a"}));
  EXPECT_EQ(Read(1).m_Values, (Values{"Bob", "bob"}));
}

TEST_F(TextListTest, BinaryGarbageIsReadWithoutHarm)
{
  std::string garbage;
  // 70000 bytes in a fixed scattered pattern, so every run sees the same garbage.
  for (int i = 0; i < 70000; ++i)
    garbage += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  for (const int kind : {LSK_TAB_TEXT, LSK_COMMA_TEXT, LSK_EUDORA}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(OpenText(kind, garbage));
    for (int i = 0; i < m_List.GetRecordCount(); ++i) {
      const ReadResult r = Read(i);
      EXPECT_TRUE(r.m_bRead);
      // Whatever the bytes, a record has at most 300 values, and its vector matches its count.
      EXPECT_LE(r.m_Count, 300);
      EXPECT_EQ(r.m_Values.size(), static_cast<std::size_t>(r.m_Count));
    }
  }
}

TEST_F(TextListTest, AtMost300FieldsAnd200000Records)
{
  std::string header300;
  for (int i = 0; i < 300; ++i)
    header300 += (i ? "," : "") + std::string("f") + std::to_string(i);
  std::string record301;
  for (int i = 0; i < 301; ++i)
    record301 += (i ? "," : "") + std::to_string(i);
  // The record's 301st value, 300, is dropped, so the last value kept is 299.
  ASSERT_TRUE(OpenText(LSK_COMMA_TEXT, header300 + "\n" + record301 + "\n"));
  EXPECT_EQ(FieldCount(), 300);
  const ReadResult r = Read(0);
  EXPECT_EQ(r.m_Count, 300);
  EXPECT_EQ(r.m_Values.back(), "299");

  // A list with more field names than the tables hold is refused, and the
  // current list stays.
  EXPECT_FALSE(OpenText(LSK_COMMA_TEXT, header300 + ",f300\n1\n", "wide.csv"));
  EXPECT_NE(m_Failure.m_Text.find("more than 300 fields"), std::string::npos);
  EXPECT_TRUE(m_Failure.m_bForgetProject);
  // The refused list was written under another name, leaving list.txt untouched, so the earlier
  // list still has its 300 fields and reads as before.
  EXPECT_EQ(FieldCount(), 300);
  EXPECT_EQ(Read(0).m_Count, 300);

  std::string many = "Name\n";
  // 200001 lines of x give one record more than the limit.
  for (int i = 0; i < 200001; ++i)
    many += "x\n";
  ASSERT_TRUE(OpenText(LSK_TAB_TEXT, many));
  EXPECT_EQ(m_List.GetRecordCount(), 200000);
  EXPECT_TRUE(Read(199999).m_bRead);
  // Record 200000, the 200001st, lies beyond the limit.
  EXPECT_FALSE(Read(200000).m_bRead);
}

// A list is read up to the limit; one that goes on beyond it tells the caller, so
// that the user learns that some records are not used.
TEST_F(TextListTest, AListThatGoesOnBeyondTheLimitSaysSo)
{
  std::string lines;
  std::string aliases;
  // Both lists hold exactly 200000 records: one x line or one alias line each.
  for (int i = 0; i < 200000; ++i) {
    lines += "x\n";
    aliases += "alias a" + std::to_string(i) + " a@example.com\r\n";
  }
  // Lines past the limit that give no record, such as a note, aliaS with a capital S or an
  // unfinished alia, do not count as going on. An empty line or an unterminated last line does
  // count.
  const struct
  {
    const char* m_Name;
    int m_Kind;
    std::string m_Bytes;
    bool m_bCut;
  } cases[] = {
      {"exactly at the limit", LSK_TAB_TEXT, "Name\n" + lines, false},
      {"an empty line beyond it", LSK_TAB_TEXT, "Name\n" + lines + "\n", true},
      {"a last line without its line end", LSK_COMMA_TEXT, "Name\n" + lines + "y", true},
      {"only notes beyond the last alias", LSK_EUDORA, aliases + "note alias\r\naliaS x\r\nalia", false},
      {"an alias beyond the limit", LSK_EUDORA, aliases + "note\ralias b b@example.com", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    ASSERT_TRUE(OpenText(c.m_Kind, c.m_Bytes));
    EXPECT_EQ(m_List.GetRecordCount(), 200000);
    EXPECT_EQ(m_List.IsCutAtLimit(), c.m_bCut);
  }
}

// Once its file is no longer what was loaded, the list reads no record: its records
// are no longer the ones the user saw and selected, and a run must not mail one
// person's message to another.
TEST_F(TextListTest, AListWhoseFileChangesAfterLoadingReadsNoMore)
{
  const std::string path = m_Home.Path("list.csv");
  const std::string bytes = "Name,Email\nAnn,ann@example.com\nBob,bob@example.com\n";
  const struct
  {
    const char* m_Name;
    int m_Kind;
    std::function<void()> m_Change;
  } cases[] = {
      {"rows swapped in place, to the same size", LSK_COMMA_TEXT,
       [&] {
         const int fd = open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         // "Name,Email\n" is 11 bytes, so the 40 bytes of the two 20-byte rows are rewritten in
         // swapped order and the file keeps its size.
         ASSERT_EQ(pwrite(fd, "Bob,bob@example.com\nAnn,ann@example.com\n", 40, 11), 40);
         close(fd);
       }},
      {"cut short", LSK_COMMA_TEXT, [&] { ASSERT_EQ(truncate(path.c_str(), 40), 0); }},
      {"replaced by another file", LSK_COMMA_TEXT,
       [&] {
         // The same bytes go into a new file that rename puts in place, so the content alone still
         // matches.
         WriteTestFile(path + ".new", bytes);
         ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
       }},
      {"removed", LSK_EUDORA, [&] { std::filesystem::remove(path); }},
      {"only touched", LSK_COMMA_TEXT, [&] { ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Each case starts from a fresh two-record file of its own kind.
    WriteTestFile(path, c.m_Kind == LSK_EUDORA ? "alias a a@example.com\nalias b b@example.com\n" : bytes);
    // Dated back, so that a change made within the same clock tick still shows.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    ASSERT_TRUE(Open(c.m_Kind, path));
    // Record 1 is read before the change, to show that the list worked.
    EXPECT_TRUE(Read(1).m_bRead);
    c.m_Change();
    for (const int record : {0, 1}) {
      const ReadResult r = Read(record);
      EXPECT_FALSE(r.m_bRead) << record;
      // A refused read also reports no values.
      EXPECT_EQ(r.m_Count, 0);
      EXPECT_EQ(m_List.GetReadError(), "The mailing list file has changed since it was loaded: " + path +
                                           ". Open the project again to send to the list as it is now.");
    }
  }

  // Loaded again, the list is what the file holds now.
  WriteTestFile(path, "Name,Email\nBea,bea@example.com\n");
  // Opening again takes the file as it is now and clears the read error.
  ASSERT_TRUE(Open(LSK_COMMA_TEXT, path));
  EXPECT_EQ(Read(0).m_Values, (Values{"Bea", "bea@example.com"}));
  EXPECT_EQ(m_List.GetReadError(), "");
}

// A batch of reads (one message of a run, one bulk read of a window) looks at the
// file once, at its start; reads outside a batch look every time.
TEST_F(TextListTest, ABatchOfReadsLooksAtTheFileOnceAtItsStart)
{
  const std::string path = m_Home.Path("list.csv");
  WriteTestFile(path, "Name,Email\nAnn,ann@example.com\nBob,bob@example.com\n");
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  ASSERT_TRUE(Open(LSK_COMMA_TEXT, path));
  {
    // CListReads looks at the file when it is constructed, and until it goes out of scope, reads
    // rely on that one look.
    const CListReads reads(m_List);
    EXPECT_TRUE(reads.IsUnchanged());
    EXPECT_TRUE(Read(0).m_bRead);
    // Touching the file in the middle of the batch does not stop the batch's next read.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(Read(1).m_Values, (Values{"Bob", "bob@example.com"})) << "taken as it was at the batch's start";
  }
  // Outside the batch, the read looks at the file again and sees the new time.
  EXPECT_FALSE(Read(1).m_bRead);
  const std::string changed = "The mailing list file has changed since it was loaded: " + path +
                              ". Open the project again to send to the list as it is now.";
  EXPECT_EQ(m_List.GetReadError(), changed);
  {
    const CListReads reads(m_List);
    // A new batch sees the change at its start, and its reads are refused.
    EXPECT_FALSE(reads.IsUnchanged());
    EXPECT_EQ(m_List.GetReadError(), changed);
    EXPECT_FALSE(Read(0).m_bRead);
  }
}

}  // namespace
