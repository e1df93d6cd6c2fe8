/*
 * Tests reading Excel 97-2003 workbooks as mailing lists. Worksheets are offered as tables whose
 * names end in a dollar sign, and the rows below the field names are read as records. Workbooks
 * written by an xlwt script are checked after loading. The boolean and error cell reader is
 * checked on a file with a damaged header, and failed loads are checked against the texts the
 * message box records.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/TableFileBytes.h"
#include "lists/database/XlsBoolErrCells.h"
#include "support/TestHome.h"

namespace {

CListSource Workbook(const std::string& path, const std::string& sheet)
{
  // The connect string and the [sheet$] query that TableSource builds are the ones discovery is
  // expected to produce, as the first test checks.
  return TableSource(LSK_EXCEL, path, sheet, "Excel 5.0;");
}

using DatabaseXls = DatabaseListTest;

TEST_F(DatabaseXls, EveryWorksheetIsATableNamedWithADollar)
{
  CListSource source = Workbook(ListFixture("xls/xlwt-contacts-2sheets.xls"), "");
  // Answers index 1, the second name offered, so Suppliers$ becomes the chosen table.
  CScriptedTableChooser chooser(1);
  ASSERT_TRUE(Discover(source, chooser));
  EXPECT_EQ(chooser.m_Offered, (std::vector<std::string>{"Customers$", "Suppliers$"}));
  EXPECT_EQ(source.m_DBTable, "Suppliers$");
  EXPECT_EQ(source.m_DBQuery, "Select * From [Suppliers$]");
  EXPECT_EQ(source.m_DAOConnectString, "Excel 5.0;");
  EXPECT_EQ(m_Names, (std::vector<std::string>{"SupplierID", "SupplierName", "ContactEmail", "Phone"}));
}

TEST_F(DatabaseXls, ReadsTheRowsOfAWorksheetBelowItsFieldNames)
{
  auto list = Load(Workbook(ListFixture("xls/xlwt-contacts-2sheets.xls"), "Customers$"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FirstName", "LastName", "Email", "Company", "City", "Country",
                                               "Joined", "Balance", "Active"}));
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Müller", "anna.mueller@example.com",
                                                              "Müller GmbH", "München", "Germany", "2001-03-14",
                                                              "1250.5", "TRUE"}));
  EXPECT_EQ(RecordValues(*list, 3)[7], "3.75");
  EXPECT_EQ(RecordValues(*list, 5)[7], "99999.99");
  const auto last = RecordValues(*list, 7);
  EXPECT_EQ(last[0], "Tomás");
  EXPECT_EQ(last[2], "");  // no cell at all
  // The sheet holds 8 records, numbered 0 to 7, so record 8 cannot be read and RecordValues gives
  // an empty vector.
  EXPECT_TRUE(RecordValues(*list, 8).empty());
}

TEST_F(DatabaseXls, NamesEmptyHeaderCellsAndLeavesOutEmptyColumns)
{
  auto profiles = Load(Workbook(ListFixture("xls/profiles.xls"), "PROFILELEVELS$"));
  ASSERT_TRUE(profiles);
  EXPECT_EQ(m_Count, 14);
  EXPECT_EQ(m_Names.size(), 30u);
  EXPECT_EQ(m_Names[1], "Quergefälle");
  EXPECT_EQ(RecordValues(*profiles, 0)[1], "0.025");

  auto chainage = Load(Workbook(ListFixture("xls/profiles.xls"), "traversalchainage$"));
  ASSERT_TRUE(chainage);
  // A column without a header name is named F followed by its 1-based position, as F4 is the
  // fourth column of ragged.xls.
  EXPECT_EQ(m_Names[0], "F1");
  // The value is rounded to 15 significant digits, as in the value text tests.
  EXPECT_EQ(RecordValues(*chainage, 0)[2], "0.200009999999992");

  auto ragged = Load(Workbook(ListFixture("xls/ragged.xls"), "Sheet1$"));
  ASSERT_TRUE(ragged);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"a", "b", "c", "F4"}));
  EXPECT_EQ(RecordValues(*ragged, 3), (std::vector<std::string>{"k", "", "", "l"}));
}

TEST_F(DatabaseXls, ReadsAnExcelFiveWorkbook)
{
  auto list = Load(Workbook(ListFixture("xls/testEXCEL_95.xls"), "Feuil1$"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 21);
  // rfind at position 0 checks that the name begins with this text.
  EXPECT_EQ(m_Names[0].rfind("Sample Excel Worksheet", 0), 0u);
  EXPECT_EQ(RecordValues(*list, 2)[1], "Number");
  EXPECT_EQ(RecordValues(*list, 20)[0], "Written and saved in Microsoft Excel X for Mac Service Release 1.\n");
}

TEST_F(DatabaseXls, WrittenDatesTimesAndLargeNumbersKeepTheirValue)
{
  const std::string path = m_Home.Path("written.xls");
  // With python3 -c, sys.argv[1] is the first argument after the script, here the path to write.
  ASSERT_TRUE(RunPython(R"py(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("My List")
for c, h in enumerate(["When", "At", "Big", "Small"]):
    ws.write(0, c, h)
ws.write(1, 0, datetime.datetime(2020, 2, 29, 13, 45, 10), xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS"))
ws.write(1, 1, datetime.time(6, 30), xlwt.easyxf(num_format_str="HH:MM"))
ws.write(1, 2, 1e15)
ws.write(1, 3, 0.000125)
wb.save(sys.argv[1])
)py",
                        {path}));
  auto list = Load(Workbook(path, "My List$"));
  ASSERT_TRUE(list);
  EXPECT_EQ(RecordValues(*list, 0),
            (std::vector<std::string>{"2020-02-29 13:45:10", "06:30:00", "1000000000000000", "0.000125"}));
}

TEST_F(DatabaseXls, BooleanCellsReadTrueOrFalseAndErrorCellsReadAsNoValue)
{
  const std::string path = m_Home.Path("cells.xls");
  ASSERT_TRUE(RunPython(R"py(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("Cells")
for c, h in enumerate(["A", "B", "C", "D"]):
    ws.write(0, c, h)
ws.write(1, 0, True)
ws.write(1, 1, False)
ws.row(1).set_cell_error(2, 0x2A)  # #N/A
ws.row(1).set_cell_error(3, "#DIV/0!")
ws.write(2, 0, 1)
ws.write(2, 1, 0)
ws.row(2).set_cell_error(2, "#NULL!")
ws.write(2, 3, "x")
more = wb.add_sheet("More")
more.write(0, 0, "H")
more.write(1, 0, 7)
more.write(2, 0, True)
wb.save(sys.argv[1])
)py",
                        {path}));
  auto cells = Load(Workbook(path, "Cells$"));
  ASSERT_TRUE(cells);
  // Error cells give empty values, whether they were written by code or by name.
  EXPECT_EQ(RecordValues(*cells, 0), (std::vector<std::string>{"TRUE", "FALSE", "", ""}));
  EXPECT_EQ(RecordValues(*cells, 1), (std::vector<std::string>{"1", "0", "", "x"}));
  auto more = Load(Workbook(path, "More$"));
  ASSERT_TRUE(more);
  EXPECT_EQ(RecordValues(*more, 0), (std::vector<std::string>{"7"}));
  // In the sheet More, TRUE sits in a column whose other value is the number 7, and it still reads
  // TRUE.
  EXPECT_EQ(RecordValues(*more, 1), (std::vector<std::string>{"TRUE"}));
}

TEST_F(DatabaseXls, AWorkbookWhoseFatIsLargerThanTheFileGivesNoBooleanCells)
{
  const std::string path = m_Home.Path("flag.xls");
  ASSERT_TRUE(RunPython(R"py(
import sys, xlwt
wb = xlwt.Workbook()
wb.add_sheet("Flags").write(0, 0, True)
wb.save(sys.argv[1])
)py",
                        {path}));
  std::string file = ReadTestFile(path);
  // The intact file shows first that Find reaches the boolean the script wrote.
  ASSERT_NE(CXlsBoolErrCells::Parse(file).Find(0, 0, 0), nullptr);
  // The header names the one FAT sector in all its 109 places, more FAT sectors than
  // the file has: damage. Taken as it stands, each would add the sector's entries
  // again, and a DIFAT chain that leads back to itself would turn a file of a few
  // megabytes into a table of gigabytes.
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  // Offsets follow the compound file header: offset 44 holds the count of FAT sectors, and offset
  // 76 starts the 109 header DIFAT entries, the first of which names the sector of the file's one
  // FAT.
  const std::uint32_t fatSector = Le32(bytes + 76);
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      file[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(44, 109);
  for (std::size_t i = 0; i < 109; ++i)
    put32(76 + 4 * i, fatSector);
  // After the damage, Parse finds no cell at all.
  EXPECT_EQ(CXlsBoolErrCells::Parse(file).Find(0, 0, 0), nullptr);
}

TEST_F(DatabaseXls, AnEmptyOrMissingSheetAndAnUnreadableWorkbookAreReported)
{
  // Sheet2$ exists but is empty; Sheet9$ does not exist, and its message names the sheet without
  // the dollar sign.
  EXPECT_FALSE(Load(Workbook(ListFixture("xls/ragged.xls"), "Sheet2$")));
  EXPECT_FALSE(Load(Workbook(ListFixture("xls/ragged.xls"), "Sheet9$")));
  // Written by another program in a form the library cannot read.
  EXPECT_FALSE(Load(Workbook(ListFixture("xls/Formate.xls"), "Formate$")));
  const std::string cut = m_Home.Path("cut.xls");
  // 3000 bytes keep the start of the workbook but cut off the rest.
  WriteTruncatedCopy(ListFixture("xls/xlwt-contacts-2sheets.xls"), cut, 3000);
  EXPECT_FALSE(Load(Workbook(cut, "Customers$")));
  const std::string garbage = m_Home.Path("garbage.xls");
  WriteTestFile(garbage, std::string(4096, '\xd0'));
  EXPECT_FALSE(Load(Workbook(garbage, "Customers$")));
  EXPECT_FALSE(Load(Workbook(m_Home.Path("none.xls"), "Customers$")));

  // Each of the six failed loads adds one text, because Load does not clear m_Box. Texts 3 and 4,
  // for the cut and garbage files, are only counted.
  ASSERT_EQ(m_Box.m_Texts.size(), 6u);
  EXPECT_EQ(m_Box.m_Texts[0], "There are no records in the table or query \"Sheet2$\".");
  EXPECT_EQ(m_Box.m_Texts[1], "The worksheet \"Sheet9\" cannot be found in the workbook.");
  EXPECT_NE(m_Box.m_Texts[2].find("it is not an Excel 97-2003 workbook (.xls) or it is damaged"), std::string::npos);
  EXPECT_NE(m_Box.m_Texts[5].find("cannot be opened (No such file or directory)"), std::string::npos);
}

}  // namespace
