/*
 * Checks the reader for Access (.mdb) databases through the shared DatabaseListTest fixture.
 * Discover offers a file's tables and saved queries to a scripted chooser, and the tests expect it
 * to fill the source's table name, query and m_Names. Load opens a chosen table, and RecordValues
 * reads one record by its position. The tests cover which names are offered, when no question is
 * asked, how each column type becomes text, which saved queries run and which are only reported,
 * the ToMdbSql rewriting, and the messages for damaged or missing files. Every message lands in
 * the recording box m_Box, so tests assert on its texts in call order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DatabaseTestSupport.h"
#include "lists/database/CDaoException.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/MdbSqlDialect.h"

namespace {

// Builds an Access source for a file under the mdb fixture folder. An empty table name leaves the
// choice to discovery, and the empty connect string is what the first test expects to find
// unchanged in m_DAOConnectString.
CListSource Access(const std::string& file, const std::string& table)
{
  return TableSource(LSK_ACCESS, ListFixture("mdb/" + file), table, "");
}

using DatabaseAccess = DatabaseListTest;

TEST_F(DatabaseAccess, OffersUserTablesThenEveryQuery)
{
  CListSource source = Access("psc-Northwind.mdb", "");
  // The chooser picks index 1 of the offered names, which is Customers. The expected query and the
  // 11 field names therefore come from that table.
  CScriptedTableChooser chooser(1);
  ASSERT_TRUE(Discover(source, chooser));
  // No system table; every saved query, whatever its kind.
  EXPECT_EQ(chooser.m_Offered,
            (std::vector<std::string>{"Categories", "Customers", "qry_del_Categories", "qry_del_Customers",
                                      "qry_ins_Categories", "qry_ins_Customers", "qry_sel_Categories",
                                      "qry_sel_Customers", "qry_upd_Categories", "qry_upd_Customers"}));
  // The query built for a chosen table puts the table name in square brackets.
  EXPECT_EQ(source.m_DBQuery, "Select * From [Customers]");
  EXPECT_EQ(source.m_DAOConnectString, "");
  EXPECT_EQ(m_Names.size(), 11u);
  EXPECT_EQ(m_Names[0], "CustomerID");
}

TEST_F(DatabaseAccess, TheOnlyUserTableIsTakenWithoutAsking)
{
  CListSource source = Access("DateTestDatabase.mdb", "");
  // Index 0 would be taken if the chooser were asked. m_Calls staying 0 shows that a lone user
  // table is chosen without consulting it.
  CScriptedTableChooser chooser(0);
  ASSERT_TRUE(Discover(source, chooser));
  EXPECT_EQ(chooser.m_Calls, 0);
  EXPECT_EQ(source.m_DBTable, "DateTest");
  EXPECT_EQ(m_Names, (std::vector<std::string>{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol",
                                               "ShortTextCol"}));
}

TEST_F(DatabaseAccess, ReadsTextNullsAndLineBreaksOfAJetFourTable)
{
  auto list = Load(Access("psc-Northwind.mdb", "Customers"));
  ASSERT_TRUE(list);
  // Customers holds 91 records, at indexes 0 to 90. The final check reads index 91, one past the
  // last, and expects an empty vector rather than a failure.
  EXPECT_EQ(m_Count, 91);
  EXPECT_EQ(RecordValues(*list, 0),
            (std::vector<std::string>{"ALFKI", "Alfreds Futterkiste", "Maria Anders", "Sales Representative",
                                      "Obere Str. 57", "Berlin", "", "12209", "Germany", "030-0074321",
                                      "030-0076545"}));
  // The accented text must match the literal exactly, so this pins the conversion of stored text.
  EXPECT_EQ(RecordValues(*list, 1)[5], "México D.F.");
  // A CR LF inside a field and doubled or trailing spaces are kept as stored, with no trimming or
  // normalising.
  EXPECT_EQ(RecordValues(*list, 15)[4], "Berkeley Gardens\r\n12  Brewery ");
  EXPECT_EQ(RecordValues(*list, 88)[4], "305 - 14th Ave. S.\r\nSuite 3B");
  EXPECT_EQ(RecordValues(*list, 90)[1], "Wolski  Zajazd");
  // Reading record 0 again after record 90 checks that positioned reads can go back as well as
  // forward.
  EXPECT_EQ(RecordValues(*list, 0)[0], "ALFKI");
  EXPECT_TRUE(RecordValues(*list, 91).empty());
}

TEST_F(DatabaseAccess, GivesEveryJetTypeAsAPersonWritesIt)
{
  auto list = Load(Access("testV1997.mdb", "Table1"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 2);
  // Expected text forms: dates as YYYY-MM-DD, the two-decimal column as 0.00 even at zero, and
  // booleans as TRUE or FALSE. Integers and doubles come in plain form, for example 333333333 and
  // 444.555.
  EXPECT_EQ(RecordValues(*list, 0),
            (std::vector<std::string>{"a", "b", "0", "0", "0", "0", "1981-12-12", "0.00", "FALSE"}));
  EXPECT_EQ(RecordValues(*list, 1), (std::vector<std::string>{"abcdefg", "hijklmnop", "2", "222", "333333333",
                                                              "444.555", "1974-09-21", "3.50", "TRUE"}));

  auto dates = Load(Access("DateTestDatabase.mdb", "DateTest"));
  ASSERT_TRUE(dates);
  // The years 9999, 1898 and 0632 check that dates far from the present convert too. The year is
  // always given as four digits, so 632 becomes 0632.
  EXPECT_EQ(RecordValues(*dates, 1)[1], "9999-01-01");
  EXPECT_EQ(RecordValues(*dates, 2)[1], "1898-01-01");
  EXPECT_EQ(RecordValues(*dates, 3)[1], "0632-01-01");
  EXPECT_EQ(RecordValues(*dates, 5)[4], "New line\r\nin field");
}

TEST_F(DatabaseAccess, RunsASimpleSelectAndReportsQueriesItCannotRun)
{
  // Germans is only a label. The 11 German customers returned show that the hand-set m_DBQuery is
  // what runs, with dotted, bracketed and parenthesised column references and a double-quoted
  // string.
  CListSource germans = Access("psc-Northwind.mdb", "Germans");
  germans.m_DBQuery =
      "SELECT Customers.CustomerID, [Customers].[City] FROM [Customers] WHERE (((Customers.Country)=\"Germany\"))";
  auto list = Load(germans);
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 11);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"CustomerID", "City"}));
  EXPECT_EQ(RecordValues(*list, 1), (std::vector<std::string>{"BLAUS", "Mannheim"}));

  // A parameter query, chosen in the wizard.
  CListSource source = Access("psc-Northwind.mdb", "");
  // Index 7 is qry_sel_Customers. Discover fails on its PARAMETERS clause, yet the source still
  // keeps the chosen name and the saved statement.
  CScriptedTableChooser parameters(7);
  EXPECT_FALSE(Discover(source, parameters));
  EXPECT_EQ(source.m_DBTable, "qry_sel_Customers");
  EXPECT_EQ(source.m_DBQuery.rfind("PARAMETERS [pCustomerID] Text; SELECT CustomerID, CompanyName", 0), 0u);
  // A query over three tables with DISTINCT and ORDER BY.
  CListSource joined = Access("queryTestV2000.mdb", "");
  // Index 3 is the first saved query after the three tables of this file.
  CScriptedTableChooser third(3);
  EXPECT_FALSE(Discover(joined, third));
  EXPECT_EQ(joined.m_DBTable, "SelectQuery");
  EXPECT_EQ(joined.m_DBQuery.rfind("SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3 FROM ", 0), 0u);

  // There is one message for each failed Discover, in call order. The successful Germans load adds
  // none.
  ASSERT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_EQ(m_Box.m_Texts[0], "The query cannot be run on this system: it asks for parameter values.");
  EXPECT_EQ(m_Box.m_Texts[1], "The query cannot be run on this system: the Access reader runs only a SELECT of "
                              "the columns of one table, with simple conditions.");
}

TEST_F(DatabaseAccess, EachKindOfQueryKeepsItsOwnStatement)
{
  // Each entry pairs a chooser index with the saved query's name and the exact text discovery must
  // store for it, whatever kind the query is. The CR LF pairs inside the union query show the text
  // is kept verbatim.
  const struct
  {
    int m_Index;  // after the three tables
    const char* m_Name;
    const char* m_Statement;
  } queries[] = {
      {4, "UpdateQuery",
       "PARAMETERS [User Name] Text; UPDATE [Table1] SET Table1.col1 = \"foo\", Table1.col2 = [Table2].[col3], "
       "[Table2].[col1] = [User Name] WHERE ((([Table2].[col1]) Is Not Null))"},
      {5, "AppendQuery",
       "INSERT INTO [Table3] (col2, col2, col3) SELECT [Table1].[col2], [Table2].[col2], [Table2].[col3] FROM "
       "[Table3], ([Table1] INNER JOIN [Table2] ON [Table1].[col1]=[Table2].[col1])"},
      {6, "DeleteQuery", "DELETE Table1.col1, Table1.col2, Table1.col3 FROM [Table1] WHERE (((Table1.col1)>\"blah\"))"},
      {7, "MakeTableQuery",
       "SELECT Max(Table2.col1) AS MaxOfcol1, Table2.col2, Table3.col2 INTO [Table4] FROM (([Table2] INNER JOIN "
       "[Table1] ON Table2.col1 = Table1.col2) RIGHT JOIN [Table3] ON Table1.col2 = Table3.col3) GROUP BY "
       "Table2.col2, Table3.col2 HAVING (((Max(Table2.col1))=\"buzz\") AND ((Table2.col2)<>\"blah\"))"},
      {8, "CrosstabQuery",
       "TRANSFORM Count([Table2].[col2]) AS CountOfcol2 SELECT Table2_1.col1, [Table2].[col3], Avg(Table2_1.col2) "
       "AS AvgOfcol2 FROM (([Table1] INNER JOIN [Table2] ON [Table1].[col1]=[Table2].[col1]) INNER JOIN [Table2] "
       "AS [Table2_1] ON [Table2].[col1]=Table2_1.col3) WHERE ((([Table1].[col1])>\"10\") And ((Table2_1.col1) Is "
       "Not Null) And ((Avg(Table2_1.col2))>\"10\")) GROUP BY Table2_1.col1, [Table2].[col3] ORDER BY "
       "[Table2].[col3] PIVOT [Table1].[col1]"},
      {9, "UnionQuery",
       "Select Table1.col1, Table1.col2\r\nwhere Table1.col1 = \"foo\"\r\nUNION\r\nSelect Table2.col1, "
       "Table2.col2\r\n UNION ALL Select Table3.col1, Table3.col2\r\nwhere Table3.col3 > \"blah\""},
      {10, "PassthroughQuery", "ALTER TABLE Table4 DROP COLUMN col5;"},
      {11, "DataDefinitionQuery", "CREATE TABLE Table5 (col1 CHAR, col2 CHAR);"},
  };
  for (const auto& query : queries) {
    SCOPED_TRACE(query.m_Name);
    CListSource source = Access("queryTestV2000.mdb", "");
    CScriptedTableChooser chooser(query.m_Index);
    // The result is ignored on purpose. Several of these queries fail as action or parameter
    // queries, but the stored name and statement are checked either way.
    Discover(source, chooser);
    EXPECT_EQ(source.m_DBTable, query.m_Name);
    EXPECT_EQ(source.m_DBQuery, query.m_Statement);
  }
}

TEST_F(DatabaseAccess, AnActionQueryIsReportedAndNeverRun)
{
  const struct
  {
    const char* m_Database;
    int m_Index;
    const char* m_Kind;
  } actions[] = {
      {"psc-Northwind.mdb", 3, "delete, with a parameter"},
      {"psc-Northwind.mdb", 5, "append of parameter values"},
      {"psc-Northwind.mdb", 9, "update, with parameters"},
      {"queryTestV2000.mdb", 7, "make-table"},
      {"queryTestV2000.mdb", 11, "data definition"},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.m_Kind);
    // A copy the test may watch: not one byte of it changes.
    const std::string database = m_Home.Path("actions.mdb");
    std::filesystem::copy_file(ListFixture(std::string("mdb/") + action.m_Database), database,
                               std::filesystem::copy_options::overwrite_existing);
    const auto written = std::filesystem::last_write_time(database);
    const std::string bytes = ReadTestFile(database);
    // Cleared for each case, so the final check sees only the two messages of this case.
    m_Box.m_Texts.clear();
    CListSource source = TableSource(LSK_ACCESS, database, "", "");
    CScriptedTableChooser chooser(action.m_Index);
    EXPECT_FALSE(Discover(source, chooser));
    EXPECT_TRUE(m_Names.empty());
    // A project that keeps the choice reports it again when it loads.
    EXPECT_FALSE(Load(source));
    EXPECT_EQ(m_Box.m_Texts,
              std::vector<std::string>(2, "The query returns no records: it is an action query, which changes the "
                                          "database."));
    // Both the bytes and the modification time must be unchanged, so even a write of identical
    // content would be caught.
    EXPECT_EQ(ReadTestFile(database), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(database), written);
  }
}

// ToMdbSql rewrites a statement only when its meaning survives. It drops a single table's prefix,
// brackets, redundant parentheses around an AND of simple comparisons and a trailing semicolon,
// and it spaces the operators. Anything else throws CDaoException: an OR mixed with AND, a NOT, a
// bracketed name with a space, several tables, a column of another table, a string holding a
// quote, or a statement that is not a SELECT.
TEST(DatabaseAccessSql, RewritesOnlyWhatKeepsItsMeaning)
{
  EXPECT_EQ(ToMdbSql("SELECT Customers.* FROM [Customers] WHERE (((Customers.City) Is Not Null));"),
            "SELECT * FROM Customers WHERE City Is Not Null");
  EXPECT_EQ(ToMdbSql("SELECT Name FROM People WHERE (Age>30) AND (Town='Bath')"),
            "SELECT Name FROM People WHERE Age > 30 AND Town = 'Bath'");
  for (const char* sql : {"SELECT Name FROM People WHERE (Age>30 OR Age<10) AND Town='Bath'",
                          "SELECT Name FROM People WHERE NOT (Age>30 AND Town='Bath')",
                          "SELECT [Full Name] FROM People", "SELECT Name FROM People, Towns",
                          "SELECT Towns.Name FROM People", "SELECT Name FROM People WHERE Town=\"O'Hare\"",
                          "UPDATE People SET Name='x'"}) {
    EXPECT_THROW(ToMdbSql(sql), CDaoException) << sql;
  }
}

// Five failed loads, each adding one message in order: a table with no records, a copy cut at
// 100000 bytes whose table cannot be read, a copy cut at 6000 bytes reported as damaged, 8192
// bytes of one repeated value reported as not an Access database, and a missing file with the
// system's error text.
TEST_F(DatabaseAccess, ADamagedOrMissingDatabaseIsReported)
{
  // An empty table is a load failure with its own message, not an empty list.
  EXPECT_FALSE(Load(Access("queryTestV2000.mdb", "Table1")));  // no records
  const std::string cut = m_Home.Path("cut.mdb");
  WriteTruncatedCopy(ListFixture("mdb/psc-Northwind.mdb"), cut, 100000);
  EXPECT_FALSE(Load(TableSource(LSK_ACCESS, cut, "Customers", "")));
  WriteTruncatedCopy(ListFixture("mdb/psc-Northwind.mdb"), cut, 6000);
  EXPECT_FALSE(Load(TableSource(LSK_ACCESS, cut, "Customers", "")));
  const std::string garbage = m_Home.Path("garbage.mdb");
  WriteTestFile(garbage, std::string(8192, '\x5a'));
  EXPECT_FALSE(Load(TableSource(LSK_ACCESS, garbage, "Customers", "")));
  EXPECT_FALSE(Load(TableSource(LSK_ACCESS, m_Home.Path("none.mdb"), "Customers", "")));

  ASSERT_EQ(m_Box.m_Texts.size(), 5u);
  EXPECT_EQ(m_Box.m_Texts[0], "There are no records in the table or query \"Table1\".");
  EXPECT_EQ(m_Box.m_Texts[1], "The table \"Customers\" cannot be read.");
  EXPECT_NE(m_Box.m_Texts[2].find("is damaged"), std::string::npos);
  EXPECT_NE(m_Box.m_Texts[3].find("is not an Access database or is damaged"), std::string::npos);
  EXPECT_NE(m_Box.m_Texts[4].find("cannot be opened (No such file or directory)"), std::string::npos);
}

}  // namespace
