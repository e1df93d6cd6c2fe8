#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>

#include "ProjectFakes.h"
#include "lists/database/ITableChooser.h"
#include "project/CRavenqulDoc.h"
#include "project/newproject/CNewProjectFlow.h"
#include "project/newproject/INewProjectHost.h"
#include "project/newproject/INewProjectWizard.h"
#include "settings/CIdentificationSettings.h"
#include "settings/COptionsDlg.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "support/ListFixtures.h"
#include "support/OdbcTestSource.h"
#include "support/TestHome.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

enum Page { MESSAGE_FORMAT, LIST_SOURCE, EMAIL_FIELD, FINISH };

// One answer of the user: the page it is given on, how the page ends and what the
// user chose there.
struct CPageAnswer
{
  Page m_Page;
  int m_Result = WIZ_NEXT;
  std::string m_Path;  // list source page: the file
  int m_Value = 0;     // message format page: the format; list source page: the kind
  std::string m_Field; // e-mail field page
};

CPageAnswer Format(int messageType, int result = WIZ_NEXT) { return {MESSAGE_FORMAT, result, "", messageType, ""}; }
CPageAnswer Source(int kind, const std::string& path, int result = WIZ_NEXT)
{
  return {LIST_SOURCE, result, path, kind, ""};
}
CPageAnswer Field(const std::string& name, int result = WIZ_NEXT) { return {EMAIL_FIELD, result, "", 0, name}; }
CPageAnswer Finish(int result = WIZ_NEXT) { return {FINISH, result, "", 0, ""}; }

// Picks a table or query by its name, and remembers what it was offered.
class CNamedTableChooser : public ITableChooser
{
public:
  int ChooseTable(const std::vector<std::string>& names, int selected) override
  {
    m_Offered.push_back(names);
    const auto found = std::find(names.begin(), names.end(), m_Answer);
    return found == names.end() ? selected : static_cast<int>(found - names.begin());
  }
  std::string m_Answer;
  std::vector<Texts> m_Offered;
};

// The user, page by page. A page the script does not expect is a failure and is
// cancelled.
class CScriptedWizard : public INewProjectWizard
{
public:
  int ShowMessageFormatPage(int& messageType) override
  {
    const CPageAnswer answer = Next(MESSAGE_FORMAT);
    messageType = answer.m_Value;
    return answer.m_Result;
  }
  int ShowListSourcePage(std::string& path, int& kind) override
  {
    const CPageAnswer answer = Next(LIST_SOURCE);
    path = answer.m_Path;
    kind = answer.m_Value;
    return answer.m_Result;
  }
  int ShowEmailFieldPage(const std::vector<std::string>& fieldNames, std::string& fieldName) override
  {
    m_OfferedFields.push_back(fieldNames);
    if (!m_WatchedFile.empty())
      m_bWatchedFileSeen = m_bWatchedFileSeen || fs::exists(m_WatchedFile);
    const CPageAnswer answer = Next(EMAIL_FIELD);
    fieldName = answer.m_Field;
    return answer.m_Result;
  }
  int ShowFinishPage() override { return Next(FINISH).m_Result; }
  ITableChooser& TableChooser() override { return m_Tables; }
  IOdbcSourceChooser& DataSourceChooser() override { return m_Sources; }

  std::deque<CPageAnswer> m_Script;
  std::vector<Page> m_Shown;
  std::vector<Texts> m_OfferedFields;
  CNamedTableChooser m_Tables;
  CScriptedSourceChooser m_Sources{"Contacts"};
  // A file looked for whenever the e-mail field page is shown.
  std::string m_WatchedFile;
  bool m_bWatchedFileSeen = false;

private:
  CPageAnswer Next(Page page)
  {
    m_Shown.push_back(page);
    if (m_Script.empty() || m_Script.front().m_Page != page) {
      ADD_FAILURE() << "page " << page << " was not expected";
      return {page, IDCANCEL, "", 0, ""};
    }
    CPageAnswer answer = m_Script.front();
    m_Script.pop_front();
    return answer;
  }
};

