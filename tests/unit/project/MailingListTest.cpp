#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/ListStructureCheck.h"
#include "project/RecordStatus.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

using Values = std::vector<std::string>;

struct ReadResult
{
  bool m_bRead = false;
  int m_Count = 0;
  Values m_Values;
};

class MailingListTest : public HomeTest
{
protected:
  bool Load(int kind, const std::string& path)
  {
    m_Doc.m_DBFileType = kind;
    m_Doc.m_DBFile = path;
    return m_Doc.LoadMailingList();
  }

  // A list written by the test, loaded as the given kind.
  bool LoadText(int kind, const std::string& bytes, const std::string& name = "list.txt")
  {
    WriteTestFile(m_Home.Path(name), bytes);
    return Load(kind, m_Home.Path(name));
  }

  ReadResult Read(int record)
  {
    ReadResult r;
    int selected = 0;
    int result = 0;
    r.m_bRead = m_Doc.ReadRecord(record, selected, result, r.m_Values, r.m_Count);
    return r;
  }

  Values FieldNames() const
  {
    return Values(m_Doc.m_FieldNames.begin(), m_Doc.m_FieldNames.begin() + m_Doc.m_FieldCount);
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
};

const std::string FIXTURES = RQ_TEST_FIXTURES "/lists";

long PeakResidentKiB()
{
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(MailingListTest, ReadsTheTabFixtureWrittenInWindows1252)
{
  ASSERT_TRUE(Load(LSK_TAB_TEXT, FIXTURES + "/text/contacts-tab-cp1252-crlf.txt"));
  EXPECT_EQ(FieldNames(), (Values{"FirstName", "LastName", "Email", "Company", "Notes"}));
  ASSERT_EQ(m_Doc.m_RecordCount, 7);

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
      {3, 3, {"Fran\u00e7ois", "Lef\u00e8vre", "f.lefevre@example.com", "", ""}},
      {4, 5, {"Zo\u00eb", "Smith-Jones", "zoe.smith-jones@example.net", "Smith-Jones Ltd", "Paid \u20ac12 by card"}},
      {5, 5, {"Wei", "Chen", "wei.chen@example.org", "Chen Trading Co.", "Size 5\" screws"}},
      {6, 1, {"", "", "", "", ""}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.m_Record);
    const ReadResult r = Read(e.m_Record);
    EXPECT_TRUE(r.m_bRead);
    EXPECT_EQ(r.m_Count, e.m_Count);
    EXPECT_EQ(r.m_Values, e.m_Values);
  }
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(MailingListTest, ReadsTheCommaFixtureWithAByteOrderMark)
{
  ASSERT_TRUE(Load(LSK_COMMA_TEXT, FIXTURES + "/text/contacts-comma-utf8bom-crlf.csv"));
  EXPECT_EQ(FieldNames(), (Values{"FirstName", "LastName", "Email", "Company, Inc.", "City"}));
  ASSERT_EQ(m_Doc.m_RecordCount, 6);
  EXPECT_EQ(Read(0).m_Values,
            (Values{"Anna", "M\u00fcller", "anna.mueller@example.com", "M\u00fcller GmbH", "M\u00fcnchen"}));
  EXPECT_EQ(Read(2).m_Values[3], "O'Brien \"Quality\" Pubs");
  EXPECT_EQ(Read(3).m_Values[3], "");
  const ReadResult shortRecord = Read(4);
  EXPECT_EQ(shortRecord.m_Count, 3);
  EXPECT_EQ(shortRecord.m_Values, (Values{"Zo\u00eb", "Smith-Jones", "zoe.smith-jones@example.net", "", ""}));
  EXPECT_EQ(Read(5).m_Values, (Values{"Chen, Wei", "", "wei.chen@example.org", "Chen Trading Co.", "Singapore"}));
}

TEST_F(MailingListTest, ReadsTheEudoraFixture)
{
  ASSERT_TRUE(Load(LSK_EUDORA, FIXTURES + "/eudora/eudora-nndbase-crlf.txt"));
  EXPECT_EQ(FieldNames(), (Values{"Alias", "EMAIL"}));
  const Values expected[] = {
      {"anna", "anna.mueller@example.com"},
      {"Jose Garcia", "jose.garcia@example.org"},
      {"team", "anna.mueller@example.com"},
      {"siobhan", "Siobhan O'Brien <siobhan.obrien@example.net>"},
      {"wei", " wei.chen@example.org"},
      {"zoe", "zoe.smith-jones@example.net"},
  };
  ASSERT_EQ(m_Doc.m_RecordCount, 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Read(i).m_Values, expected[i]) << i;
}

TEST_F(MailingListTest, AShortRecordNeverShowsThePreviousRecordsValues)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name,Email,City\nAnn,ann@example.com,Rome\nBob\n"));
  Values values;
  int selected = 0;
  int result = 0;
  int count = 0;
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(values, (Values{"Bob", "", ""}));
}

TEST_F(MailingListTest, LineEndsAndLineLengthsDoNotChangeTheRecords)
{
  const std::string longValue(100000, 'x');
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
    ASSERT_TRUE(LoadText(LSK_TAB_TEXT, f.m_Bytes));
    EXPECT_EQ(FieldNames(), (Values{"A", "B"}));
    ASSERT_EQ(m_Doc.m_RecordCount, 3);
    EXPECT_EQ(Read(0).m_Values, (Values{"1", longValue}));
    EXPECT_EQ(Read(1).m_Values, (Values{"", ""}));
    EXPECT_EQ(Read(2).m_Values, (Values{"3", "4"}));
  }

