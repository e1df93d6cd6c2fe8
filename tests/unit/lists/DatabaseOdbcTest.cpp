#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DatabaseTestSupport.h"
#include "lists/database/CHeadlessOdbcSourceChooser.h"
#include "lists/database/CHeadlessTableChooser.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/OdbcConnectString.h"
#include "lists/database/Utf16.h"
#include "support/OdbcTestSource.h"

namespace {

// A data source "Contacts" over a copy of the SQLite fixture, and one "Broken" over
// a file the tests damage, defined in odbc.ini files of the test's own home.
class DatabaseOdbc : public DatabaseListTest
{
protected:
  DatabaseOdbc()
    : m_Source(m_Home, "[Broken]\nDriver=SQLite3\nDatabase=" + m_Home.Path("broken.db3") + "\nNoCreat=1\n"),
      m_Database(m_Source.Database())
  {
  }

  CListSource Odbc(const std::string& table, const std::string& connect = "ODBC;DSN=Contacts;")
  {
    return TableSource(LSK_ODBC, "", table, connect);
  }

  // A new list whose data source is still to be chosen.
  CListSource NewOdbcList()
  {
    CListSource source = Odbc("", "ODBC;");
    source.m_DBQuery.clear();
    return source;
  }

  COdbcTestSource m_Source;
  std::string m_Database;
};

TEST_F(DatabaseOdbc, TheUserPicksTheDataSourceAndOnlyItsNameIsKept)
{
  CListSource source = NewOdbcList();
  CScriptedSourceChooser sources("Contacts");
  CScriptedTableChooser tables(0);
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, tables, sources, m_Box));
  EXPECT_EQ(sources.m_Offered, (std::vector<std::string>{"Contacts", "Broken"}));
  EXPECT_EQ(tables.m_Offered, (std::vector<std::string>{"Contacts", "Suppliers", "ActiveContacts"}));
  EXPECT_EQ(source.m_DBQuery, "Select * From [Contacts]");
  EXPECT_EQ(m_Names.size(), 9u);
  // The data source brings its driver and database back at every connect: the
  // string opens the same source again without asking, and keeps nothing else.
  EXPECT_EQ(source.m_DAOConnectString, "ODBC;DSN=Contacts;");

  auto list = Load(source);
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(DatabaseOdbc, ReadsTablesAndViewsByPosition)
{
  auto list = Load(Odbc("Contacts"));
  ASSERT_TRUE(list);
  EXPECT_EQ(m_Count, 8);
  EXPECT_EQ(RecordValues(*list, 0), (std::vector<std::string>{"Anna", "Müller", "anna.mueller@example.com",
                                                              "Müller GmbH", "München", "Germany", "2001-03-14",
                                                              "1250.5", "1"}));
  EXPECT_EQ(RecordValues(*list, 7)[2], "");  // NULL
  EXPECT_EQ(RecordValues(*list, 3)[7], "3.75");
  // Back to an earlier record, the same one again, and past the end.
  EXPECT_EQ(RecordValues(*list, 1)[1], "García");
  EXPECT_EQ(RecordValues(*list, 1)[1], "García");
  EXPECT_TRUE(RecordValues(*list, 8).empty());
  EXPECT_EQ(RecordValues(*list, 6)[0], "Zoë");

  auto view = Load(Odbc("activecontacts"));
  ASSERT_TRUE(view);
  EXPECT_EQ(m_Count, 5);
  EXPECT_EQ(m_Names, (std::vector<std::string>{"FirstName", "LastName", "Email"}));
  EXPECT_EQ(RecordValues(*view, 4)[1], "Smith-Jones");
}

