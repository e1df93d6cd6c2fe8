/*
 * Tests how CRavenqulDoc loads a mailing list, reads its records and swaps the list for another
 * file. The fixture sets a list kind and a path on a copy of the document's list source and loads
 * it, with ShowOutcome putting any notices into the recording message box. Loading fills the field
 * names, the record count and a status table kept by record slot. ReadRecord then gives one
 * record's values and its status, split into a selection flag and a result. CRecordingFrame stands
 * in for the frame that keeps the profile's current project, and CFakeDatabaseList stands in for
 * the database layer.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/ListStructureCheck.h"
#include "project/RecordStatus.h"
#include "settings/ProfileStore.h"
#include "support/ListFixtures.h"
#include "support/TestHome.h"

namespace {

class MailingListTest : public HomeTest
{
protected:
  // Changes only the kind and the path, so a table, statement or connect string the test set
  // beforehand still applies.
  bool Load(int kind, const std::string& path)
  {
    // The table, its statement and the connect string stay as the test set them.
    CListSource source = m_Doc.GetListSource();
    source.m_DBFileType = kind;
    source.m_DBFile = path;
    m_Doc.SetListSource(source);
    // True only when the load succeeded; its notices land in m_Box.
    return ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox());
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
    // The selection and result outputs are discarded here; tests that need them call ReadRecord
    // themselves.
    r.m_bRead = m_Doc.ReadRecord(record, selected, result, r.m_Values, r.m_Count);
    return r;
  }

  Values FieldNames() const
  {
    // GetFieldNames may hold more entries than are in use, so only the first GetFieldCount are
    // taken.
    return Values(m_Doc.GetFieldNames().begin(), m_Doc.GetFieldNames().begin() + m_Doc.GetFieldCount());
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(MailingListTest, AShortRecordNeverShowsThePreviousRecordsValues)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name,Email,City\nAnn,ann@example.com,Rome\nBob\n"));
  Values values;
  int selected = 0;
  int result = 0;
  int count = 0;
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  // count is the number of values the record really has; the two missing fields come back empty
  // rather than holding the previous record's values.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(values, (Values{"Bob", "", ""}));
}

TEST_F(MailingListTest, AFileThatCannotBeOpenedKeepsTheListAndSaysWhy)
{
  ASSERT_TRUE(LoadText(LSK_TAB_TEXT, "Name\nAnn\n"));
  CRecordingFrame frame;
  m_Doc.SetFrame(&frame);
  // Both a missing file and a directory must fail the change.
  for (const std::string& path : {m_Home.Path("missing.txt"), m_Home.Root()}) {
    SCOPED_TRACE(path);
    m_Box.m_Texts.clear();
    EXPECT_FALSE(ShowOutcome(m_Doc.ChangeDBFile(path), m_Doc.GetMessageBox()));
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    // The message names the path that failed.
    EXPECT_NE(m_Box.m_Texts[0].find(path), std::string::npos);
    EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("list.txt"));
    EXPECT_EQ(Read(0).m_Values, (Values{"Ann"}));
  }
  // The frame, which keeps the profile's current project, is told to forget it;
  // without a frame nothing writes the profile.
  EXPECT_EQ(frame.m_ProjectFiles, (Values{"", ""}));
  m_Doc.SetFrame(nullptr);
  PutRegistryString("Settings", "CurrentProjectFile", "/p/Spring.prj");
  // Without a frame, the profile value must survive the failure.
  EXPECT_FALSE(ShowOutcome(m_Doc.ChangeDBFile(m_Home.Path("missing.txt")), m_Doc.GetMessageBox()));
  EXPECT_EQ(GetRegistryString("Settings", "CurrentProjectFile", "?"), "/p/Spring.prj");

  ASSERT_EQ(mkfifo(m_Home.Path("pipe").c_str(), 0600), 0);
  // A FIFO is not a regular file, and it is not loaded.
  EXPECT_FALSE(Load(LSK_COMMA_TEXT, m_Home.Path("pipe")));
}

TEST_F(MailingListTest, ADatabaseWhoseTableIsGoneHasTheFrameForgetTheProject)
{
  // A dBASE database is the folder of its tables.
  const std::string folder = m_Home.Path("lists");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(ListFixture("dbf/pydbf-contacts-db3.dbf"), folder + "/people.dbf");
  CRecordingFrame frame;
  m_Doc.SetFrame(&frame);

  // The database itself cannot be opened: the project is kept for the next start.
  m_Doc.SetListSource(LSK_DBASE, "", "dBASE 5.0;");
  m_Doc.SetListTable("people", "Select * From [people]");
  // The database cannot be opened at all, so the frame is not told anything.
  EXPECT_FALSE(Load(LSK_DBASE, m_Home.Path("moved")));
  EXPECT_TRUE(frame.m_ProjectFiles.empty());

  // The database opens but its table is gone: the frame forgets the project.
  m_Doc.SetListTable("people", "Select * From [renamed]");
  // The database opens but the statement's table is missing, so the frame is told to forget the
  // project.
  EXPECT_FALSE(Load(LSK_DBASE, folder));
  EXPECT_EQ(frame.m_ProjectFiles, (Values{""}));
  // One message for each of the two failures.
  EXPECT_EQ(m_Box.m_Texts.size(), 2u);
  m_Doc.SetFrame(nullptr);
}

TEST_F(MailingListTest, AWorkbookThatChangesAfterLoadingReadsNoMore)
{
  const std::string workbook = m_Home.Path("ragged.xls");
  std::filesystem::copy_file(ListFixture("xls/ragged.xls"), workbook);
  m_Doc.SetListSource(LSK_EXCEL, "", "Excel 5.0;");
  m_Doc.SetListTable("Sheet1$", "Select * From [Sheet1$]");
  ASSERT_TRUE(Load(LSK_EXCEL, workbook));
  std::vector<std::string> values;
  int selected = 0;
  int result = 0;
  int count = 0;
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  // Saved again, even unchanged: its records may not be the ones that were loaded.
  const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
  // A new modification time alone is enough to stop reads, even though the bytes are unchanged.
  ASSERT_EQ(utimensat(AT_FDCWD, workbook.c_str(), later, 0), 0);
  EXPECT_FALSE(m_Doc.ReadRecord(0, selected, result, values, count));
  EXPECT_EQ(count, 0);
  // A refused read still gives one empty value per field and a count of zero.
  EXPECT_EQ(values, Values(static_cast<std::size_t>(m_Doc.GetFieldCount()), ""));
  EXPECT_EQ(m_Doc.GetListReadError(), "The mailing list file has changed since it was loaded: " + workbook +
                                          ". Open the project again to send to the list as it is now.");

  // Loaded again, the list is what the file holds now.
  ASSERT_TRUE(Load(LSK_EXCEL, workbook));
  EXPECT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  EXPECT_EQ(m_Doc.GetListReadError(), "");
}

TEST_F(MailingListTest, ChangeDBFileKeepsTheStatusBytesBySlot)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name\nAnn\nBob\n"));
  // The status keeps the selection flag and the result together: here slot 1 is selected with
  // result 1, and slot 0 holds neither.
  m_Doc.GetRecordTable().SetStatus(1, RS_SELECTED | 1);
  m_Doc.GetRecordTable().SetStatus(0, 0);
  CRecordingView view;
  m_Doc.AddView(view);
  WriteTestFile(m_Home.Path("other.csv"), "Name\nCid\nDan\nEve\n");
  // Three records replace two; the statuses stay with slots 0 and 1, not with the people who were
  // in them.
  ASSERT_TRUE(ShowOutcome(m_Doc.ChangeDBFile(m_Home.Path("other.csv")), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetRecordCount(), 3);
  // The views reload fully once.
  EXPECT_EQ(view.m_Calls, (Values{"LoadPages(full)"}));
  int selected = 0;
  int result = 0;
  int count = 0;
  Values values;
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  EXPECT_EQ(values, (Values{"Dan"}));
  // ReadRecord splits the stored RS_SELECTED | 1 back into its two parts.
  EXPECT_EQ(selected, RS_SELECTED);
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  EXPECT_EQ(selected, 0);
}

TEST_F(MailingListTest, AFailedChangeDBKeepsTheDatabaseListUsable)
{
  m_Doc.SetListTable("Customers", "Select * From [Customers]");
  ASSERT_TRUE(Load(LSK_ACCESS, ListFixture("mdb/psc-Northwind.mdb")));
  const Values names = FieldNames();
  const int records = m_Doc.GetRecordCount();
  const Values first = Read(0).m_Values;
  // A baseline taken from the loaded database, checked again after each failed change.
  ASSERT_EQ(first[0], "ALFKI");

  // A database that is not there, and one without the table.
  for (const std::string& path : {m_Home.Path("none.mdb"), ListFixture("mdb/queryTestV2000.mdb")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ShowOutcome(m_Doc.ChangeDBFile(path), m_Doc.GetMessageBox()));
    // Neither failure changes anything of the loaded list: path, field names, record count and
    // first record all stay.
    EXPECT_EQ(m_Doc.GetListSource().m_DBFile, ListFixture("mdb/psc-Northwind.mdb"));
    EXPECT_EQ(FieldNames(), names);
    EXPECT_EQ(m_Doc.GetRecordCount(), records);
    EXPECT_EQ(Read(0).m_Values, first);
  }
  // Each failure gives exactly one message.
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
  // contacts.txt beside the project exists, but it must not be used for the path named in other/.
  EXPECT_FALSE(ShowOutcome(m_Doc.ChangeDBFile(m_Home.Path("other/contacts.txt")), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("other/list.txt"));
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
  // The working directory holds a file of the same name with other content, which shows which
  // folder is read.
  std::filesystem::current_path(m_Home.Path("work"));
  m_Doc.SetPathName(m_Home.Path("projects/Spring.prj"));

  const bool loaded = Load(LSK_COMMA_TEXT, "rel.csv");
  const Values values = Read(0).m_Values;
  // The reason is the one of the path looked at, not of the working directory.
  const bool folderLoaded = ShowOutcome(m_Doc.ChangeDBFile("folder.csv"), m_Doc.GetMessageBox());
  // Restored before any assertion, so that a failing one cannot leave later tests in another
  // directory.
  std::filesystem::current_path(cwd);

  EXPECT_TRUE(loaded);
  EXPECT_EQ(values, (Values{"From the project folder"}));
  EXPECT_FALSE(folderLoaded);
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  // The "(Is a directory)" reason belongs to the path in the project folder; the working directory
  // has no such entry.
  EXPECT_NE(m_Box.m_Texts[0].find(m_Home.Path("projects/folder.csv") + " (Is a directory)"), std::string::npos)
      << m_Box.m_Texts[0];
}

TEST_F(MailingListTest, RecordIndexesOutsideTheListReadNothing)
{
  ASSERT_TRUE(LoadText(LSK_COMMA_TEXT, "Name\nAnn\n"));
  // -1 is below the list, 1 is one past its only record, and 199999 and 200000 are the table's
  // last slot and one past it.
  for (const int record : {-1, 1, 199999, 200000}) {
    SCOPED_TRACE(record);
    Values values{"stale", "values"};
    int selected = -1;
    int result = -1;
    int count = -1;
    EXPECT_FALSE(m_Doc.ReadRecord(record, selected, result, values, count));
    EXPECT_EQ(count, 0);
    // Stale values are replaced by one empty string per field, and this list has one field.
    EXPECT_EQ(values, (Values{""}));
  }
  int selected = -1;
  int result = -1;
  int count = -1;
  Values values;
  // Even for an index out of range, the status outputs are set to zero.
  m_Doc.ReadRecord(-1, selected, result, values, count);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(result, 0);
}

TEST_F(MailingListTest, TheWizardsHeaderReadersOnlyNameTheFields)
{
  // The fake is kept through a reference so that the test can check it was never opened.
  auto list = std::make_unique<CFakeDatabaseList>();
  const CFakeDatabaseList& held = *list;
  m_Doc.SetMailingList(std::move(list));
  // A UTF-8 byte-order mark and a quoted field holding a comma; the mark is dropped and the quoted
  // comma stays inside its name.
  WriteTestFile(m_Home.Path("h.csv"), "\xEF\xBB\xBF\"Name, Full\",Email\nAnn,a@example.com\n");
  ASSERT_FALSE(m_Doc.ReadCommaHeader(m_Home.Path("h.csv")).IsError());
  EXPECT_EQ(FieldNames(), (Values{"Name, Full", "Email"}));
  // The document's list is not opened.
  EXPECT_TRUE(held.m_Names.empty());
  EXPECT_EQ(m_Doc.GetRecordCount(), 0);
  // A file that cannot be read keeps the names, shows nothing and says why.
  const CProjectError error = m_Doc.ReadTabHeader(m_Home.Path("none.txt"));
  EXPECT_NE(error.GetText().find(m_Home.Path("none.txt")), std::string::npos) << error.GetText();
  EXPECT_EQ(FieldNames(), (Values{"Name, Full", "Email"}));
  EXPECT_TRUE(m_Box.m_Texts.empty());
  // Returns true and sets a fixed pair of names, whatever the argument says.
  EXPECT_TRUE(m_Doc.SetEudoraFieldNames("ignored"));
  EXPECT_EQ(FieldNames(), (Values{"Alias", "EMAIL"}));
}

TEST_F(MailingListTest, AListNamedByAWindowsPathIsFoundBesideTheProject)
{
  WriteTestFile(m_Home.Path("projects/contacts.txt"), "Name\nAnn\n");
  m_Doc.SetPathName(m_Home.Path("projects/Spring.prj"));
  // Only the file name of the backslash path is used, and it is looked up in the project's folder.
  ASSERT_TRUE(Load(LSK_TAB_TEXT, "C:\\Lists\\contacts.txt"));
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("projects/contacts.txt"));
  EXPECT_EQ(m_Doc.GetListSourceName(), m_Home.Path("projects/contacts.txt"));
  // For this kind the list is named by its table, not by its file.
  m_Doc.SetListSource(LSK_OUTLOOK, m_Doc.GetListSource().m_DBFile, "");
  m_Doc.SetListTable("Contacts", "");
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
  // A text list is named by its file. A DSN, matched in either case, names the data source. An
  // ODBC string without a DSN is named by its items, with the "ODBC;" prefix and the PWD item left
  // out, so "ODBC;" alone gives an empty name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Connect);
    m_Doc.SetListSource(c.m_Kind, "/lists/old.csv", c.m_Connect);
    m_Doc.SetListTable("Contacts", "");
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
  // Ownership passes to the document; fake stays a reference into the list it now holds.
  m_Doc.SetMailingList(std::move(database));
  ASSERT_TRUE(Load(LSK_LOTUS, "/data/sheets"));
  ASSERT_TRUE(Load(LSK_ODBC, "ignored"));
  // The fake is given the path for LSK_LOTUS but an empty name for LSK_ODBC.
  EXPECT_EQ(fake.m_Names, (Values{"/data/sheets", ""}));
  // The fake reports 200000 records.
  EXPECT_EQ(m_Doc.GetRecordCount(), 200000);
  EXPECT_EQ(Read(7).m_Values, (Values{"Name 7", ""}));
  m_Doc.DeleteContents();
  // DeleteContents closes the held list exactly once.
  EXPECT_EQ(fake.m_Closed, 1);
}

// A list of any kind that goes on beyond the 200000 records the tables hold is used
// up to them, and the user is told at load (a box, or a line on the terminal).
TEST_F(MailingListTest, AListBeyondTheLimitIsUsedUpToItWithANotice)
{
  // A header line and 200000 records, exactly the limit.
  std::string lines = "Name\n";
  for (int i = 0; i < 200000; ++i)
    lines += "x\n";
  const std::string notice =
      "The mailing list " + m_Home.Path("list.txt") + " holds more than 200000 records; only the first 200000 are used.";
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
    Values m_Texts;
  } cases[] = {
      {"exactly at the limit", lines, {}},
      {"one record more", lines + "y\n", {notice}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_Box.m_Texts.clear();
    ASSERT_TRUE(LoadText(LSK_TAB_TEXT, c.m_Bytes));
    // The count is capped at 200000 in both cases; only the longer file adds the notice.
    EXPECT_EQ(m_Doc.GetRecordCount(), 200000);
    EXPECT_EQ(m_Box.m_Texts, c.m_Texts);
  }

  // A database says so through the same place: the load returns the notice, with
  // its box, and shows nothing itself.
  class CLongDatabaseList : public CFakeDatabaseList
  {
  public:
    // Reports that the database held more records than it returned.
    bool IsCutAtLimit() const override { return true; }
  };
  m_Doc.SetMailingList(std::make_unique<CLongDatabaseList>());
  m_Box.m_Texts.clear();
  m_Doc.SetListTable("Contacts", "");
  CListSource source = m_Doc.GetListSource();
  source.m_DBFileType = LSK_PARADOX;
  source.m_DBFile = "/data/tables";
  m_Doc.SetListSource(source);
  // Called directly rather than through Load, so the notices can be checked before any box shows
  // them.
  const CProjectOutcome outcome = m_Doc.LoadMailingList();
  ASSERT_TRUE(outcome.Succeeded());
  EXPECT_EQ(m_Doc.GetRecordCount(), 200000);
  // Nothing was shown; the outcome holds the notice instead.
  EXPECT_EQ(m_Box.m_Texts, Values{});
  ASSERT_EQ(outcome.GetNotices().size(), 1u);
  EXPECT_EQ(outcome.GetNotices()[0].m_Text,
            "The mailing list /data/tables holds more than 200000 records; only the first 200000 are used.");
  // The notice carries a warning box type.
  EXPECT_EQ(outcome.GetNotices()[0].m_Type, MB_OK | MB_ICONEXCLAMATION);
}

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
    // LS_SAME needs the same names in the same order; reordering, dropping or adding a field each
    // give LS_DIFFERENT, and a missing file gives LS_UNREADABLE.
    EXPECT_EQ(CompareListStructure(m_Doc, other), c.m_Expected);
    // Only a list that cannot be opened says so.
    EXPECT_EQ(m_Box.m_Texts.size(), c.m_Header != nullptr ? 0u : 1u);
    // The project keeps its list, and stays the one to open at the next start.
    EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("list.txt"));
    EXPECT_EQ(m_Doc.GetRecordCount(), 1);
    EXPECT_EQ(Read(0).m_Values, (Values{"Ann", "ann@example.com"}));
  }
  // The comparison leaves the document's list in place, and the frame is never told to forget the
  // project.
  EXPECT_TRUE(frame.m_ProjectFiles.empty());
  m_Doc.SetFrame(nullptr);
}

}  // namespace
