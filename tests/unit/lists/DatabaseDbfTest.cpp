/*
 * Checks the dBASE and FoxPro table reader, where the database is a folder and each table is a
 * file in it. Through the shared DatabaseListTest fixture, Discover offers the folder's tables to
 * a scripted chooser, Load opens one, and RecordValues reads a record by its position. The tests
 * cover the text given for each field type and code page, memo files, deleted records and a cap on
 * records read, and table names matched in any case. They also check that a damaged, missing or
 * unknown table gives a single message rather than a crash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DatabaseTestSupport.h"
#include "lists/database/DaoListSources.h"
#include "support/TestHome.h"

namespace {

CListSource DbfTable(const std::string& folder, const std::string& table, int kind = LSK_DBASE)
{
  // The connect string follows the kind: dBASE 5.0 for LSK_DBASE and FoxPro 2.6 for any other
  // kind. Discovery is expected to keep it unchanged in m_DAOConnectString.
  return TableSource(kind, folder, table, kind == LSK_DBASE ? "dBASE 5.0;" : "FoxPro 2.6;");
}

using DatabaseDbf = DatabaseListTest;

TEST_F(DatabaseDbf, DiscoveryOffersEveryTableOfTheFolderAndTakesTheChoice)
{
  CListSource source = DbfTable(ListFixture("dbf"), "");
  // Names are offered sorted by name, so index 5 picks pydbf-contacts-db3.
  CScriptedTableChooser chooser(5);
  ASSERT_TRUE(Discover(source, chooser));
  EXPECT_EQ(chooser.m_Offered, (std::vector<std::string>{"cp1251", "dbase_03", "dbase_31", "dbase_8b", "dbase_f5",
                                                         "pydbf-contacts-db3", "pydbf-contacts-vfp"}));
  EXPECT_EQ(source.m_DBTable, "pydbf-contacts-db3");
  EXPECT_EQ(source.m_DBQuery, "Select * From [pydbf-contacts-db3]");
  EXPECT_EQ(source.m_DAOConnectString, "dBASE 5.0;");
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FIRSTNAME", "LASTNAME", "EMAIL", "COMPANY", "CITY", "COUNTRY",
                                               "JOINED", "BALANCE", "ACTIVE"}));
  // A successful discovery shows no message at all.
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(DatabaseDbf, ReadsADbaseThreeMailingList)
{
  auto list = Load(DbfTable(ListFixture("dbf"), "pydbf-contacts-db3"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  // The numeric balance 1250.5 is not padded to fixed decimals, unlike the FoxPro currency value
  // 1250.50 in the next test.
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Müller", "anna.mueller@example.com",
                                                              "Müller GmbH", "München", "Germany", "2001-03-14",
                                                              "1250.5", "TRUE"}));
  EXPECT_EQ(RecordValues(*list, 1)[7], "-75.25");
  EXPECT_EQ(RecordValues(*list, 3)[7], "3.75");
  const auto last = RecordValues(*list, 7);
  EXPECT_EQ(last[1], "Ó Ceallaigh");
  // An empty character field gives the empty string, not its padding.
  EXPECT_EQ(last[2], "");
  EXPECT_EQ(last[8], "FALSE");
  // Positioned reads go back as well as forward.
  EXPECT_EQ(RecordValues(*list, 0)[0], "Anna");
  // Index 8 is one past the last of the 8 records and yields an empty vector.
  EXPECT_TRUE(RecordValues(*list, 8).empty());
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(DatabaseDbf, ReadsVisualFoxProCurrencyMemosAndNullFlags)
{
  auto list = Load(DbfTable(ListFixture("dbf"), "pydbf-contacts-vfp", LSK_FOXPRO));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 5);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FIRSTNAME", "LASTNAME", "EMAIL", "BALANCE", "JOINED", "NOTE"}));
  // The currency field keeps two decimals, and the memo NOTE is read from the table's memo file.
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Müller", "anna.mueller@example.com",
                                                              "1250.50", "2001-03-14", "Customer since 2001"}));
  EXPECT_EQ(RecordValues(*list, 1)[3], "-75.25");
  EXPECT_EQ(RecordValues(*list, 4)[1], "Ångström");

  auto products = Load(DbfTable(ListFixture("dbf"), "dbase_31", LSK_FOXPRO));
  ASSERT_TRUE(products);
  EXPECT_EQ(m_Count, 77);
  // The null-flags field is bookkeeping, not a field of the list.
  EXPECT_EQ(m_Names.size(), 10u);
  EXPECT_EQ(m_Names.back(), "DISCONTINU");
  const auto chai = RecordValues(*products, 0);
  EXPECT_EQ(chai[0], "1");
  EXPECT_EQ(chai[1], "Chai");
  EXPECT_EQ(chai[5], "18.00");
  EXPECT_EQ(RecordValues(*products, 76)[1], "Original Frankfurter grüne Soáe");
}

TEST_F(DatabaseDbf, ReadsDbaseFourMemosAndFoxProTwoInItsDosCodePage)
{
  auto list = Load(DbfTable(ListFixture("dbf"), "dbase_8b"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 10);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"CHARACTER", "NUMERICAL", "DATE", "LOGICAL", "FLOAT", "MEMO"}));
  const auto first = RecordValues(*list, 0);
  EXPECT_EQ(first[0], "One");
  EXPECT_EQ(first[1], "1");
  EXPECT_EQ(first[2], "1970-01-01");
  // Memo text is not trimmed: this first memo keeps its trailing CR LF.
  EXPECT_EQ(first[5], "First memo\r\n");
  // The memo block's own length ends before the line feed that follows the text.
  EXPECT_EQ(RecordValues(*list, 1)[5], "Second memo");
  const auto last = RecordValues(*list, 9);
  EXPECT_EQ(last[1], "10");
  // Empty date and logical fields give empty strings, not a zero date or FALSE.
  EXPECT_EQ(last[2], "");
  EXPECT_EQ(last[3], "");

  // 975 records of 59 fields. The accented names check that text is converted from the table's DOS
  // code page.
  auto genealogy = Load(DbfTable(ListFixture("dbf"), "dbase_f5", LSK_FOXPRO));
  ASSERT_TRUE(genealogy);
  EXPECT_EQ(m_Count, 975);
  EXPECT_EQ(m_Names.size(), 59u);
  const auto r0 = RecordValues(*genealogy, 0);
  EXPECT_EQ(r0[0], "1");
  EXPECT_EQ(r0[1], "h");
  EXPECT_EQ(r0[2], "joan-ramon");
  EXPECT_EQ(RecordValues(*genealogy, 974)[2], "antònia");

  auto russian = Load(DbfTable(ListFixture("dbf"), "cp1251", LSK_FOXPRO));
  ASSERT_TRUE(russian);
  // Text in the cp1251 table must come back as the Cyrillic literal.
  EXPECT_EQ(RecordValues(*russian, 0)[1], "амбулаторно-поликлиническое");

  auto survey = Load(DbfTable(ListFixture("dbf"), "dbase_03"));
  ASSERT_TRUE(survey);
  EXPECT_EQ(m_Count, 14);
  EXPECT_EQ(m_Names.size(), 31u);
  // The table has two fields named Point_ID; the second holds the number.
  EXPECT_EQ(RecordValues(*survey, 0)[0], "0507121");
  // The two duplicate names keep separate columns, at indexes 0 and 30, rather than being merged.
  EXPECT_EQ(RecordValues(*survey, 0)[30], "401");
  EXPECT_EQ(RecordValues(*survey, 0)[2], "circular");
}

TEST_F(DatabaseDbf, MatchesAStoredTableNameInAnyCase)
{
  // Upper case names the same file as the offered lower-case name.
  auto list = Load(DbfTable(ListFixture("dbf"), "PYDBF-CONTACTS-DB3"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
}

// Tables written by Debian's python3-dbf: deleted records, a dBASE III memo file and
// FoxPro types that the fixtures lack.
TEST_F(DatabaseDbf, SkipsDeletedRecordsAndReadsWrittenMemos)
{
  const std::string folder = m_Home.Path("tables");
  std::filesystem::create_directories(folder);
  // The script marks records 1 and 3 of five as deleted without removing them from the file. The
  // reader must skip them, so 3 records remain, list index 1 is Person 2, and index 2 is Person 4.
  // It also writes a FoxPro table with datetime, double, integer and currency fields.
  ASSERT_TRUE(RunPython(R"py(
import sys, datetime, dbf
folder = sys.argv[1]
t = dbf.Table(folder + "/people.dbf", "NAME C(20); EMAIL C(40); NOTE M", dbf_type="db3", codepage="cp1252")
t.open(dbf.READ_WRITE)
for i in range(5):
    t.append(("Person %d" % i, "p%d@example.com" % i, "Line one\r\nLine %d" % i))
dbf.delete(t[1]); dbf.delete(t[3])
t.pack = None
t.close()
f = dbf.Table(folder + "/fox.dbf", "NAME C(10); SEEN T; SCORE B; COUNT I; PAID Y", dbf_type="vfp")
f.open(dbf.READ_WRITE)
f.append(("Ann", datetime.datetime(2020, 2, 29, 13, 45, 10), 2.5, -7, 12.34))
f.close()
)py",
                        {folder}));
  auto list = Load(DbfTable(folder, "people"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 3);
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Person 0", "p0@example.com", "Line one\r\nLine 0"}));
  EXPECT_EQ(RecordValues(*list, 1)[0], "Person 2");
  EXPECT_EQ(RecordValues(*list, 2)[2], "Line one\r\nLine 4");

  auto fox = Load(DbfTable(folder, "fox", LSK_FOXPRO));
  ASSERT_TRUE(fox);
  // The FoxPro datetime reads as YYYY-MM-DD HH:MM:SS. The double, integer and currency fields read
  // as 2.5, -7 and 12.34.
  EXPECT_EQ(RecordValues(*fox, 0), (std::vector<std::string>{"Ann", "2020-02-29 13:45:10", "2.5", "-7", "12.34"}));
}

// A dBASE III table of one ten-character field NAME holding "R<number>", with the
// given physical records marked deleted.
std::string LargeTable(int records, const std::vector<int>& deleted)
{
  // The 32-byte header takes the record count little-endian in bytes 4 to 7, one byte per loop
  // step.
  std::string bytes(32, '\0');
  bytes[0] = 0x03;
  for (int i = 0; i < 4; ++i)
    bytes[4 + i] = static_cast<char>(records >> (8 * i) & 0xFF);
  // 65 is the 32-byte header, plus one 32-byte field descriptor, plus the single byte appended
  // after it.
  bytes[8] = 65;  // header length
  bytes[10] = 11;  // record length: the deletion mark and the field
  std::string field(32, '\0');
  field.replace(0, 4, "NAME");
  // The type letter goes at offset 11 and the length at offset 16 of the descriptor. That length
  // of 10 matches the padding of every name.
  field[11] = 'C';
  field[16] = 10;
  bytes += field + "\x0D";
  for (int i = 0; i < records; ++i) {
    std::string name = "R" + std::to_string(i);
    name.resize(10, ' ');
    // Each record starts with its mark, '*' when deleted and a space otherwise, giving 11 bytes
    // per record.
    bytes += (std::find(deleted.begin(), deleted.end(), i) != deleted.end() ? "*" : " ") + name;
  }
  return bytes + "\x1A";
}

// The cases expect at most 200000 records to be served. With one record of 200001 deleted, the
// rest fit, and positions after the deleted one shift down by one, so list index 150000 is
// R150001. With 200002 records, the 200000 read end at R199999, the deleted last record is never
// reached, and m_bCut reports records left unread.
TEST_F(DatabaseDbf, DeletedRecordsAreNeverServedWhateverTheSize)
{
  const std::string folder = m_Home.Path("large");
  std::filesystem::create_directories(folder);
  const struct
  {
    const char* m_Name;
    int m_Records;
    std::vector<int> m_Deleted;
    int m_Count;
    bool m_bCut;  // records beyond those read
    std::vector<std::pair<int, std::string>> m_Expected;  // record, its name
  } cases[] = {
      {"first of 200001 deleted", 200001, {0}, 200000, false, {{0, "R1"}, {199999, "R200000"}}},
      {"one in the middle of 200001", 200001, {150000}, 200000, false, {{149999, "R149999"}, {150000, "R150001"}}},
      {"beyond the last record that fits", 200002, {200001}, 200000, true, {{199999, "R199999"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // The same file name is rewritten in each case, so each Load sees only this case's table.
    WriteTestFile(folder + "/big.dbf", LargeTable(c.m_Records, c.m_Deleted));
    auto list = Load(DbfTable(folder, "big"));
    ASSERT_TRUE(list);
    EXPECT_EQ(m_Count, c.m_Count);
    EXPECT_EQ(m_bCut, c.m_bCut);
    for (const auto& [record, name] : c.m_Expected)
      EXPECT_EQ(RecordValues(*list, record), (std::vector<std::string>{name})) << record;
  }
}

TEST_F(DatabaseDbf, ADamagedTableIsReportedNeverACrash)
{
  const std::string folder = m_Home.Path("damaged");
  std::filesystem::create_directories(folder);
  const std::string source = ListFixture("dbf/pydbf-contacts-db3.dbf");
  WriteTruncatedCopy(source, folder + "/header.dbf", 100);    // inside the field descriptors
  WriteTruncatedCopy(source, folder + "/records.dbf", 600);   // inside the third record
  WriteTruncatedCopy(source, folder + "/empty.dbf", 0);
  WriteTestFile(folder + "/garbage.dbf", std::string(64, '\x7f'));
  WriteTruncatedCopy(ListFixture("dbf/pydbf-contacts-vfp.dbf"), folder + "/memo.dbf", 2000);
  WriteTruncatedCopy(ListFixture("dbf/pydbf-contacts-vfp.fpt"), folder + "/memo.fpt", 530);

  // Each of these tables must fail with exactly one message. The texts are cleared per table, so
  // the text checked after the loop belongs to the garbage table.
  for (const char* table : {"header", "empty", "garbage"}) {
    m_Box.m_Texts.clear();
    EXPECT_FALSE(Load(DbfTable(folder, table))) << table;
    ASSERT_EQ(m_Box.m_Texts.size(), 1u) << table;
  }
  EXPECT_EQ(m_Box.m_Texts[0], "The file is not a dBASE or FoxPro table.");

  // A table cut inside its records keeps the whole records before the cut.
  auto cut = Load(DbfTable(folder, "records"));
  ASSERT_TRUE(cut);
  EXPECT_EQ(m_Count, 1);

  // A memo cut short gives what is there; a memo beyond the end of the memo file gives nothing.
  auto memo = Load(DbfTable(folder, "memo", LSK_FOXPRO));
  ASSERT_TRUE(memo);
  // 'Customer s' is the first ten characters of the first note, all that the memo file cut at 530
  // bytes still holds.
  EXPECT_EQ(RecordValues(*memo, 0)[5], "Customer s");
  EXPECT_EQ(RecordValues(*memo, 1)[5], "");
}

TEST_F(DatabaseDbf, AMissingFolderOrTableIsReported)
{
  // A missing folder and a missing table each add one message. m_Types records the flags passed
  // with each message.
  EXPECT_FALSE(Load(DbfTable(m_Home.Path("nowhere"), "people")));
  EXPECT_FALSE(Load(DbfTable(ListFixture("dbf"), "nosuchtable")));
  ASSERT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_NE(m_Box.m_Texts[0].find("cannot be found"), std::string::npos);
  EXPECT_NE(m_Box.m_Texts[1].find("\"nosuchtable\" cannot be found"), std::string::npos);
  EXPECT_EQ(m_Box.m_Types[0], MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