// The main window: each Save As names the next path of m_SaveAs ("" cancels it).
class CScriptedHost : public INewProjectHost
{
public:
  explicit CScriptedHost(CRavenqulDoc& doc, std::string programDir) : m_Doc(doc), m_ProgramDir(std::move(programDir)) {}

  bool OnFileSave() override
  {
    ++m_Saves;
    if (m_SaveAs.empty())
      return false;
    const std::string path = m_SaveAs.front();
    m_SaveAs.pop_front();
    return !path.empty() && ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox());
  }
  bool OpenDocumentFile(const std::string& path, bool) override
  {
    m_Opened.push_back(path);
    return ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox());
  }
  int ShowIdentificationDialog(CIdentificationSettings& settings) override
  {
    ++m_IdentityDialogs;
    if (m_IdentityName.empty())
      return IDCANCEL;
    settings.m_Name = m_IdentityName;
    settings.m_EmailAddress = m_IdentityAddress;
    settings.SaveSettings();
    return IDOK;
  }
  std::string GetProgramDir() override { return m_ProgramDir; }
  void ShowEmptiedProject() override {}

  std::deque<std::string> m_SaveAs;
  int m_Saves = 0;
  Texts m_Opened;
  int m_IdentityDialogs = 0;
  std::string m_IdentityName;
  std::string m_IdentityAddress;

private:
  CRavenqulDoc& m_Doc;
  std::string m_ProgramDir;
};

// A new project made in a home of its own, with an ODBC data source "Contacts" over
// a copy of the SQLite fixture and the sender already known.
class NewProjectFlowTest : public HomeTest
{
protected:
  void SetUp() override
  {
    m_Doc.AddView(m_View);
    m_Doc.SetFrame(&m_Frame);
    fs::create_directories(m_Projects);
    PutRegistryString("IdentificationSettings", "Name", "Ann Example");
    PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.org");
  }

  bool Run(std::initializer_list<CPageAnswer> script)
  {
    m_Wizard.m_Script.assign(script);
    CNewProjectFlow flow(m_Doc, m_Wizard, m_Host, &m_Frame);
    const bool bCreated = flow.OnNewDocument();
    EXPECT_TRUE(m_Wizard.m_Script.empty()) << m_Wizard.m_Script.size() << " answers left";
    return bCreated;
  }

  // A project that was open before File New.
  std::string MakePreviousProject()
  {
    const std::string path = m_Projects + "/Previous.prj";
    m_Host.m_SaveAs = {path};
    EXPECT_TRUE(Run({Format(0), Source(LSK_COMMA_TEXT, ListFixture("text/contacts-comma-utf8bom-crlf.csv")),
                     Field("Email"), Finish()}));
    m_Doc.SetModifiedFlag(false);
    m_Wizard.m_Shown.clear();
    m_Box.m_Texts.clear();
    return path;
  }

  static std::set<std::string> FilesIn(const std::string& folder)
  {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      names.insert(entry.path().filename().string());
    return names;
  }

  Texts FieldNames() const
  {
    return Texts(m_Doc.GetFieldNames().begin(), m_Doc.GetFieldNames().begin() + m_Doc.GetFieldCount());
  }

