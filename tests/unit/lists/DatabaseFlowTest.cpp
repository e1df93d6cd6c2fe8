/*
 * Exercises the path from a list source to loaded records above any one reader. It covers
 * DiscoverDaoTables choosing a table, CMailingList::Open and OpenDaoList loading it, and
 * ReportDaoException turning an exception into a message. The DatabaseFlow fixture makes a folder
 * under the test home, writes dBASE tables into it with a Python script, and hands a recording
 * message box and a headless ODBC source chooser to the calls. Tests check which table is chosen
 * and when the chooser is consulted, which failures ask for the project to be forgotten, that a
 * changed workbook stops reads, and that only regular files reach the readers.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "DatabaseTestSupport.h"
#include "lists/CMailingList.h"
#include "lists/database/CHeadlessOdbcSourceChooser.h"
#include "lists/database/CHeadlessTableChooser.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/ReportDaoException.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

// A folder with the tables the case needs, written by Debian's python3-dbf.
class DatabaseFlow : public HomeTest
{
protected:
  void SetUp() override
  {
    m_Folder = m_Home.Path("lists");
    std::filesystem::create_directories(m_Folder);
  }

  void WriteTables(const std::vector<std::string>& tables, int records = 2)
  {
    // The script takes the folder and the count as its first two arguments and every later one as
    // a table name, so this order must be kept.
    std::vector<std::string> args{m_Folder, std::to_string(records)};
    args.insert(args.end(), tables.begin(), tables.end());
    ASSERT_TRUE(RunPython(R"py(
import sys, dbf
folder, records = sys.argv[1], int(sys.argv[2])
for name in sys.argv[3:]:
    t = dbf.Table(folder + "/" + name + ".dbf", "NAME C(20); EMAIL C(40)", dbf_type="db3")
    t.open(dbf.READ_WRITE)
    for i in range(records):
        t.append((name + str(i), "%s%d@example.com" % (name, i)))
    t.close()
)py",
                          args));
  }

  // The folder as a dBASE database, with the table already chosen when one is named.
  CListSource Source(const std::string& table = "")
  {
    CListSource source;
    source.m_DBFileType = LSK_DBASE;
    source.m_DBFile = m_Folder;
    source.m_DAOConnectString = "dBASE 5.0;";
    if (!table.empty()) {
      source.m_DBTable = table;
      source.m_DBQuery = "Select * From [" + table + "]";
    }
    return source;
  }

  // Stores a profile value so tests can check that a failed load leaves it as it was.
  void RememberCurrentProject() { PutRegistryString("Settings", "CurrentProjectFile", "/home/user/list.prj"); }
  std::string CurrentProject() { return GetRegistryString("Settings", "CurrentProjectFile", ""); }

  std::string m_Folder;
  CRecordingMessageBox m_Box;
  // The headless ODBC chooser and the recording box are what every DiscoverDaoTables call here
  // receives.
  CHeadlessOdbcSourceChooser m_NoSource;
  std::vector<std::string> m_Names;
};

TEST_F(DatabaseFlow, TheOnlyTableIsTakenWithoutAsking)
{
  WriteTables({"people"});
  CListSource source = Source();
  CScriptedTableChooser chooser(0);
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, chooser, m_NoSource, m_Box));
  EXPECT_EQ(chooser.m_Calls, 0);
  EXPECT_EQ(source.m_DBTable, "people");
  EXPECT_EQ(source.m_DBQuery, "Select * From [people]");
  EXPECT_EQ(m_Names, (std::vector<std::string>{"NAME", "EMAIL"}));
}

TEST_F(DatabaseFlow, ClosingTheChoiceTakesTheFirstAndAnEarlierChoiceIsKept)
{
  WriteTables({"beta", "alpha", "gamma"});
  CListSource source = Source();
  // CHeadlessTableChooser acts as a closed dialog. The result is alpha, first by sorted name,
  // although beta was written first.
  CHeadlessTableChooser closes;
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, closes, m_NoSource, m_Box));
  EXPECT_EQ(source.m_DBTable, "alpha");

  // A second pass of the wizard (after Back) keeps the table chosen before.
  source = Source("gamma");
  CScriptedTableChooser chooser(1);
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, chooser, m_NoSource, m_Box));
  EXPECT_EQ(chooser.m_Calls, 0);
  EXPECT_EQ(source.m_DBTable, "gamma");

  // A name of fewer than three characters is no choice yet.
  source.m_DBTable = "ga";
  ASSERT_TRUE(DiscoverDaoTables(source, m_Names, chooser, m_NoSource, m_Box));
  EXPECT_EQ(chooser.m_Offered, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  // With the short name ignored, the chooser is asked again: it is offered the sorted names, and
  // its index 1 gives beta.
  EXPECT_EQ(source.m_DBTable, "beta");
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(DatabaseFlow, AFolderWithoutTablesIsReportedWhenItsFieldsAreRead)
{
  CListSource source = Source();
  CHeadlessTableChooser chooser;
  // With no table in the folder, discovery fails with one message. It leaves the table and field
  // names empty but keeps the connect string.
  EXPECT_FALSE(DiscoverDaoTables(source, m_Names, chooser, m_NoSource, m_Box));
  EXPECT_EQ(source.m_DBTable, "");
  EXPECT_EQ(source.m_DAOConnectString, "dBASE 5.0;");
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_TRUE(m_Names.empty());
}

TEST_F(DatabaseFlow, OnlyAFailedFieldReadAsksForTheProjectToBeForgotten)
{
  WriteTables({"people"});
  CMailingList list;

  // The database itself cannot be opened: the project is kept for the next start.
  CListSource moved = Source("people");
  moved.m_DBFile = m_Home.Path("moved");
  CListOpenFailure failure;
  // When the folder itself cannot be opened, m_bForgetProject stays false.
  EXPECT_FALSE(list.Open(moved, m_Box, failure));
  EXPECT_FALSE(failure.m_bForgetProject);

  // The database opens but its table is gone: the project is to be forgotten.
  CListSource renamed = Source("people");
  // Here the folder opens but the query names a table that is not there. Only this field-name
  // failure sets m_bForgetProject.
  renamed.m_DBQuery = "Select * From [renamed]";
  EXPECT_FALSE(list.Open(renamed, m_Box, failure));
  EXPECT_TRUE(failure.m_bForgetProject);
  // The database has shown both reasons itself.
  EXPECT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_EQ(failure.m_Text, "");

  // The load itself tells its caller, and writes no profile value.
  RememberCurrentProject();
  CListSource source = Source("renamed");
  std::vector<std::string> names;
  int count = 0;
  bool fieldNamesFailed = false;
  // The optional last argument tells the caller that the field names failed. The profile value set
  // just before is unchanged, so any forgetting is left to the caller.
  EXPECT_FALSE(OpenDaoList(source, names, count, m_Box, &fieldNamesFailed));
  EXPECT_TRUE(fieldNamesFailed);
  EXPECT_EQ(CurrentProject(), "/home/user/list.prj");
}

TEST_F(DatabaseFlow, AWorkbookThatChangesAfterLoadingReadsNoMore)
{
  const std::string workbook = m_Home.Path("ragged.xls");
  std::filesystem::copy_file(ListFixture("xls/ragged.xls"), workbook);
  CMailingList list;
  CListOpenFailure failure;
  ASSERT_TRUE(list.Open(TableSource(LSK_EXCEL, workbook, "Sheet1$", "Excel 5.0;"), m_Box, failure));
  std::vector<std::string> values;
  int count = 0;
  ASSERT_TRUE(list.ReadRecord(0, values, count));
  EXPECT_EQ(list.GetReadError(), "");
  // Saved again, even unchanged: its records may not be the ones that were loaded.
  const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, workbook.c_str(), later, 0), 0);
  EXPECT_FALSE(list.ReadRecord(0, values, count));
  // A refused read leaves count at 0, and GetReadError names the workbook and asks for the project
  // to be reopened.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list.GetReadError(), "The mailing list file has changed since it was loaded: " + workbook +
                                     ". Open the project again to send to the list as it is now.");
}

TEST_F(DatabaseFlow, AnEmptyTableCannotBeLoaded)
{
  WriteTables({"empty"}, 0);
  RememberCurrentProject();
  CListSource source = Source("empty");
  std::vector<std::string> names;
  // count starts at 7, so the test can see that the failed load leaves it untouched even though
  // names is filled with the two fields.
  int count = 7;
  EXPECT_FALSE(OpenDaoList(source, names, count, m_Box));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(count, 7);
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_EQ(m_Box.m_Texts[0], "There are no records in the table or query \"empty\".");
  EXPECT_EQ(CurrentProject(), "/home/user/list.prj");
}

TEST_F(DatabaseFlow, TheWindowsAddressBookIsReportedAsNotAvailable)
{
  CListSource source;
  source.m_DBFileType = LSK_ADDRESS_BOOK;
  source.m_DAOConnectString = "Outlook 9.0;MAPILEVEL=;TABLETYPE=1;";
  CHeadlessTableChooser chooser;
  const std::string exportPath = m_Home.Path("list.tmp");
  // No table can be chosen and no export file is written. The single message says the source is
  // not available.
  EXPECT_FALSE(ExportOutlookTable(source, "", exportPath, m_Names, chooser, m_Box));
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("not available on this system"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(exportPath));
}

// A pipe would make an open wait for a writer, a device would be read as if it
// were the file: neither reaches a reader, whether the file is the database or a
// table's memo file.
TEST_F(DatabaseFlow, OnlyRegularFilesReachTheReaders)
{
  const std::string pipe = m_Home.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string zero = m_Home.Path("zero");
  // A symbolic link to /dev/zero stands for a device the readers must refuse.
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);

  // A dBASE table whose memo file is a pipe, a Paradox table whose memo file is one.
  ASSERT_TRUE(RunPython(R"py(
import sys, dbf
t = dbf.Table(sys.argv[1] + "/people.dbf", "NAME C(20); NOTE M", dbf_type="db3")
t.open(dbf.READ_WRITE)
t.append(("Ann", "A note"))
t.close()
)py",
                        {m_Folder}));
  // The memo file is replaced by a pipe after the table is written, so the table itself stays a
  // regular file.
  std::filesystem::remove(m_Folder + "/people.dbt");
  ASSERT_EQ(mkfifo((m_Folder + "/people.dbt").c_str(), 0600), 0);
  // The Paradox table is copied as a regular file, and only its memo file is a pipe.
  std::filesystem::copy_file(RQ_TEST_FIXTURES "/lists/paradox/gnumeric-contacts.db", m_Folder + "/contacts.db");
  ASSERT_EQ(mkfifo((m_Folder + "/contacts.mb").c_str(), 0600), 0);

  const struct
  {
    int m_Kind;
    std::string m_Database;
    std::string m_Table;
    std::string m_Reason;
  } cases[] = {
      {LSK_EXCEL, pipe, "Sheet1$", "Not a regular file"},
      {LSK_EXCEL, zero, "Sheet1$", "Not a regular file"},
      {LSK_EXCEL, m_Home.Root(), "Sheet1$", "Is a directory"},
      {LSK_EXCEL, m_Home.Path("none.xls"), "Sheet1$", "No such file or directory"},
      {LSK_ACCESS, pipe, "Contacts", "Not a regular file"},
      {LSK_ACCESS, zero, "Contacts", "Not a regular file"},
      {LSK_OUTLOOK, pipe, "Contacts", "Not a regular file"},
      {LSK_DBASE, m_Folder, "people", "Not a regular file"},
      {LSK_PARADOX, m_Folder, "contacts", "Not a regular file"},
  };
  // Every case expects one message carrying, in parentheses, the reason the path was refused. For
  // the dBASE and Paradox cases the folder opens, and the refusal comes from the memo file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Database + " " + c.m_Table);
    m_Box.m_Texts.clear();
    // Source supplies the dBASE connect string and the query. The kind and path are then
    // overwritten per case.
    CListSource source = Source(c.m_Table);
    source.m_DBFileType = c.m_Kind;
    source.m_DBFile = c.m_Database;
    std::vector<std::string> names;
    int count = 0;
    EXPECT_FALSE(OpenDaoList(source, names, count, m_Box));
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    EXPECT_NE(m_Box.m_Texts[0].find("(" + c.m_Reason + ")"), std::string::npos) << m_Box.m_Texts[0];
  }
}

TEST(DatabaseReport, ShowsTheDescriptionOrTheStatusCode)
{
  CRecordingMessageBox box;
  // A description is shown as it stands. With an empty description, the message is a fixed text
  // followed by the status code in lower-case hex without a prefix.
  ReportDaoException(CDaoException("Could not find file."), box);
  ReportDaoException(CDaoException("", 0x80040E14L), box);
  ASSERT_EQ(box.m_Texts.size(), 2u);
  EXPECT_EQ(box.m_Texts[0], "Could not find file.");
  EXPECT_EQ(box.m_Texts[1], "Error reading specified database file.  Data access exception: 80040e14");
  EXPECT_EQ(box.m_Types[1], MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