  // A CR LF pair split between two reads of the indexer (its first megabyte) is
  // one line end.
  const std::string filler((1 << 20) - 3, 'x');
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "N\r\n" + filler + "\r\ny\r\n"));
  ASSERT_EQ(m_Doc.m_RecordCount, 2);
  EXPECT_EQ(Read(1).m_Values, (Values{"y"}));

  ASSERT_TRUE(LoadText(LSK_EUDORA, "alias a a@example.com\rnote a x\ralias b b@example.com"));
  ASSERT_EQ(m_Doc.m_RecordCount, 2);
  EXPECT_EQ(Read(0).m_Values, (Values{"a", "a@example.com"}));
  EXPECT_EQ(Read(1).m_Values, (Values{"b", "b@example.com"}));
}

TEST_F(MailingListTest, RecordsReadInAnyOrderGiveTheirOwnValues)
{
  // Lines of many lengths, so that records lie across the reader's window edges.
  constexpr int RECORDS = 3000;
  std::string list = "Id,Text\n";
  const auto text = [](int record) {
    return std::string(static_cast<std::size_t>(record % 97) * 7, static_cast<char>('a' + record % 26));
  };
  for (int i = 0; i < RECORDS; ++i)
    list += std::to_string(i) + "," + text(i) + "\r\n";
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, list));
  ASSERT_EQ(m_Doc.m_RecordCount, RECORDS);
  std::vector<int> order;
  for (int i = 0; i < RECORDS; ++i)
    order.push_back(i);
  for (int i = RECORDS - 1; i >= 0; --i)
    order.push_back(i);
  for (int i = 0; i < RECORDS; ++i)
    order.push_back(i * 7919 % RECORDS);
  for (const int record : order) {
    const ReadResult r = Read(record);
    ASSERT_TRUE(r.m_bRead) << record;
    ASSERT_EQ(r.m_Values, (Values{std::to_string(record), text(record)})) << record;
  }
}

TEST_F(MailingListTest, EmptyAndHeaderOnlyFiles)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, ""));
  EXPECT_EQ(m_Doc.m_FieldCount, 0);
  EXPECT_EQ(m_Doc.m_RecordCount, 0);
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "\xEF\xBB\xBF"));
  EXPECT_EQ(m_Doc.m_FieldCount, 0);
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name,Email\r\n"));
  EXPECT_EQ(FieldNames(), (Values{"Name", "Email"}));
  EXPECT_EQ(m_Doc.m_RecordCount, 0);
  EXPECT_FALSE(Read(0).m_bRead);
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name,Email"));
  EXPECT_EQ(FieldNames(), (Values{"Name", "Email"}));
  EXPECT_EQ(m_Doc.m_RecordCount, 0);
}

