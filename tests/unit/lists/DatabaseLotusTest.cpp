/*
 * Tests that worksheet files in a folder can be discovered as tables, read as lists of labels and
 * numbers, and reported when cut short or foreign. Each test builds a source with the Lotus helper
 * and passes it to the fixture's Discover or Load. These fill m_Names, m_Count and m_Box.m_Texts,
 * which the checks then read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DatabaseTestSupport.h"
#include "lists/database/DaoListSources.h"

namespace {

// An empty table name leaves the choice to discovery; a given name is opened directly.
CListSource Lotus(const std::string& folder, const std::string& table)
{
  return TableSource(LSK_LOTUS, folder, table, "Lotus WK1;");
}

using DatabaseLotus = DatabaseListTest;

TEST_F(DatabaseLotus, EveryWorksheetFileOfTheFolderIsATable)
{
  CListSource source = Lotus(ListFixture("lotus"), "");
  // Scripted with 0, the chooser takes the first table offered, so the query below names the first
  // file.
  CScriptedTableChooser chooser(0);
  ASSERT_TRUE(Discover(source, chooser));
  EXPECT_EQ(chooser.m_Offered, (std::vector<std::string>{"sheetjs-contacts", "spat-sym-us"}));
  // The chosen table is put in brackets inside a select of every column.
  EXPECT_EQ(source.m_DBQuery, "Select * From [sheetjs-contacts]");
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FirstName", "LastName", "Email", "Company", "City", "Country",
                                               "Joined", "Balance", "Active"}));
}

TEST_F(DatabaseLotus, ReadsLabelsAndNumbersOfTheFirstSheet)
{
  auto list = Load(Lotus(ListFixture("lotus"), "sheetjs-contacts"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  // The label prefix "'" is gone; the date was written as a bare serial number.
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Muller", "anna.mueller@example.com",
                                                              "Muller GmbH", "Munchen", "Germany", "36964", "1250.5",
                                                              "TRUE"}));
  EXPECT_EQ(RecordValues(*list, 3)[3], "");
  EXPECT_EQ(RecordValues(*list, 5)[7], "99999.99");
  EXPECT_EQ(RecordValues(*list, 7)[2], "");
  EXPECT_EQ(RecordValues(*list, 7)[8], "FALSE");

  // The name in upper case still opens the lower-case file, so table lookup ignores letter case.
  auto matrix = Load(Lotus(ListFixture("lotus"), "SPAT-SYM-US"));
  ASSERT_TRUE(matrix);
  EXPECT_EQ(m_Count, 45);
  // There are 46 names for 45 records: the first column is named "F1", and header cells holding
  // numbers become names as text.
  EXPECT_EQ(m_Names.size(), 46u);
  EXPECT_EQ(m_Names[0], "F1");
  EXPECT_EQ(m_Names[7], "1");
  EXPECT_EQ(RecordValues(*matrix, 0)[3], "1");
  // An empty cell reads as an empty string.
  EXPECT_EQ(RecordValues(*matrix, 0)[4], "");
}

TEST_F(DatabaseLotus, AWorksheetCutShortOrDamagedIsReported)
{
  const std::string folder = m_Home.Path("sheets");
  std::filesystem::create_directories(folder);
  // The two files differ in extension and its case, yet both are loaded by bare name below.
  WriteTruncatedCopy(ListFixture("lotus/sheetjs-contacts.wk1"), folder + "/cut.WK1", 1000);
  WriteTestFile(folder + "/garbage.wk3", std::string(3000, '\x42'));
  EXPECT_FALSE(Load(Lotus(folder, "cut")));
  EXPECT_FALSE(Load(Lotus(folder, "garbage")));
  // Each failed load adds exactly one message, in the order of the loads.
  ASSERT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_EQ(m_Box.m_Texts[0], "The worksheet \"" + folder + "/cut.WK1\" is damaged: the file is cut short.");
  EXPECT_NE(m_Box.m_Texts[1].find("is not a worksheet that can be read"), std::string::npos);
}

}  // namespace
