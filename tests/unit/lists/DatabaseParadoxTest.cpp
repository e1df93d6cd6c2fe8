/*
 * Tests reading tables of one desktop database format from a folder. They cover discovery of a
 * lone table, every field type with memos from a separate memo file, older table versions in their
 * code pages, and damaged files. The Paradox helper builds each source, and the fixture's Discover
 * or Load fills m_Count, m_Names and m_Box.m_Texts for the checks. Damaged input must end in one
 * reported message rather than a crash or an endless read. A missing memo file is the exception:
 * the load still succeeds, with empty memos.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DatabaseTestSupport.h"
#include "lists/database/DaoListSources.h"

namespace {

// The same connect string serves every table here, the older versions read further down included.
CListSource Paradox(const std::string& folder, const std::string& table)
{
  return TableSource(LSK_PARADOX, folder, table, "Paradox 5.x;");
}

using DatabaseParadox = DatabaseListTest;

TEST_F(DatabaseParadox, TheOnlyTableOfTheFolderIsTakenAndRead)
{
  CListSource source = Paradox(ListFixture("paradox"), "");
  CScriptedTableChooser chooser(0);
  // With only one table in the folder, discovery takes it without calling the chooser, so m_Calls
  // stays 0.
  ASSERT_TRUE(Discover(source, chooser));
  EXPECT_EQ(chooser.m_Calls, 0);
  EXPECT_EQ(source.m_DBTable, "gnumeric-contacts");
  // Discovery leaves the connect string as it was given.
  EXPECT_EQ(source.m_DAOConnectString, "Paradox 5.x;");

  auto list = Load(source);
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FirstName", "LastName", "Email", "Company", "City", "Country",
                                               "Joined", "Balance", "Active"}));
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Müller", "anna.mueller@example.com",
                                                              "Müller GmbH", "München", "Germany", "2001-03-14",
                                                              "1250.50", "TRUE"}));
  EXPECT_EQ(RecordValues(*list, 3)[3], "");
  const auto last = RecordValues(*list, 7);
  EXPECT_EQ(last[1], "Ó Ceallaigh");
  EXPECT_EQ(last[2], "");
  EXPECT_EQ(last[7], "5.50");
  EXPECT_EQ(last[8], "FALSE");
}

TEST_F(DatabaseParadox, ReadsEveryFieldTypeAndMemosFromTheMemoFile)
{
  auto list = Load(Paradox(ListFixture("paradox/pxlib"), "TypSammlung"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 5);
  EXPECT_EQ(m_Names[2], "Währung");
  EXPECT_EQ(m_Names[11], "Zähler");
  // Record 0 fills all 14 fields, one of each field type, in column order.
  EXPECT_EQ(RecordValues(*list, 0),
            (std::vector<std::string>{"AAA Irgendein Text", "40", "40.00", "40", "40", "40", "1970-01-01", "00:00:00",
                                      "1970-01-01 11:00:00", "", "", "1", "Array of VT_UI1", "Array of VT_UI1"}));
  // Record 1 leaves most fields empty: nulls, not zeros.
  const auto nulls = RecordValues(*list, 1);
  EXPECT_EQ(nulls[2], "");
  EXPECT_EQ(nulls[4], "");
  // An empty logical field reads as FALSE, while empty numeric fields read as empty strings.
  EXPECT_EQ(nulls[10], "FALSE");
  // This memo text is read from the memo file that lies beside the table.
  EXPECT_EQ(RecordValues(*list, 2)[9], "Dies ist eine Memo im 'Fünften Datensat'");
  const auto negative = RecordValues(*list, 4);
  EXPECT_EQ(negative[1], "-40");
  EXPECT_EQ(negative[2], "-40.00");
  EXPECT_EQ(negative[4], "-40");
  EXPECT_EQ(negative[6], "1999-09-09");
  EXPECT_EQ(negative[7], "11:11:11");
  EXPECT_EQ(negative[8], "2003-06-10 11:11:11");
  EXPECT_EQ(negative[10], "TRUE");
}

TEST_F(DatabaseParadox, ReadsParadoxThreeAndFourTablesInTheirCodePages)
{
  // "CONTACTS" and "areacode" both open their files whatever the case of the file names, so lookup
  // ignores letter case.
  auto contacts = Load(Paradox(ListFixture("paradox/paradoxdriver-db"), "CONTACTS"));
  ASSERT_TRUE(contacts);
  EXPECT_EQ(m_Count, 55);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"Last Name", "First Name", "Company", "Phone"}));
  EXPECT_EQ(RecordValues(*contacts, 0),
            (std::vector<std::string>{"Pan", "Jerry", "Kauai Dive Shoppe", "808-555-0270"}));
  EXPECT_EQ(RecordValues(*contacts, 54)[0], "Fillman");

  auto areas = Load(Paradox(ListFixture("paradox/paradoxdriver-db"), "areacode"));
  ASSERT_TRUE(areas);
  EXPECT_EQ(m_Count, 135);
  EXPECT_EQ(RecordValues(*areas, 134), (std::vector<std::string>{"919", "United States", "North Carolina", "NC"}));

  auto customers = Load(Paradox(ListFixture("paradox/paradoxdriver-mtdemo"), "CUSTOMER"));
  ASSERT_TRUE(customers);
  EXPECT_EQ(m_Count, 28);
  EXPECT_EQ(m_Names[0], "Customer #");
  EXPECT_EQ(RecordValues(*customers, 1)[9], "5.00");
  // A rfind at position 0 that returns 0 checks that the long memo starts with this text.
  EXPECT_EQ(RecordValues(*customers, 1)[10].rfind("A lover of classic silent films", 0), 0u);
  EXPECT_EQ(RecordValues(*customers, 27)[0], "9901");
}

TEST_F(DatabaseParadox, ADamagedTableIsReportedNeverACrashOrAHang)
{
  const std::string folder = m_Home.Path("damaged");
  std::filesystem::create_directories(folder);
  const std::string areas = ListFixture("paradox/paradoxdriver-db/AREACODE.DB");
  // Only the first 9000 bytes are kept.
  WriteTruncatedCopy(areas, folder + "/cut.db", 9000);
  WriteTestFile(folder + "/garbage.db", std::string(4096, '\x11'));
  // Block 2 links back to block 1: a chain without end.
  std::string looped = ReadTestFile(areas);
  looped[2048 + 2048] = 1;
  WriteTestFile(folder + "/looped.db", looped);
  // Four bytes of the header's encryption field overwritten: the library would
  // decrypt the block links into a chain it follows past the end of the file.
  std::string encrypted = ReadTestFile(areas);
  encrypted.replace(0x5E, 4, 4, '\xFF');
  WriteTestFile(folder + "/encrypted.db", encrypted);
  // The memo of record 2 lies in a memo file that is missing.
  std::filesystem::copy_file(ListFixture("paradox/pxlib/TypSammlung.DB"), folder + "/nomemo.db");

  const struct
  {
    const char* m_Table;
    const char* m_Reported;
  } cases[] = {
      {"cut", "The Paradox table is damaged: the file is cut short."},
      {"garbage", "The file is not a Paradox table."},
      {"looped", "The Paradox table is damaged: its data blocks are not linked in order."},
      {"encrypted", "The Paradox table is damaged: its header marks it as encrypted."},
  };
  // The messages are cleared per case, so each table must give exactly its own one message.
  for (const auto& c : cases) {
    m_Box.m_Texts.clear();
    EXPECT_FALSE(Load(Paradox(folder, c.m_Table))) << c.m_Table;
    // The whole vector is compared, so an extra message also fails the case.
    EXPECT_EQ(m_Box.m_Texts, std::vector<std::string>{c.m_Reported}) << c.m_Table;
  }

  auto noMemo = Load(Paradox(folder, "nomemo"));
  ASSERT_TRUE(noMemo);
  // A memo missing from an absent file reads as empty, while the record's other fields still read.
  EXPECT_EQ(RecordValues(*noMemo, 2)[9], "");
  EXPECT_EQ(RecordValues(*noMemo, 2)[0], "Fünfter Datensatz");
}

}  // namespace