TEST_F(MailingListTest, TextThatIsNotUtf8IsWindows1252)
{
  // "é" as UTF-8 across the indexer's first megabyte keeps the file UTF-8.
  std::string utf8 = "Name\n" + std::string((1 << 20) - 6, 'a') + "\xC3\xA9\n";
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, utf8));
  EXPECT_EQ(Read(0).m_Values[0].substr((1 << 20) - 6), "\u00e9");

  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, "N\xE4me\n\x80 5\n"));
  EXPECT_EQ(FieldNames(), (Values{"N\u00e4me"}));
  EXPECT_EQ(Read(0).m_Values, (Values{"\u20ac 5"}));

  // One bad byte at the very end makes the whole file Windows-1252.
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, "N\xC3\xA4me\nx\xC3"));
  EXPECT_EQ(FieldNames(), (Values{"N\u00c3\u00a4me"}));
}

TEST_F(MailingListTest, TheEncodingOfALongListIsDecidedFromWholeCharacters)
{
  // Indexing stops at the 200000th record, in the middle of what it read last; a
  // character cut there is not a fault of the file.
  std::string list = "NN\n";
  for (int i = 0; i < 240000; ++i)
    list += "\u00e9\u00e9\u00e9\u00e9\n";
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, list));
  ASSERT_EQ(m_Doc.m_RecordCount, 200000);
  EXPECT_EQ(Read(0).m_Values, (Values{"\u00e9\u00e9\u00e9\u00e9"}));
  EXPECT_EQ(Read(199999).m_Values, (Values{"\u00e9\u00e9\u00e9\u00e9"}));
}

TEST_F(MailingListTest, AHugeFirstLineIsRefusedWithoutBeingHeldInMemory)
{
  // 256 MiB without a line end (a sparse file, cheap to make).
  const std::string path = m_Home.Path("huge.csv");
  WriteTestFile(path, "Name,");
  ASSERT_EQ(truncate(path.c_str(), 256L << 20), 0);
  const long before = PeakResidentKiB();
  EXPECT_FALSE(Load(LSK_COMMA_TEXT, path));
  EXPECT_FALSE(m_Doc.ReadCommaHeader(path));
  EXPECT_LT(PeakResidentKiB() - before, 64L << 10);
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find(path), std::string::npos);
  EXPECT_NE(m_Box.m_Texts[0].find("first line"), std::string::npos) << m_Box.m_Texts[0];
}

TEST_F(MailingListTest, ALineEndsAtANulByte)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, std::string("Name,Email\nAnn,a\0b,c\nBob,bob\n", 29)));
  ASSERT_EQ(m_Doc.m_RecordCount, 2);
  EXPECT_EQ(Read(0).m_Values, (Values{"Ann", "a"}));
  EXPECT_EQ(Read(1).m_Values, (Values{"Bob", "bob"}));
}

TEST_F(MailingListTest, BinaryGarbageIsReadWithoutHarm)
{
  std::string garbage;
  for (int i = 0; i < 70000; ++i)
    garbage += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  for (const int kind : {LSK_TAB_TEXT, LSK_COMMA_TEXT, LSK_EUDORA}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(LoadText(kind, garbage));
    for (int i = 0; i < m_Doc.m_RecordCount; ++i) {
      const ReadResult r = Read(i);
      EXPECT_TRUE(r.m_bRead);
      EXPECT_LE(r.m_Count, 300);
      EXPECT_GE(r.m_Values.size(), static_cast<std::size_t>(m_Doc.m_FieldCount));
    }
  }
}