  std::string ProjectKey(const std::string& path, const std::string& key)
  {
    return GetPrivateProfileString("Settings", key, "", path);
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
  CRecordingView m_View;
  CRecordingFrame m_Frame;
  CScriptedWizard m_Wizard;
  std::string m_ProgramDir = m_Home.Path("data/Tallowbridge/Ravenquill");
  CScriptedHost m_Host{m_Doc, m_ProgramDir};
  std::string m_Projects = m_Home.Path("projects");
  COdbcTestSource m_Source{m_Home};
};

// One kind of list: the file the user names, the table the user picks where the
// database offers several, the address field, and what the project then holds.
struct CListCase
{
  const char* m_Name;
  int m_Kind;
  std::string m_File;       // under tests/fixtures/lists; "" for ODBC
  std::string m_Choice;     // the table picked in the table dialog; "" when none is shown
  std::string m_Table;      // the project's table afterwards
  std::string m_EmailField;
  Texts m_FirstFields;
  int m_FieldCount;
  int m_RecordCount;
};

const CListCase LIST_CASES[] = {
    {"Tab", LSK_TAB_TEXT, "text/contacts-tab-cp1252-crlf.txt", "", "", "Email",
     {"FirstName", "LastName", "Email", "Company", "Notes"}, 5, 7},
    {"Comma", LSK_COMMA_TEXT, "text/contacts-comma-utf8bom-crlf.csv", "", "", "Email",
     {"FirstName", "LastName", "Email", "Company, Inc.", "City"}, 5, 6},
    {"Eudora", LSK_EUDORA, "eudora/eudora-nndbase-crlf.txt", "", "", "EMAIL", {"Alias", "EMAIL"}, 2, 6},
    {"Access", LSK_ACCESS, "mdb/psc-Northwind.mdb", "Customers", "Customers", "ContactName",
     {"CustomerID", "CompanyName", "ContactName"}, 11, 91},
    {"Excel", LSK_EXCEL, "xls/xlwt-contacts-2sheets.xls", "Customers$", "Customers$", "Email",
     {"FirstName", "LastName", "Email"}, 9, 8},
    {"DBase", LSK_DBASE, "dbf/pydbf-contacts-db3.dbf", "pydbf-contacts-db3", "pydbf-contacts-db3", "EMAIL",
     {"FIRSTNAME", "LASTNAME", "EMAIL"}, 9, 8},
    {"FoxPro", LSK_FOXPRO, "dbf/pydbf-contacts-vfp.dbf", "pydbf-contacts-vfp", "pydbf-contacts-vfp", "EMAIL",
     {"FIRSTNAME", "LASTNAME", "EMAIL"}, 6, 5},
    {"Paradox", LSK_PARADOX, "paradox/gnumeric-contacts.db", "", "gnumeric-contacts", "Email",
     {"FirstName", "LastName", "Email"}, 9, 8},
    {"Lotus", LSK_LOTUS, "lotus/sheetjs-contacts.wk1", "sheetjs-contacts", "sheetjs-contacts", "Email",
     {"FirstName", "LastName", "Email"}, 9, 8},
    {"Odbc", LSK_ODBC, "", "Contacts", "Contacts", "Email", {"FirstName", "LastName", "Email"}, 9, 8},
    // The export names every field with a tab after it, so the list has an empty last field.
    {"Outlook", LSK_OUTLOOK, "pst/hiraoka-contacts.pst", "", "連絡先 (Contact dedicated)", "Email",
     {"Title", "First Name"}, 29, 1},
};

void PrintTo(const CListCase& c, std::ostream* os) { *os << c.m_Name; }

class NewProjectFromEachList : public NewProjectFlowTest, public ::testing::WithParamInterface<CListCase>
{
};

TEST_P(NewProjectFromEachList, MakesAndSavesTheProjectWithTheWholeListSelected)
{
  const CListCase& c = GetParam();
  const std::string file = c.m_File.empty() ? std::string() : ListFixture(c.m_File);
  const std::string project = m_Projects + "/New.prj";
  m_Wizard.m_Tables.m_Answer = c.m_Choice;
  m_Host.m_SaveAs = {project};
  ASSERT_TRUE(Run({Format(MF_PLAIN_TEXT), Source(c.m_Kind, file), Field(c.m_EmailField), Finish()}));

  // The e-mail field page offered the list's own field names (an Outlook export
  // adds its empty last one only when it is read back).
  ASSERT_EQ(m_Wizard.m_OfferedFields.size(), 1u);
  Texts offered = m_Wizard.m_OfferedFields[0];
  if (c.m_Kind == LSK_OUTLOOK)
    offered.push_back("");
  EXPECT_EQ(offered, FieldNames());
  EXPECT_EQ(m_Wizard.m_Tables.m_Offered.size(), c.m_Choice.empty() ? 0u : 1u);
  EXPECT_EQ(m_Doc.GetFieldCount(), c.m_FieldCount);
  const Texts names = FieldNames();
  ASSERT_GE(names.size(), c.m_FirstFields.size());
  EXPECT_EQ(Texts(names.begin(), names.begin() + static_cast<long>(c.m_FirstFields.size())), c.m_FirstFields);
  EXPECT_EQ(m_Doc.GetRecordCount(), c.m_RecordCount);
  EXPECT_EQ(m_Doc.GetSelectedCount(), c.m_RecordCount);
  EXPECT_EQ(m_Doc.IsRecordSelected(c.m_RecordCount - 1) != 0, true);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[" + c.m_EmailField + "]]");
  // The From line is one line, as the message file keeps it.
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Ann Example\" <ann@example.org>");
  EXPECT_EQ(m_Doc.GetListSource().m_DBTable, c.m_Table);
  EXPECT_TRUE(m_Doc.IsModified());
  EXPECT_TRUE(m_Box.m_Texts.empty()) << m_Box.m_Texts.front();

  // The project and its companions are on disk, and nothing is left elsewhere.
  EXPECT_EQ(m_Doc.GetPathName(), project);
  std::set<std::string> expected{"New.prj", "New.msg", "New.fields", "New.prh"};
  if (c.m_Kind == LSK_OUTLOOK)
    expected.insert("New-Outlook.txt");
  EXPECT_EQ(FilesIn(m_Projects), expected);
  EXPECT_FALSE(fs::exists(m_ProgramDir + "/Outlook.tmp"));
  EXPECT_EQ(ProjectKey(project, "DBFileType"), std::to_string(c.m_Kind));
  EXPECT_EQ(ProjectKey(project, "DBTable"), c.m_Table);
  std::string expectedFile = file;
  if (c.m_Kind >= LSK_DBASE && c.m_Kind <= LSK_LOTUS)
    expectedFile = fs::path(file).parent_path().string();
  else if (c.m_Kind == LSK_OUTLOOK)
    expectedFile = m_Projects + "/New-Outlook.txt";
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, expectedFile);
  EXPECT_EQ(ProjectKey(project, "DBFile"), expectedFile);

  // The saved project opens again with the same list, asking nothing.
  CRecordingMessageBox box;
  CRavenqulDoc reopened(box);
  ASSERT_TRUE(ShowOutcome(reopened.OnOpenDocument(project), reopened.GetMessageBox()));
  EXPECT_EQ(reopened.GetFieldCount(), c.m_FieldCount);
  EXPECT_EQ(reopened.GetRecordCount(), c.m_RecordCount);
  EXPECT_EQ(reopened.GetMessageTexts().GetTo(), m_Doc.GetMessageTexts().GetTo());
  EXPECT_TRUE(box.m_Texts.empty()) << box.m_Texts.front();
}