TEST_F(DatabaseOdbc, ATableNameNeverChangesWhatTheStatementDoes)
{
  ASSERT_TRUE(RunPython(R"py(
import sys, sqlite3
con = sqlite3.connect(sys.argv[1])
con.execute('CREATE TABLE "odd"" name]" (Email TEXT)')
con.execute("INSERT INTO \"odd\"\" name]\" VALUES ('odd@example.com')")
con.commit()
)py",
                        {m_Database}));
  auto odd = Load(Odbc("odd\" name]"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(RecordValues(*odd, 0), (std::vector<std::string>{"odd@example.com"}));
}

// A driver's SQL can load a library (the one below leaves a mark when it is loaded)
// or change the data: no statement reaches the driver but the one composed for a table.
TEST_F(DatabaseOdbc, NoStatementButATablesOwnReachesTheDriver)
{
  const std::string marker = m_Home.Path("loaded");
  setenv("RQ_LOADED_MARKER", marker.c_str(), 1);
  const std::string library = RQ_MARKER_LIBRARY;
  for (const std::string& statement :
       {"Select load_extension('" + library + "') AS Email", std::string("SELECT Email FROM Contacts WHERE 1"),
        std::string("Select * From [Contacts]; DROP TABLE Suppliers"),
        std::string("Select * From [Contacts] union select * from [Suppliers]"),
        std::string("Select * From [Suppliers\"; DROP TABLE \"Suppliers]"), std::string("DELETE FROM Suppliers"),
        std::string("SELECT 1; DELETE FROM Suppliers")}) {
    SCOPED_TRACE(statement);
    CListSource source = Odbc("Contacts");
    source.m_DBQuery = statement;
    m_Box.m_Texts.clear();
    EXPECT_FALSE(Load(source));
    EXPECT_EQ(m_Box.m_Texts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the library was loaded";
  }
  unsetenv("RQ_LOADED_MARKER");
  auto suppliers = Load(Odbc("Suppliers"));
  ASSERT_TRUE(suppliers);
  EXPECT_EQ(m_Count, 3);
}

TEST_F(DatabaseOdbc, SourcesThatCannotBeOpenedAreReported)
{
  CHeadlessTableChooser tables;
  CHeadlessOdbcSourceChooser nobody;
  CListSource source = Odbc("");
  source.m_DAOConnectString = "ODBC;";
  EXPECT_FALSE(DiscoverDaoTables(source, m_Names, tables, nobody, m_Box));
  EXPECT_EQ(source.m_DAOConnectString, "ODBC;");

  EXPECT_FALSE(Load(Odbc("Contacts", "ODBC;DSN=Nowhere;")));

  // A database file cut short or overwritten.
  WriteTruncatedCopy(m_Database, m_Home.Path("broken.db3"), 5000);
  EXPECT_FALSE(Load(Odbc("Contacts", "ODBC;DSN=Broken;")));
  WriteTestFile(m_Home.Path("broken.db3"), std::string(8192, 'x'));
  EXPECT_FALSE(Load(Odbc("Contacts", "ODBC;DSN=Broken;")));

  ASSERT_EQ(m_Box.m_Texts.size(), 4u);
  EXPECT_EQ(m_Box.m_Texts[0], "No ODBC data source was chosen.");
  EXPECT_EQ(m_Box.m_Texts[1], "The ODBC connect string names the data source \"Nowhere\", which is not an ODBC data "
                              "source of this system. It was not opened; choose the data source again.");
  // The driver opens a damaged file without a word; its tables are then not there.
  EXPECT_EQ(m_Box.m_Texts[2], "The table \"Contacts\" cannot be found in the data source.");
  EXPECT_EQ(m_Box.m_Texts[3], "The table \"Contacts\" cannot be found in the data source.");
}

// A stored connect string names where to connect and as whom, and nothing else: no
// library to load (the one below leaves a mark when it is loaded), no trace to
// write, no database to create.
TEST_F(DatabaseOdbc, AStoredConnectStringCarriesOnlyWhereToConnectAndAsWhom)
{
  const std::string library = RQ_MARKER_LIBRARY;
  const std::string marker = m_Home.Path("loaded");
  setenv("RQ_LOADED_MARKER", marker.c_str(), 1);
  WriteTestFile(m_Home.Path("evil.dsn"), "[ODBC]\nDRIVER=" + library + "\nDatabase=" + m_Database + "\n");
  const std::string saved = m_Home.Path("saved.dsn");
  const std::string trace = m_Home.Path("trace.txt");
  const std::string created = m_Home.Path("created.db3");
  const struct
  {
    std::string m_Connect;
    std::string m_Named;  // what the refusal names
  } cases[] = {
      {"ODBC;DRIVER=" + library + ";Database=" + m_Database + ";", library},
      {"ODBC;Driver={" + library + "};Database=" + m_Database + ";", library},
      {"ODBC;DRIVER=librq_marker_library.so;Database=" + m_Database + ";", "librq_marker_library.so"},
      {"ODBC;DRIVER=SQLite3;Database=" + m_Database + ";LoadExt=" + library + ";", "\"LoadExt\""},
      {"ODBC;DSN=Contacts;loadext=" + library + ";", "\"loadext\""},
      // Hidden in a braced value, for a driver that reads every ";" as a separator.
      {"ODBC;DSN=Contacts;UID={x;LoadExt=" + library + ";};", "\"LoadExt\""},
      {"ODBC;FILEDSN=" + m_Home.Path("evil.dsn") + ";", "\"FILEDSN\""},
      {"ODBC;DSN=Contacts;SAVEFILE=" + saved + ";", "\"SAVEFILE\""},
      {"ODBC;DRIVER=SQLite3;Database=" + m_Database + ";DMConnAttr=[105]=/tmp/trace;", "\"DMConnAttr\""},
      {"ODBC;DSN=Contacts;pqopt={sslkey=engine:key};", "\"pqopt\""},
      // Keys no list of dangerous ones knew: a driver's trace file, and anything else.
      {"ODBC;DRIVER=SQLite3;Database=" + m_Database + ";Tracefile=" + trace + ";", "\"Tracefile\""},
      {"ODBC;DSN=Contacts;Tracefile=" + trace + ";", "\"Tracefile\""},
      {"ODBC;DSN=Contacts;StepAPI=1;", "\"StepAPI\""},
      // A database the driver would make, or one in memory.
      {"ODBC;DRIVER=SQLite3;Database=" + created + ";", created},
      {"ODBC;DRIVER=SQLite3;DBQ=" + m_Home.Root() + ";", m_Home.Root()},
      {"ODBC;DRIVER=SQLite3;Database=:memory:;", ":memory:"},
      // A data source brings its own driver and database.
      {"ODBC;DSN=Contacts;Database=" + created + ";", "\"Database\""},
      {"ODBC;DSN=Contacts;DRIVER=SQLite3;", "\"DRIVER\""},
      {"ODBC;DSN=Nowhere;", "\"Nowhere\""},
      // A password that a driver without braces would read as attributes, named without showing it.
      {"ODBC;DSN=Contacts;PWD={s3cr;Tracefile=" + trace + "};", "a password with"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Connect);
    m_Box.m_Texts.clear();
    EXPECT_FALSE(Load(Odbc("Contacts", c.m_Connect)));
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    EXPECT_EQ(m_Box.m_Texts[0].rfind("The ODBC connect string ", 0), 0u) << m_Box.m_Texts[0];
    EXPECT_NE(m_Box.m_Texts[0].find(c.m_Named), std::string::npos) << m_Box.m_Texts[0];
    EXPECT_EQ(m_Box.m_Texts[0].find("s3cr"), std::string::npos) << m_Box.m_Texts[0];
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the library was loaded";
    EXPECT_FALSE(std::filesystem::exists(saved)) << "the driver manager wrote a file";
    EXPECT_FALSE(std::filesystem::exists(trace)) << "the driver wrote a trace";
    EXPECT_FALSE(std::filesystem::exists(created)) << "the driver made a database";
  }
  unsetenv("RQ_LOADED_MARKER");

  // A data source and the user; a driver named as the driver manager knows it, in
  // any letter case, with its database file.
  for (const std::string& connect : {std::string("ODBC;DSN=Contacts;"), std::string("ODBC;dsn=contacts;UID=ann;"),
                                     "ODBC;DRIVER={sqlite3};Database=" + m_Database + ";"}) {
    SCOPED_TRACE(connect);
    m_Box.m_Texts.clear();
    ASSERT_TRUE(Load(Odbc("Contacts", connect)));
    EXPECT_EQ(m_Count, 8);
    EXPECT_TRUE(m_Box.m_Texts.empty());
  }
}

TEST_F(DatabaseOdbc, ADataSourceKeepsItsOwnExtensionsOutOfTheStoredString)
{
  // The user's own data source may load an extension; the string the project keeps
  // names the data source only, and opens again.
  WriteTestFile(m_Home.Path("odbc.ini"), "[Contacts]\nDriver=SQLite3\nDatabase=" + m_Database +
                                             "\nLoadExt=" + m_Home.Path("no-such-extension.so") + "\n");
  CListSource source = NewOdbcList();
  CScriptedSourceChooser sources("Contacts");
  CScriptedTableChooser tables(0);
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, tables, sources, m_Box));
  EXPECT_EQ(source.m_DAOConnectString.find("LoadExt"), std::string::npos) << source.m_DAOConnectString;
  EXPECT_EQ(source.m_DAOConnectString.rfind("ODBC;DSN=Contacts;", 0), 0u) << source.m_DAOConnectString;
  ASSERT_TRUE(Load(source));
  EXPECT_EQ(m_Count, 8);
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST(DatabaseOdbcConnectString, KeepsBracedValuesAndDropsPasswords)
{
  const COdbcAttributes attributes =
      ParseOdbcConnectString("DRIVER={SQL Server};SERVER=db;UID=ann;PWD={se;cr}}et};Trusted=no");
  ASSERT_EQ(attributes.size(), 5u);
  EXPECT_EQ(attributes[0].second, "SQL Server");
  EXPECT_EQ(attributes[3].second, "se;cr}et");
  EXPECT_TRUE(NamesOdbcSource(attributes));
  EXPECT_FALSE(NamesOdbcSource(ParseOdbcConnectString("UID=ann;")));
  EXPECT_EQ(FormatOdbcConnectString(WithoutOdbcPassword(attributes)),
            "DRIVER={SQL Server};SERVER=db;UID=ann;Trusted=no;");
  EXPECT_EQ(FormatOdbcConnectString(ParseOdbcConnectString(FormatOdbcConnectString(attributes))),
            FormatOdbcConnectString(attributes));
  EXPECT_EQ(StripOdbcPrefix("odbc;DSN=x;"), "DSN=x;");
}

TEST(DatabaseOdbcConnectString, AProjectKeepsTheDataSourceAndTheUserOrTheDriverAndWhereItsDataIs)
{
  const struct
  {
    const char* m_Reported;  // as a driver completes the connect string
    const char* m_Stored;
  } cases[] = {
      {"DSN=Contacts;Database=/data/c.db;UID=ann;Tracefile=/tmp/t;LoadExt=x.so;DRIVER=SQLite3;", "DSN=Contacts;UID=ann;"},
      {"DRIVER=SQLite3;Database=/data/c.db;StepAPI=0;Timeout=100;", "DRIVER=SQLite3;Database=/data/c.db;"},
      {"DRIVER={PostgreSQL};SERVER=db;PORT=5432;UID=ann;SSLmode=require;", "DRIVER=PostgreSQL;SERVER=db;PORT=5432;UID=ann;"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatOdbcConnectString(StorableOdbcAttributes(ParseOdbcConnectString(c.m_Reported))), c.m_Stored)
        << c.m_Reported;
}

TEST(DatabaseOdbcConnectString, ThePasswordIsTakenOutForStorageAndPutBackToConnect)
{
  const struct
  {
    const char* m_Stored;
    const char* m_Kept;
    const char* m_Password;  // what was taken out ("" when none)
  } cases[] = {{"ODBC;DSN=crm;UID=mailer;PWD=hunter2;", "ODBC;DSN=crm;UID=mailer;", "hunter2"},
               {"ODBC;DRIVER={SQL Server};PASSWORD={a;b};", "ODBC;DRIVER={SQL Server};", "a;b"},
               {"ODBC;DSN=crm;", "ODBC;DSN=crm;", ""}};
  for (const auto& c : cases) {
    std::string password;
    EXPECT_EQ(TakeOdbcPassword(c.m_Stored, password), c.m_Kept) << c.m_Stored;
    EXPECT_EQ(password, c.m_Password) << c.m_Stored;
  }
  EXPECT_EQ(WithOdbcPassword("ODBC;DSN=crm;UID=mailer;", "se;cret"), "ODBC;DSN=crm;UID=mailer;PWD={se;cret};");
  EXPECT_EQ(WithOdbcPassword("ODBC;DSN=crm;PWD=own;", "other"), "ODBC;DSN=crm;PWD=own;");
  EXPECT_EQ(WithOdbcPassword("ODBC;DSN=crm;", ""), "ODBC;DSN=crm;");
}

TEST(DatabaseUtf16, RoundTripsAndReplacesBrokenUnits)
{
  const std::string text = "Zoë 😀 €";
  EXPECT_EQ(Utf8ToUtf16(text), u"Zoë 😀 €");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\xFFFD" "b");
}

}  // namespace