TEST_F(MailingListTest, AtMost300FieldsAnd200000Records)
{
  std::string header300;
  for (int i = 0; i < 300; ++i)
    header300 += (i ? "," : "") + std::string("f") + std::to_string(i);
  std::string record301;
  for (int i = 0; i < 301; ++i)
    record301 += (i ? "," : "") + std::to_string(i);
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, header300 + "\n" + record301 + "\n"));
  EXPECT_EQ(m_Doc.m_FieldCount, 300);
  const ReadResult r = Read(0);
  EXPECT_EQ(r.m_Count, 300);
  EXPECT_EQ(r.m_Values.back(), "299");

  // A list with more field names than the tables hold is refused, and the
  // current list stays.
  CRecordingFrame frame;
  m_Doc.SetFrame(&frame);
  EXPECT_FALSE(LoadText(LSK_COMMA_TEXT, header300 + ",f300\n1\n", "wide.csv"));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("more than 300 fields"), std::string::npos);
  EXPECT_EQ(frame.m_ProjectFiles, (Values{""}));
  m_Doc.SetFrame(nullptr);
  EXPECT_EQ(m_Doc.m_FieldCount, 300);
  EXPECT_EQ(Read(0).m_Count, 300);

  std::string many = "Name\n";
  for (int i = 0; i < 200001; ++i)
    many += "x\n";
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, many));
  EXPECT_EQ(m_Doc.m_RecordCount, 200000);
  EXPECT_TRUE(Read(199999).m_bRead);
  EXPECT_FALSE(Read(200000).m_bRead);
}

// Once its file is no longer what was loaded, the list reads no record: its records
// are no longer the ones the user saw and selected, and a run must not mail one
// person's message to another.
TEST_F(MailingListTest, AListWhoseFileChangesAfterLoadingReadsNoMore)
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
         ASSERT_EQ(pwrite(fd, "Bob,bob@example.com\nAnn,ann@example.com\n", 40, 11), 40);
         close(fd);
       }},
      {"cut short", LSK_COMMA_TEXT, [&] { ASSERT_EQ(truncate(path.c_str(), 40), 0); }},
      {"replaced by another file", LSK_COMMA_TEXT,
       [&] {
         WriteTestFile(path + ".new", bytes);
         ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
       }},
      {"removed", LSK_EUDORA, [&] { std::filesystem::remove(path); }},
      {"only touched", LSK_COMMA_TEXT, [&] { ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    WriteTestFile(path, c.m_Kind == LSK_EUDORA ? "alias a a@example.com\nalias b b@example.com\n" : bytes);
    // Dated back, so that a change made within the same clock tick still shows.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    ASSERT_TRUE(Load(c.m_Kind, path));
    EXPECT_TRUE(Read(1).m_bRead);
    c.m_Change();
    for (const int record : {0, 1}) {
      const ReadResult r = Read(record);
      EXPECT_FALSE(r.m_bRead) << record;
      EXPECT_EQ(r.m_Count, 0);
      EXPECT_EQ(r.m_Values, (Values{"", ""}));
      EXPECT_EQ(m_Doc.GetListReadError(), "The mailing list file has changed since it was loaded: " + path +
                                              ". Open the project again to send to the list as it is now.");
    }
  }

  // Loaded again, the list is what the file holds now.
  WriteTestFile(path, "Name,Email\nBea,bea@example.com\n");
  ASSERT_TRUE(Load(LSK_COMMA_TEXT, path));
  EXPECT_EQ(Read(0).m_Values, (Values{"Bea", "bea@example.com"}));
  EXPECT_EQ(m_Doc.GetListReadError(), "");
}