std::string ListCaseName(const ::testing::TestParamInfo<CListCase>& param) { return param.param.m_Name; }

INSTANTIATE_TEST_SUITE_P(Kinds, NewProjectFromEachList, ::testing::ValuesIn(LIST_CASES), ListCaseName);

TEST_F(NewProjectFlowTest, TheOdbcDataSourceChosenOnceStaysWithTheProject)
{
  const std::string project = m_Projects + "/Odbc.prj";
  m_Wizard.m_Tables.m_Answer = "ActiveContacts";
  m_Host.m_SaveAs = {project};
  ASSERT_TRUE(Run({Format(0), Source(LSK_ODBC, ""), Field("Email"), Finish()}));
  EXPECT_EQ(m_Wizard.m_Sources.m_Offered, Texts{"Contacts"});
  EXPECT_EQ(m_Wizard.m_Tables.m_Offered[0], (Texts{"Contacts", "Suppliers", "ActiveContacts"}));
  // The data source brings its driver and database at every connect; the project
  // names it and nothing else a driver would act on.
  EXPECT_EQ(m_Doc.GetListSource().m_DAOConnectString, "ODBC;DSN=Contacts;");
  EXPECT_EQ(ProjectKey(project, "DAOConnectString"), "ODBC;DSN=Contacts;");
  EXPECT_EQ(m_Doc.GetRecordCount(), 5);
}