TEST_F(MailingListTest, AFileThatCannotBeOpenedKeepsTheListAndSaysWhy)
{
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, "Name\nAnn\n"));
  CRecordingFrame frame;
  m_Doc.SetFrame(&frame);
  for (const std::string& path : {m_Home.Path("missing.txt"), m_Home.Root()}) {
    SCOPED_TRACE(path);
    m_Box.m_Texts.clear();
    EXPECT_FALSE(m_Doc.ChangeDBFile(path));
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    EXPECT_NE(m_Box.m_Texts[0].find(path), std::string::npos);
    EXPECT_EQ(m_Doc.m_DBFile, m_Home.Path("list.txt"));
    EXPECT_EQ(Read(0).m_Values, (Values{"Ann"}));
  }
  // The frame, which keeps the profile's current project, is told to forget it;
  // without a frame nothing writes the profile.
  EXPECT_EQ(frame.m_ProjectFiles, (Values{"", ""}));
  m_Doc.SetFrame(nullptr);
  PutRegistryString("Settings", "CurrentProjectFile", "/p/Spring.prj");
  EXPECT_FALSE(m_Doc.ChangeDBFile(m_Home.Path("missing.txt")));
  EXPECT_EQ(GetRegistryString("Settings", "CurrentProjectFile", "?"), "/p/Spring.prj");

  ASSERT_EQ(mkfifo(m_Home.Path("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(Load(LSK_COMMA_TEXT, m_Home.Path("pipe")));
}

TEST_F(MailingListTest, ChangeDBFileKeepsTheStatusBytesBySlot)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name\nAnn\nBob\n"));
  m_Doc.m_StatusBytes[1] = RS_SELECTED | 1;
  m_Doc.m_StatusBytes[0] = 0;
  CRecordingView view;
  m_Doc.AddView(view);
  WriteTestFile(m_Home.Path("other.csv"), "Name\nCid\nDan\nEve\n");
  ASSERT_TRUE(m_Doc.ChangeDBFile(m_Home.Path("other.csv")));
  EXPECT_EQ(m_Doc.m_RecordCount, 3);
  EXPECT_EQ(view.m_Calls, (Values{"LoadPages(full)"}));
  int selected = 0;
  int result = 0;
  int count = 0;
  Values values;
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  EXPECT_EQ(values, (Values{"Dan"}));
  EXPECT_EQ(selected, RS_SELECTED);
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  EXPECT_EQ(selected, 0);
}

TEST_F(MailingListTest, AFailedChangeDBKeepsTheDatabaseListUsable)
{
  m_Doc.m_DBTable = "Customers";
  m_Doc.m_DBQuery = "Select * From [Customers]";
  ASSERT_TRUE(Load(LSK_ACCESS, FIXTURES + "/mdb/psc-Northwind.mdb"));
  const Values names = FieldNames();
  const int records = m_Doc.m_RecordCount;
  const Values first = Read(0).m_Values;
  ASSERT_EQ(first[0], "ALFKI");

  // A database that is not there, and one without the table.
  for (const std::string& path : {m_Home.Path("none.mdb"), FIXTURES + "/mdb/queryTestV2000.mdb"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(m_Doc.ChangeDBFile(path));
    EXPECT_EQ(m_Doc.m_DBFile, FIXTURES + "/mdb/psc-Northwind.mdb");
    EXPECT_EQ(FieldNames(), names);
    EXPECT_EQ(m_Doc.m_RecordCount, records);
    EXPECT_EQ(Read(0).m_Values, first);
  }
  EXPECT_EQ(m_Box.m_Texts.size(), 2u);
}

TEST_F(MailingListTest, ChangeDBTakesTheFileTheUserNamesAndNoOther)
{
  // A list of the same name beside the project must not stand in for one that
  // cannot be read.
  WriteTestFile(m_Home.Path("projects/contacts.txt"), "Name\nAnn\n");
  WriteTestFile(m_Home.Path("other/list.txt"), "Name\nBob\n");
  m_Doc.SetPathName(m_Home.Path("projects/Spring.prj"));
  ASSERT_TRUE(Load(LSK_TAB_TEXT, m_Home.Path("other/list.txt")));
  EXPECT_FALSE(m_Doc.ChangeDBFile(m_Home.Path("other/contacts.txt")));
  EXPECT_EQ(m_Doc.m_DBFile, m_Home.Path("other/list.txt"));
  EXPECT_EQ(Read(0).m_Values, (Values{"Bob"}));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find(m_Home.Path("other/contacts.txt")), std::string::npos) << m_Box.m_Texts[0];
}

TEST_F(MailingListTest, ARelativeListPathIsTakenFromTheProjectsFolderOnly)
{
  WriteTestFile(m_Home.Path("projects/rel.csv"), "Name\nFrom the project folder\n");
  WriteTestFile(m_Home.Path("work/rel.csv"), "Name\nFrom the working directory\n");
  std::filesystem::create_directories(m_Home.Path("projects/folder.csv"));
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(m_Home.Path("work"));
  m_Doc.SetPathName(m_Home.Path("projects/Spring.prj"));

  const bool loaded = Load(LSK_COMMA_TEXT, "rel.csv");
  const Values values = Read(0).m_Values;
  // The reason is the one of the path looked at, not of the working directory.
  const bool folderLoaded = m_Doc.ChangeDBFile("folder.csv");
  std::filesystem::current_path(cwd);

  EXPECT_TRUE(loaded);
  EXPECT_EQ(values, (Values{"From the project folder"}));
  EXPECT_FALSE(folderLoaded);
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find(m_Home.Path("projects/folder.csv") + " (Is a directory)"), std::string::npos)
      << m_Box.m_Texts[0];
}

TEST_F(MailingListTest, RecordIndexesOutsideTheListReadNothing)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name\nAnn\n"));
  for (const int record : {-1, 1, 199999, 200000}) {
    SCOPED_TRACE(record);
    Values values{"stale", "values"};
    int selected = -1;
    int result = -1;
    int count = -1;
    EXPECT_FALSE(m_Doc.ReadRecord(record, selected, result, values, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(values, (Values{""}));
  }
  int selected = -1;
  int result = -1;
  int count = -1;
  Values values;
  m_Doc.ReadRecord(-1, selected, result, values, count);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(result, 0);
}

TEST_F(MailingListTest, TheWizardsHeaderReadersOnlyNameTheFields)
{
  auto list = std::make_unique<CFakeDatabaseList>();
  const CFakeDatabaseList& held = *list;
  m_Doc.SetMailingList(std::move(list));
  WriteTestFile(m_Home.Path("h.csv"), "\xEF\xBB\xBF\"Name, Full\",Email\nAnn,a@example.com\n");
  ASSERT_TRUE(m_Doc.ReadCommaHeader(m_Home.Path("h.csv")));
  EXPECT_EQ(FieldNames(), (Values{"Name, Full", "Email"}));
  // The document's list is not opened.
  EXPECT_TRUE(held.m_Names.empty());
  EXPECT_EQ(m_Doc.m_RecordCount, 0);
  EXPECT_FALSE(m_Doc.ReadTabHeader(m_Home.Path("none.txt")));
  EXPECT_EQ(FieldNames(), (Values{"Name, Full", "Email"}));
  EXPECT_TRUE(m_Box.m_Texts.empty());
  EXPECT_TRUE(m_Doc.SetEudoraFieldNames("ignored"));
  EXPECT_EQ(FieldNames(), (Values{"Alias", "EMAIL"}));
}

TEST_F(MailingListTest, AListNamedByAWindowsPathIsFoundBesideTheProject)
{
  WriteTestFile(m_Home.Path("projects/contacts.txt"), "Name\nAnn\n");
  m_Doc.SetPathName(m_Home.Path("projects/Spring.prj"));
  ASSERT_TRUE(Load(LSK_TAB_TEXT, "C:\\Lists\\contacts.txt"));
  EXPECT_EQ(m_Doc.m_DBFile, m_Home.Path("projects/contacts.txt"));
  EXPECT_EQ(m_Doc.GetListSourceName(), m_Home.Path("projects/contacts.txt"));
  m_Doc.m_DBFileType = LSK_OUTLOOK;
  m_Doc.m_DBTable = "Contacts";
  EXPECT_EQ(m_Doc.GetListSourceName(), "Contacts");
}

TEST_F(MailingListTest, TheListSourceNameNamesWhereTheRecordsComeFrom)
{
  const struct
  {
    int m_Kind;
    std::string m_Connect;
    std::string m_Name;
  } cases[] = {
      {LSK_COMMA_TEXT, "", "/lists/old.csv"},
      {LSK_OUTLOOK, "Outlook 9.0;MAPILEVEL=Personal Folders|;TABLETYPE=0;", "Contacts"},
      // A data source, whatever file the wizard's field held on an earlier pass.
      {LSK_ODBC, "ODBC;DSN=Customers;UID=ann;", "Customers"},
      {LSK_ODBC, "ODBC;dsn=Customers", "Customers"},
      {LSK_ODBC, "ODBC;DRIVER=SQLite3;DATABASE=/data/c.db;PWD=secret;", "DRIVER=SQLite3;DATABASE=/data/c.db;"},
      {LSK_ODBC, "ODBC;", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Connect);
    m_Doc.m_DBFileType = c.m_Kind;
    m_Doc.m_DBFile = "/lists/old.csv";
    m_Doc.m_DBTable = "Contacts";
    m_Doc.m_DAOConnectString = c.m_Connect;
    EXPECT_EQ(m_Doc.GetListSourceName(), c.m_Name);
  }
}

TEST_F(MailingListTest, DatabaseListsGoThroughTheDatabaseHook)
{
  // A database that cannot be opened is reported by the database layer.
  EXPECT_FALSE(Load(LSK_ACCESS, "/data/contacts.mdb"));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);

  auto database = std::make_unique<CFakeDatabaseList>();
  CFakeDatabaseList& fake = *database;
  m_Doc.SetMailingList(std::move(database));
  ASSERT_TRUE(Load(LSK_LOTUS, "/data/sheets"));
  ASSERT_TRUE(Load(LSK_ODBC, "ignored"));
  EXPECT_EQ(fake.m_Names, (Values{"/data/sheets", ""}));
  EXPECT_EQ(m_Doc.m_RecordCount, 200000);
  EXPECT_EQ(Read(7).m_Values, (Values{"Name 7", ""}));
  m_Doc.DeleteContents();
  EXPECT_EQ(fake.m_Closed, 1);
}

}  // namespace