// Cancel on any page, and Back then Cancel, leave no project behind and open the
// project that was open before, unchanged.
TEST_F(NewProjectFlowTest, CancelOnAnyPageLeavesNoFilesAndReopensThePreviousProject)
{
  const std::string previous = MakePreviousProject();
  const std::set<std::string> before = FilesIn(m_Projects);
  const std::string pst = ListFixture("pst/hiraoka-contacts.pst");
  const std::vector<std::vector<CPageAnswer>> scripts = {
      {Format(0, IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst, IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst), Field("Email", IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst), Field("Email"), Finish(IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst, WIZ_BACK), Format(1, IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst), Field("Email", WIZ_BACK), Source(0, "", IDCANCEL)},
      {Format(0), Source(LSK_OUTLOOK, pst), Field("Email"), Finish(WIZ_BACK), Field("Email", IDCANCEL)},
  };
  m_Wizard.m_WatchedFile = m_ProgramDir + "/Outlook.tmp";
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    SCOPED_TRACE(i);
    m_Wizard.m_bWatchedFileSeen = false;
    m_Host.m_Opened.clear();
    m_Wizard.m_Shown.clear();
    m_Wizard.m_Script.assign(scripts[i].begin(), scripts[i].end());
    CNewProjectFlow flow(m_Doc, m_Wizard, m_Host, &m_Frame);
    EXPECT_FALSE(flow.OnNewDocument());
    EXPECT_TRUE(m_Wizard.m_Script.empty());
    EXPECT_EQ(m_Host.m_Opened, Texts{previous});
    EXPECT_EQ(m_Doc.GetPathName(), previous);
    EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[Email]]");
    EXPECT_EQ(m_Doc.GetRecordCount(), 6);
    EXPECT_FALSE(m_Doc.IsModified());
    EXPECT_EQ(FilesIn(m_Projects), before);
    // The export made for the e-mail field page is gone again.
    const bool bFieldPageShown = std::find(m_Wizard.m_Shown.begin(), m_Wizard.m_Shown.end(), EMAIL_FIELD) !=
                                 m_Wizard.m_Shown.end();
    EXPECT_EQ(m_Wizard.m_bWatchedFileSeen, bFieldPageShown);
    EXPECT_FALSE(fs::exists(m_ProgramDir + "/Outlook.tmp"));
    EXPECT_EQ(m_Host.m_Saves, 1);  // only the previous project's own save
  }
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(NewProjectFlowTest, CancelWithNoProjectOpenLeavesAnEmptyUntitledProject)
{
  m_Doc.GetRecordTable().SetStoredResumeIndex(4);
  EXPECT_FALSE(Run({Format(0), Source(LSK_TAB_TEXT, ListFixture("text/contacts-tab-cp1252-crlf.txt")),
                    Field("Email"), Finish(IDCANCEL)}));
  EXPECT_TRUE(m_Host.m_Opened.empty());
  EXPECT_EQ(m_Doc.GetPathName(), "");
  EXPECT_EQ(m_Doc.GetListSource().m_DBFileType, LSK_NONE);
  EXPECT_EQ(m_Doc.GetFieldCount(), 0);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "");
  EXPECT_FALSE(m_Doc.IsModified());
  EXPECT_TRUE(FilesIn(m_Projects).empty());
}

TEST_F(NewProjectFlowTest, BackToTheListSourceReplacesTheFieldNames)
{
  m_Host.m_SaveAs = {m_Projects + "/New.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_TAB_TEXT, ListFixture("text/contacts-tab-cp1252-crlf.txt")),
                   Field("", WIZ_BACK), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")),
                   Field("EMAIL"), Finish()}));
  ASSERT_EQ(m_Wizard.m_OfferedFields.size(), 2u);
  EXPECT_EQ(m_Wizard.m_OfferedFields[0].size(), 5u);
  EXPECT_EQ(m_Wizard.m_OfferedFields[1], (Texts{"Alias", "EMAIL"}));
  EXPECT_EQ(m_Doc.GetListSource().m_DBFileType, LSK_EUDORA);
  EXPECT_EQ(m_Doc.GetRecordCount(), 6);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[EMAIL]]");
}