namespace {

TEST_F(MailingListTest, ChangeDBComparesTheFieldsOfTheOtherListWithTheProjects)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name,Email\nAnn,ann@example.com\n"));
  CRecordingFrame frame;
  m_Doc.SetFrame(&frame);
  const struct
  {
    const char* m_Header;  // null: no file
    ListStructure m_Expected;
  } cases[] = {
      {"Name,Email", ListStructure::LS_SAME},
      {"Email,Name", ListStructure::LS_DIFFERENT},
      {"Name", ListStructure::LS_DIFFERENT},
      {"Name,Email,City", ListStructure::LS_DIFFERENT},
      {nullptr, ListStructure::LS_UNREADABLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Header != nullptr ? c.m_Header : "no file");
    m_Box.m_Texts.clear();
    const std::string other = m_Home.Path("other.csv");
    std::filesystem::remove(other);
    if (c.m_Header != nullptr)
      WriteTestFile(other, std::string(c.m_Header) + "\nBob,bob@example.com\nCid,cid@example.com\n");
    EXPECT_EQ(CompareListStructure(m_Doc, other), c.m_Expected);
    // Only a list that cannot be opened says so.
    EXPECT_EQ(m_Box.m_Texts.size(), c.m_Header != nullptr ? 0u : 1u);
    // The project keeps its list, and stays the one to open at the next start.
    EXPECT_EQ(m_Doc.m_DBFile, m_Home.Path("list.txt"));
    EXPECT_EQ(m_Doc.m_RecordCount, 1);
    EXPECT_EQ(Read(0).m_Values, (Values{"Ann", "ann@example.com"}));
  }
  EXPECT_TRUE(frame.m_ProjectFiles.empty());
  m_Doc.SetFrame(nullptr);
}

}  // namespace