TEST_F(NewProjectFlowTest, AFileThatCannotBeReadKeepsTheNamesOfTheEarlierPass)
{
  m_Host.m_SaveAs = {m_Projects + "/New.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_COMMA_TEXT, ListFixture("text/contacts-comma-utf8bom-crlf.csv")),
                   Field("", WIZ_BACK), Source(LSK_TAB_TEXT, m_Home.Path("missing.txt")), Field("", WIZ_BACK),
                   Source(LSK_COMMA_TEXT, ListFixture("text/contacts-comma-utf8bom-crlf.csv")), Field("Email"),
                   Finish()}));
  ASSERT_EQ(m_Wizard.m_OfferedFields.size(), 3u);
  EXPECT_EQ(m_Wizard.m_OfferedFields[1], m_Wizard.m_OfferedFields[0]);
  // The user is told why the list offers no new names.
  const auto said = std::count_if(m_Box.m_Texts.begin(), m_Box.m_Texts.end(), [&](const std::string& text) {
    return text.find(m_Home.Path("missing.txt")) != std::string::npos;
  });
  EXPECT_EQ(said, 1) << ::testing::PrintToString(m_Box.m_Texts);
}

// Back and on again with the same database keeps the table chosen; another database,
// or another table file of a folder, is asked for again.
TEST_F(NewProjectFlowTest, ATableChoiceIsKeptOnlyForTheSameDatabase)
{
  const std::string northwind = ListFixture("mdb/psc-Northwind.mdb");
  const std::string workbook = ListFixture("xls/xlwt-contacts-2sheets.xls");
  m_Wizard.m_Tables.m_Answer = "Customers";
  m_Host.m_SaveAs = {m_Projects + "/New.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_ACCESS, northwind), Field("", WIZ_BACK), Source(LSK_ACCESS, northwind),
                   Field("", WIZ_BACK), Source(LSK_EXCEL, workbook), Field("Email"), Finish()}));
  ASSERT_EQ(m_Wizard.m_Tables.m_Offered.size(), 2u);
  EXPECT_EQ(m_Wizard.m_Tables.m_Offered[1], (Texts{"Customers$", "Suppliers$"}));
  EXPECT_EQ(m_Wizard.m_OfferedFields[0], m_Wizard.m_OfferedFields[1]);
  // No sheet is called "Customers": the workbook's first one is taken.
  EXPECT_EQ(m_Doc.GetListSource().m_DBTable, "Customers$");
  EXPECT_EQ(m_Doc.GetListSource().m_DBQuery, "Select * From [Customers$]");
  EXPECT_EQ(m_Doc.GetRecordCount(), 8);
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

// The export made for an Outlook list the user then gave up for another list does
// not stay behind; nor does one of an earlier pass stand in for an export that fails.
TEST_F(NewProjectFlowTest, AnOutlookExportGivenUpIsRemoved)
{
  const std::string pst = ListFixture("pst/hiraoka-contacts.pst");
  const std::string staged = m_ProgramDir + "/Outlook.tmp";
  m_Host.m_SaveAs = {m_Projects + "/New.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_OUTLOOK, pst), Field("", WIZ_BACK),
                   Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")), Field("EMAIL"), Finish()}));
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_EQ(FilesIn(m_Projects), (std::set<std::string>{"New.prj", "New.msg", "New.fields", "New.prh"}));

  // The second data file does not open: its list cannot load at the end, and nothing
  // is saved.
  const int saves = m_Host.m_Saves;
  EXPECT_FALSE(Run({Format(0), Source(LSK_OUTLOOK, pst), Field("", WIZ_BACK),
                    Source(LSK_OUTLOOK, m_Home.Path("missing.pst")), Field("E-mail Address"), Finish()}));
  ASSERT_EQ(m_Wizard.m_OfferedFields.size(), 4u);
  EXPECT_EQ(m_Wizard.m_OfferedFields[2].size(), 28u);
  EXPECT_EQ(m_Wizard.m_OfferedFields[3], Texts{});
  EXPECT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_EQ(m_Host.m_Saves, saves);
  EXPECT_FALSE(fs::exists(staged));
}

TEST_F(NewProjectFlowTest, TheWindowsAddressBookIsNotAvailableAndItsListDoesNotLoad)
{
  EXPECT_FALSE(Run({Format(0), Source(LSK_ADDRESS_BOOK, ""), Field("EMAIL"), Finish()}));
  ASSERT_GE(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("not available on this system"), std::string::npos);
  EXPECT_EQ(m_Wizard.m_OfferedFields[0], Texts{});
  // The load at the end fails and says so; the project stays unnamed and nothing is written.
  EXPECT_EQ(m_Box.m_Texts.size(), 2u);
  EXPECT_EQ(m_Host.m_Saves, 0);
  EXPECT_EQ(m_Doc.GetPathName(), "");
  EXPECT_TRUE(FilesIn(m_Projects).empty());
  EXPECT_FALSE(fs::exists(m_ProgramDir + "/Outlook.tmp"));
}

struct CBodyCase
{
  int m_MessageType;
  int m_AddSignature;
  std::string m_Body;
  bool m_bEditorHint;
};

TEST_F(NewProjectFlowTest, TheFirstBodyFollowsTheFormatAndTheSignatureSetting)
{
  PutRegistryString("IdentificationSettings", "Signature", "Ann\r\nExample Ltd");
  const CBodyCase cases[] = {
      {MF_HTML, 1, "<HTML>\r\n\r\n\r\nAnn\r\nExample Ltd\r\n</HTML>", true},
      {MF_HTML, 0, "<HTML>\r\n\r\n\r\n</HTML>", true},
      {MF_PLAIN_TEXT, 1, "\r\nAnn\r\nExample Ltd", false},
      {MF_PLAIN_TEXT, 0, "", false},
      {-1, 1, "\r\nAnn\r\nExample Ltd", false},
  };
  const std::string hint =
      "Use the HTML Editor plug-in under the Plug-Ins->HTML Editor menu to compose your message.  ";
  for (const CBodyCase& c : cases) {
    SCOPED_TRACE(c.m_Body);
    PutRegistryInt("IdentificationSettings", "AddSignature", c.m_AddSignature);
    m_Box.m_Texts.clear();
    m_Host.m_SaveAs = {m_Projects + "/New.prj"};
    ASSERT_TRUE(Run({Format(c.m_MessageType), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")),
                     Field("EMAIL"), Finish()}));
    EXPECT_EQ(m_Doc.GetBody(), c.m_Body);
    EXPECT_EQ(m_Box.m_Texts, c.m_bEditorHint ? Texts{hint} : Texts{});
    // The chosen format becomes the message format of the options.
    EXPECT_EQ(GetRegistryInt("Settings", "MessageFormat", 99), c.m_MessageType);
    EXPECT_EQ(m_Doc.GetOptions().m_MessageFormat, c.m_MessageType);
  }
}

TEST_F(NewProjectFlowTest, AMissingSenderIsAskedForBeforeTheFromLine)
{
  PutRegistryString("IdentificationSettings", "EmailAddress", "a@");
  m_Host.m_IdentityName = "Bob";
  m_Host.m_IdentityAddress = "bob@example.net";
  m_Host.m_SaveAs = {m_Projects + "/New.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")), Field("EMAIL"),
                   Finish()}));
  EXPECT_EQ(m_Box.m_Texts, Texts{"Some settings, such as your Name and Email Address, have not been configured.  "
                                 "Please configure these settings now."});
  EXPECT_EQ(m_Host.m_IdentityDialogs, 1);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Bob\" <bob@example.net>");

  // Cancelled, the From line is made of the settings as they are.
  m_Host.m_IdentityName.clear();
  PutRegistryString("IdentificationSettings", "EmailAddress", "");
  m_Host.m_SaveAs = {m_Projects + "/Other.prj"};
  ASSERT_TRUE(Run({Format(0), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")), Field("EMAIL"),
                   Finish()}));
  EXPECT_EQ(m_Host.m_IdentityDialogs, 2);
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Bob\" <>");
}

struct CSaveCase
{
  const char* m_Name;
  std::deque<std::string> m_SaveAs;  // "" cancels that Save As
  int m_Answer;                      // to "continue without saving?"
  int m_Saves;
  bool m_bCreated;
};

TEST_F(NewProjectFlowTest, ANameRefusedAtTheFirstSaveIsAskedForOnceMore)
{
  const std::string previous = MakePreviousProject();
  const std::string project = m_Projects + "/New.prj";
  const CSaveCase cases[] = {
      {"saved at once", {project}, IDNO, 1, true},
      {"saved at the second offer", {"", project}, IDNO, 2, true},
      {"refused twice", {"", ""}, IDNO, 2, false},
      {"continued without saving", {""}, IDYES, 1, false},
  };
  const std::string question =
      "All settings for this project will be lost.  Would you like to continue without saving?";
  for (const CSaveCase& c : cases) {
    SCOPED_TRACE(c.m_Name);
    fs::remove(project);
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(previous), m_Doc.GetMessageBox()));
    m_Host.m_Saves = 0;
    m_Host.m_Opened.clear();
    m_Host.m_SaveAs = c.m_SaveAs;
    m_Box.m_Texts.clear();
    m_Box.m_Types.clear();
    m_Box.m_Answer = c.m_Answer;
    EXPECT_EQ(Run({Format(0), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")), Field("EMAIL"),
                   Finish()}),
              c.m_bCreated);
    EXPECT_EQ(m_Host.m_Saves, c.m_Saves);
    EXPECT_EQ(m_Box.m_Texts, c.m_SaveAs.front().empty() ? Texts{question} : Texts{});
    if (!m_Box.m_Types.empty()) {
      EXPECT_EQ(m_Box.m_Types[0], static_cast<unsigned>(MB_YESNO));
    }
    EXPECT_EQ(m_Doc.GetPathName(), c.m_bCreated ? project : previous);
    EXPECT_EQ(m_Host.m_Opened, c.m_bCreated ? Texts{} : Texts{previous});
    EXPECT_EQ(m_Doc.IsModified(), c.m_bCreated);
    EXPECT_EQ(fs::exists(project), c.m_bCreated);
  }
}

TEST_F(NewProjectFlowTest, TheNewProjectKeepsNothingOfThePreviousOne)
{
  MakePreviousProject();
  m_Doc.GetRecordTable().SetStoredResumeIndex(5);
  m_Doc.SetOdbcLogin("", "ann", "");
  m_Doc.SetSubject("Old subject");
  const std::string project = m_Projects + "/New.prj";
  m_Host.m_SaveAs = {project};
  ASSERT_TRUE(Run({Format(0), Source(LSK_EUDORA, ListFixture("eudora/eudora-nndbase-crlf.txt")), Field("EMAIL"),
                   Finish()}));
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "");
  EXPECT_EQ(ProjectKey(project, "LastIndexSent"), "0");
  EXPECT_EQ(ProjectKey(project, "ODBCLogin"), "");
  EXPECT_EQ(ProjectKey(project, "HelperFile"), m_Projects + "/New.prh");
  EXPECT_EQ(ProjectKey(project, "DAOConnectString"), "");
  // The main window works on the new project, its path set again by the save.
  EXPECT_EQ(m_Frame.m_pDocument, &m_Doc);
  ASSERT_GE(m_Frame.m_ProjectFiles.size(), 2u);
  EXPECT_EQ(m_Frame.m_ProjectFiles[m_Frame.m_ProjectFiles.size() - 2], "");
  EXPECT_EQ(m_Frame.m_ProjectFiles.back(), project);
}

}  // namespace
