/*
 * These tests check how CRavenqulDoc opens and saves a mailing project: the .prj settings file,
 * its message (.msg), field-name (.fields) and status (.prh) companions beside it, the ODBC
 * password's move to a secret store, and the notices it reports. Each test builds projects inside
 * its own home with MakeProject or copied Windows fixtures. It runs OnOpenDocument or
 * OnSaveDocument and passes the returned outcome to ShowOutcome, which puts the notices into the
 * recording box and returns whether the step succeeded. The assertions then read the files, the
 * box and the recording view and frame. A failed open must leave an untitled empty document, and a
 * failed save must leave the files and the project's name as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ProjectFakes.h"
#include "platform/ISecretStore.h"
#include "project/CRavenqulDoc.h"
#include "project/IProjectView.h"
#include "project/ProjectPaths.h"
#include "project/RecordStatus.h"
#include "settings/COptionsDlg.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "support/CFileReplaceCounter.h"
#include "support/CTestKeyring.h"
#include "support/TestHome.h"
#include "support/UnreadableFile.h"

namespace {

using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// RQ_TEST_FIXTURES comes from the build; literal concatenation gives the fixtures' projects folder
// with a trailing slash, so file names are appended directly.
const std::string FIXTURES = RQ_TEST_FIXTURES "/projects/";

class ProjectFileTest : public HomeTest
{
protected:
  // Attaching the view and frame before any step means every open or save on m_Doc is recorded
  // from the first call.
  void SetUp() override
  {
    m_Doc.AddView(m_View);
    m_Doc.SetFrame(&m_Frame);
  }

  // A small saved project with a comma list: <home>/<folder>/<name>.prj.
  std::string MakeProject(const std::string& folder, const std::string& name)
  {
    // A separate document builds the project, so m_Doc, the view and the frame see none of these
    // calls; only the shared box can collect texts.
    CRavenqulDoc doc(m_Box);
    WriteTestFile(m_Home.Path(folder + "/people.csv"), "Name,Email\nAnn,ann@example.com\nBob,bob@example.com\n");
    doc.SetListSource(LSK_COMMA_TEXT, m_Home.Path(folder + "/people.csv"), "");
    // The list is loaded before the save so that field names and records exist for the .fields and
    // .prh files.
    EXPECT_TRUE(ShowOutcome(doc.LoadMailingList(), doc.GetMessageBox()));
    doc.SetTo("[[Email]]");
    doc.SetFrom("Me <me@example.com>");
    const std::string path = m_Home.Path(folder + "/" + name + ".prj");
    // The path is returned even if the save failed; the failure shows only through EXPECT_TRUE.
    EXPECT_TRUE(ShowOutcome(doc.OnSaveDocument(path), doc.GetMessageBox()));
    return path;
  }

  // Copies the Windows fixtures into a folder of the test home.
  std::string CopyFixtures(const std::string& folder)
  {
    // copy_file with default options fails on an existing target, so each folder name can be used
    // only once per test.
    fs::create_directories(m_Home.Path(folder));
    for (const auto& entry : fs::directory_iterator(FIXTURES))
      fs::copy_file(entry.path(), m_Home.Path(folder + "/" + entry.path().filename().string()));
    return m_Home.Path(folder);
  }

  std::vector<std::string> FilesIn(const std::string& folder)
  {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // Sorting makes comparisons independent of directory order.
    std::sort(names.begin(), names.end());
    return names;
  }

  CRecordingMessageBox m_Box;
  CRecordingView m_View;
  CRecordingFrame m_Frame;
  // Declared after the box, view and frame it refers to, so it is built after them and destroyed
  // before them.
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(ProjectFileTest, OptionsTheProfileCannotTakeAreSaidAndTheProjectIsSaved)
{
  // A folder where the profile should be: nothing can be written there.
  fs::create_directories(GetRegistryProfilePath());
  m_Box.m_Texts.clear();
  m_Doc.SetFrom("Me <me@example.com>");
  const std::string path = m_Home.Path("p/Spring.prj");
  fs::create_directories(m_Home.Path("p"));
  EXPECT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  EXPECT_TRUE(fs::exists(path));
  const std::string said = "The message options could not be saved in \"" + GetRegistryProfilePath() + "\".";
  // The save still succeeds, and the options notice is the only text, shown once.
  EXPECT_EQ(m_Box.m_Texts, std::vector<std::string>{said});
  // Setting the message format is expected to report the very same text as the save's notice.
  EXPECT_EQ(m_Doc.SetMessageFormat(MF_HTML).GetText(), m_Box.m_Texts[0]);
}

// The document shows nothing itself: what it has to say comes back with the
// outcome, each text with its box, for the window or the terminal to show.
TEST_F(ProjectFileTest, OpenAndSaveReturnWhatTheyHaveToSayAndShowNothing)
{
  const std::string path = MakeProject("p", "Spring");
  // A folder where the profile should be: the options cannot be written there.
  fs::remove(GetRegistryProfilePath());
  fs::create_directories(GetRegistryProfilePath());
  m_Box.m_Texts.clear();
  const std::string optionsText = "The message options could not be saved in \"" + GetRegistryProfilePath() + "\".";
  // Each row names a step, whether its outcome succeeds, and the text and box type of its single
  // notice.
  struct Case
  {
    const char* m_Name;
    std::function<CProjectOutcome()> m_Step;
    bool m_bSucceeded;
    std::string m_Text;
    unsigned m_Type;
  };
  // The steps run in order on the same m_Doc. The default project opens successfully even though
  // no such file exists, with only the File-menu hint.
  const Case cases[] = {
      {"save with options the profile cannot take", [&] { return m_Doc.OnSaveDocument(path); }, true, optionsText,
       MB_OK | MB_ICONEXCLAMATION},
      {"save under the default name", [&] { return m_Doc.OnSaveDocument(m_Home.Path("p/Default.prj")); }, false,
       "The mailing project cannot be saved as \"Default.prj\": that name is kept for the empty project that opens "
       "when no project is chosen. Save it under another name.",
       MB_OK},
      {"open the default project", [&] { return m_Doc.OnOpenDocument(m_Home.Path("p/Default.prj")); }, true,
       "To create a new mailing project or open an existing project, select the File menu.", MB_OK},
      {"open a project without a message file", [&] {
         // A project file with a Version key but no MessageFile key; its open fails with the
         // generic load error.
         WriteTestFile(m_Home.Path("p/Empty.prj"), "[Settings]\r\nVersion=1\r\n");
         return m_Doc.OnOpenDocument(m_Home.Path("p/Empty.prj"));
       },
       false, "Error loading project", MB_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    const CProjectOutcome outcome = c.m_Step();
    EXPECT_EQ(outcome.Succeeded(), c.m_bSucceeded);
    ASSERT_EQ(outcome.GetNotices().size(), 1u);
    EXPECT_EQ(outcome.GetNotices()[0].m_Text, c.m_Text);
    EXPECT_EQ(outcome.GetNotices()[0].m_Type, c.m_Type);
    // The box stays empty because ShowOutcome is never called here: the document only returns its
    // notices and shows none itself.
    EXPECT_EQ(m_Box.m_Texts, Texts{});
  }
}

// An open says what its steps had to say in the order they said it, the list
// reader's own words among them: the window shows the boxes as they came before.
TEST_F(ProjectFileTest, AnOpenKeepsTheOrderOfWhatItsStepsSay)
{
  const std::string path = MakeProject("p", "Spring");
  // The explicit length 78 covers the whole literal without its terminator (69 header bytes,
  // "Dear", the NUL, "rest"), so the bytes after the NUL are kept; the 4 bytes of "Dear" are the
  // count the first notice names.
  WriteTestFile(m_Home.Path("p/Spring.msg"),
                std::string("RQ4\r\nTo: [[Email]]\r\nFrom: Me <me@example.com>\r\nSubject: s\r\nAttach: \r\n"
                            "Dear\0rest",
                            78));
  // The list shows a box itself and also fills the failure reason before failing, so both texts
  // must come back after the message's notice.
  class CTalkingList : public CFakeDatabaseList
  {
  public:
    bool Open(const CListSource&, IMessageBox& messageBox, CListOpenFailure& failure) override
    {
      messageBox.Show("The reader's own word.", MB_OK | MB_ICONEXCLAMATION);
      failure.m_Text = "The list's reason.";
      return false;
    }
  };
  m_Doc.SetMailingList(std::make_unique<CTalkingList>());
  m_Box.m_Texts.clear();
  const CProjectOutcome outcome = m_Doc.OnOpenDocument(path);
  EXPECT_FALSE(outcome.Succeeded());
  // Even the text the list passed to Show has not reached m_Box, so the box given to the list must
  // collect into the outcome.
  EXPECT_EQ(m_Box.m_Texts, Texts{});
  // ShowOutcome returns false for the failed outcome and shows the three texts in the order the
  // steps gave them.
  ASSERT_TRUE(!ShowOutcome(outcome, m_Box));
  EXPECT_EQ(m_Box.m_Texts,
            (Texts{"The message body holds a NUL character after 4 bytes. Only the text before it was kept.",
                   "The reader's own word.", "The list's reason."}));
  EXPECT_EQ(m_Box.m_Types, (std::vector<unsigned>(3, MB_OK | MB_ICONEXCLAMATION)));

  // The pages, which load the sent items and may say they cannot be read, tell
  // after the message and the list, as before.
  class CTalkingView : public CNullProjectView
  {
  public:
    explicit CTalkingView(CRavenqulDoc& doc) : m_Doc(doc) {}
    // Only the full load speaks, through the document's own box, so its text joins the outcome of
    // the open in progress.
    void LoadPages(bool bFull) override
    {
      if (bFull)
        m_Doc.GetMessageBox().Show("The page's own word.", MB_OK);
    }

  private:
    CRavenqulDoc& m_Doc;
  };
  // A new document with no list set up, so it opens people.csv with its own reader and succeeds;
  // the only notices are the message's and the page's.
  CRavenqulDoc doc(m_Box);
  CTalkingView view(doc);
  doc.AddView(view);
  m_Box.m_Texts.clear();
  m_Box.m_Types.clear();
  const CProjectOutcome opened = doc.OnOpenDocument(path);
  EXPECT_EQ(m_Box.m_Texts, Texts{});
  ASSERT_TRUE(ShowOutcome(opened, m_Box));
  EXPECT_EQ(m_Box.m_Texts,
            (Texts{"The message body holds a NUL character after 4 bytes. Only the text before it was kept.",
                   "The page's own word."}));
  EXPECT_EQ(m_Box.m_Types, (std::vector<unsigned>{MB_OK | MB_ICONEXCLAMATION, MB_OK}));
  // view is destroyed before doc, so it is detached first and doc never keeps a reference to a
  // dead view.
  doc.RemoveView(view);
}

TEST_F(ProjectFileTest, EveryKeyAndFileMakesTheRoundTrip)
{
  WriteTestFile(m_Home.Path("lists/people.csv"), "Name,Email\nAnn,ann@example.com\nBob,bob@example.com\n");
  m_Doc.SetListSource(LSK_COMMA_TEXT, m_Home.Path("lists/people.csv"), "");
  ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
  // The connect string is set after the list was loaded, so the comma list stays loaded while the
  // saved source also carries a connect string.
  m_Doc.SetListSource(LSK_COMMA_TEXT, m_Home.Path("lists/people.csv"), "ODBC;DRIVER={SQL Server};");
  m_Doc.SetListTable("T", "Q");
  // The password holds a brace. It must read back intact, yet the file below keeps ODBCPassword
  // empty and the secret store holds it under the key name and the project's path.
  m_Doc.SetOdbcLogin("{DSN}", "login", "pa{ss");
  m_Doc.GetRecordTable().SetStoredResumeIndex(1);
  m_Doc.GetSentItems().SetSavedArchivedRows(3);
  m_Doc.SetTo("[[Email]]");
  m_Doc.SetFrom("Me <me@example.com>");
  m_Doc.SetSubject("Hello [[Name]]");
  m_Doc.SetAttach("/tmp/a.pdf");
  m_Doc.SetBody("Dear [[Name]],\r\nhi.");
  // Record 0 is selected with result 1 and record 1 has result 2; after reopening, record 2 must
  // still hold RS_INITIAL.
  m_Doc.GetRecordTable().SetStatus(0, RS_SELECTED | 1);
  m_Doc.GetRecordTable().SetStatus(1, 2);
  m_Doc.GetOptions().m_UserHeader = "X-Campaign: spring";
  // Marked modified so that the save has to clear the flag, as checked below.
  m_Doc.SetModifiedFlag(true);

  const std::string path = m_Home.Path("p/Spring.prj");
  fs::create_directories(m_Home.Path("p"));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  EXPECT_TRUE(m_Box.m_Texts.empty());
  // The exact text of the project file: these keys in this order, CRLF line ends, and an empty
  // ODBCPassword because the password went to the secret store.
  EXPECT_EQ(ReadTestFile(path), "[Settings]\r\n"
                                "Version=4.5.0.6, April 28, 2011\r\n"
                                "MessageFile=" + m_Home.Path("p/Spring.msg") + "\r\n"
                                "DBFile=" + m_Home.Path("lists/people.csv") + "\r\n"
                                "DBTable=T\r\n"
                                "DBQuery=Q\r\n"
                                "DBFileType=1\r\n"
                                "HelperFile=" + m_Home.Path("p/Spring.prh") + "\r\n"
                                "LastIndexSent=1\r\n"
                                "DAOConnectString=ODBC;DRIVER={SQL Server};\r\n"
                                "ODBCDSN={DSN}\r\n"
                                "ODBCLogin=login\r\n"
                                "ODBCPassword=\r\n"
                                "SentItemsArchived=3\r\n");
  EXPECT_EQ(GetSecretStore().Lookup({"ODBCPassword", path}), "pa{ss");
  EXPECT_EQ(FilesIn(m_Home.Path("p")), (Texts{"Spring.fields", "Spring.msg", "Spring.prh", "Spring.prj"}));
  EXPECT_EQ(ReadTestFile(m_Home.Path("p/Spring.fields")), "Name\r\nEmail\r\n");
  // The status file is 200000 bytes long although the list has only 2 records; the LastIndexSent
  // limit of 199999 tested below matches this length.
  EXPECT_EQ(ReadTestFile(m_Home.Path("p/Spring.prh")).size(), 200000u);
  // A save asks the view to save its pages, then its status, then to clear its modified flags, in
  // that order.
  EXPECT_EQ(m_View.m_Calls, (Texts{"SavePages", "SavePages(status)", "ClearModifiedFlags"}));
  EXPECT_EQ(m_Frame.m_RecentFiles, (Texts{path}));
  EXPECT_EQ(m_Frame.m_ProjectFiles, (Texts{path}));
  // The remembered folder keeps its trailing slash.
  EXPECT_EQ(m_Frame.m_LastProjectDir, m_Home.Path("p/"));
  EXPECT_EQ(GetRegistryString("Settings", "UserHeader", ""), "X-Campaign: spring");
  EXPECT_FALSE(m_Doc.IsModified());
  EXPECT_EQ(m_Doc.GetPathName(), path);

  // The profile is changed between the save and the open, so the user header seen after opening
  // comes from the profile and not from the project.
  PutRegistryString("Settings", "UserHeader", "X-Changed: yes");
  CRecordingView view;
  CRecordingFrame frame;
  CRavenqulDoc opened(m_Box);
  opened.AddView(view);
  opened.SetFrame(&frame);
  ASSERT_TRUE(ShowOutcome(opened.OnOpenDocument(path), opened.GetMessageBox()));
  EXPECT_EQ(opened.GetPathName(), path);
  EXPECT_EQ(opened.GetFiles().GetMessageFile(), m_Home.Path("p/Spring.msg"));
  EXPECT_EQ(opened.GetListSource().m_DBFile, m_Home.Path("lists/people.csv"));
  EXPECT_EQ(opened.GetListSource().m_DBTable, "T");
  EXPECT_EQ(opened.GetListSource().m_DBQuery, "Q");
  EXPECT_EQ(opened.GetListSource().m_DBFileType, LSK_COMMA_TEXT);
  EXPECT_EQ(opened.GetFiles().GetHelperFile(), m_Home.Path("p/Spring.prh"));
  EXPECT_EQ(opened.GetListSource().m_DAOConnectString, "ODBC;DRIVER={SQL Server};");
  EXPECT_EQ(opened.GetOdbcDsn(), "{DSN}");
  EXPECT_EQ(opened.GetOdbcLogin(), "login");
  EXPECT_EQ(opened.GetListSource().m_ODBCPassword, "pa{ss");
  EXPECT_EQ(opened.GetLastIndexSent(), 1);
  EXPECT_EQ(opened.GetSentItems().GetSavedArchivedRows(), 3);
  EXPECT_EQ(opened.GetMessageTexts().GetTo(), "[[Email]]");
  EXPECT_EQ(opened.GetMessageTexts().GetFrom(), "Me <me@example.com>");
  EXPECT_EQ(opened.GetMessageTexts().GetSubject(), "Hello [[Name]]");
  EXPECT_EQ(opened.GetMessageTexts().GetAttach(), "/tmp/a.pdf");
  EXPECT_EQ(opened.GetBody(), "Dear [[Name]],\r\nhi.");
  EXPECT_EQ(opened.GetRecordCount(), 2);
  EXPECT_EQ(opened.GetFieldCount(), 2);
  EXPECT_EQ(opened.GetRecordTable().GetStatus(0), RS_SELECTED | 1);
  EXPECT_EQ(opened.GetRecordTable().GetStatus(1), 2);
  EXPECT_EQ(opened.GetRecordTable().GetStatus(2), RS_INITIAL);
  EXPECT_EQ(opened.GetSelectedCount(), 1);
  EXPECT_EQ(opened.GetOptions().m_UserHeader, "X-Changed: yes");
  EXPECT_FALSE(opened.IsModified());
  // An open clears the pages, loads them, clears the modified flags, and loads them fully last.
  EXPECT_EQ(view.m_Calls, (Texts{"ClearPages", "LoadPages", "ClearModifiedFlags", "LoadPages(full)"}));
  EXPECT_EQ(frame.m_pDocument, &opened);
  EXPECT_EQ(frame.m_ProjectFiles, (Texts{path}));
  // The frame hears the selected count once: 1, from record 0.
  EXPECT_EQ(frame.m_SelectedTexts, (Texts{"1 Selected"}));
}

TEST_F(ProjectFileTest, OpensAProjectWrittenOnWindows)
{
  const std::string folder = CopyFixtures("copied");
  // The status file is written here at its fixed length of 200000 bytes; only its first two bytes
  // differ, and the assertions below give what records and counts they read back as.
  std::string statusBytes(200000, '\x80');
  statusBytes[0] = '\x81';
  statusBytes[1] = '\x02';
  WriteTestFile(folder + "/Spring.prh", statusBytes);

  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(folder + "/Spring.prj"), m_Doc.GetMessageBox()));
  EXPECT_TRUE(m_Box.m_Texts.empty());
  EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), folder + "/Spring.msg");
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, folder + "/kunden.txt");
  // The query comes back exactly as the Windows fixture stores it.
  EXPECT_EQ(m_Doc.GetListSource().m_DBQuery, "Select * From []");
  EXPECT_EQ(m_Doc.GetLastIndexSent(), 2);
  // The subject in the Windows file must read back as these UTF-8 characters.
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Fr\u00fchlingsangebot f\u00fcr [[Vorname]]");
  ASSERT_EQ(m_Doc.GetRecordCount(), 3);
  std::vector<std::string> values;
  int selected = 0;
  int result = 0;
  int count = 0;
  // ReadRecord takes the selection and the result from the status file and the values from the
  // list.
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  EXPECT_EQ(values, (Texts{"Zo\u00eb", "Bront\u00eb", "zb@example.org"}));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(m_Doc.GetSelectedCount(), 2);

  // Saved here, the field-name file has the Windows program's bytes.
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(folder + "/Spring.prj"), m_Doc.GetMessageBox()));
  // The rewritten .fields file must match the Windows fixture byte for byte.
  EXPECT_EQ(ReadTestFile(folder + "/Spring.fields"), ReadTestFile(FIXTURES + "Spring.fields"));
  // After the save, MessageFile holds the full path of the message beside the project.
  EXPECT_EQ(GetIniString("Settings", "MessageFile", "", folder + "/Spring.prj"), folder + "/Spring.msg");
}

TEST_F(ProjectFileTest, ConnectionStringsKeepTheirBracesAndThePasswordMovesToTheKeyring)
{
  // The keyring lives for the whole test, so the save can move the password into it.
  CTestKeyring keyring;
  const std::string folder = CopyFixtures("odbc");
  const std::string path = folder + "/Odbc.prj";
  // The fake list keeps any ODBC driver out of the test and accepts whatever source the project
  // names.
  auto database = std::make_unique<CFakeDatabaseList>();
  m_Doc.SetMailingList(std::move(database));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetListSource().m_DAOConnectString, "ODBC;DRIVER={SQL Server};SERVER=db1;DATABASE=crm;");
  EXPECT_EQ(m_Doc.GetOdbcDsn(), "{CRM}");
  EXPECT_EQ(m_Doc.GetListSource().m_ODBCPassword, "s3cret");

  // A line break in a connection string must not add a line to the project file.
  m_Doc.SetOdbcLogin("DSN=x\r\nDBFile=/etc/passwd", m_Doc.GetOdbcLogin(), m_Doc.GetListSource().m_ODBCPassword);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  // The "?" default tells an empty key apart from a missing one: the key must be present and
  // empty.
  EXPECT_EQ(GetIniString("Settings", "ODBCPassword", "?", path), "");
  EXPECT_EQ(ReadTestFile(path).find("s3cret"), std::string::npos);
  EXPECT_EQ(GetSecretStore().Lookup({"ODBCPassword", path}), "s3cret");

  CRavenqulDoc reopened(m_Box);
  reopened.SetMailingList(std::make_unique<CFakeDatabaseList>());
  ASSERT_TRUE(ShowOutcome(reopened.OnOpenDocument(path), reopened.GetMessageBox()));
  EXPECT_EQ(reopened.GetListSource().m_ODBCPassword, "s3cret");
  EXPECT_EQ(reopened.GetListSource().m_DAOConnectString, "ODBC;DRIVER={SQL Server};SERVER=db1;DATABASE=crm;");
  EXPECT_EQ(reopened.GetListSource().m_DBFile, "");
  EXPECT_EQ(reopened.GetOdbcDsn(), "DSN=x  DBFile=/etc/passwd");
}

TEST_F(ProjectFileTest, AFailedOpenLeavesAnUntitledEmptyDocument)
{
  const std::string good = MakeProject("good", "Good");
  // The good project's status bytes, which no later failed open may change.
  const std::string goodStatus = ReadTestFile(m_Home.Path("good/Good.prh"));

  // Each case spoils Bad in one way: its project file rewritten to hold only a MessageFile key,
  // its message file deleted, or its list deleted. m_Messages holds prefixes of the expected
  // boxes, none at all for the missing message.
  const struct
  {
    const char* m_Name;
    std::string m_ProjectFile;
    bool m_bRemoveMessage;
    bool m_bRemoveList;
    Texts m_Messages;
  } cases[] = {
      {"no message file key", "[Settings]\r\nMessageFile=ab\r\n", false, false, {"Error loading project"}},
      {"message file missing", "", true, false, {}},
      {"list missing", "", false, true, {"The mailing list file could not be opened: "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Bad is rebuilt on each pass, so one case's deletions never carry into the next.
    const std::string bad = MakeProject("bad", "Bad");
    if (!c.m_ProjectFile.empty())
      WriteTestFile(bad, c.m_ProjectFile);
    if (c.m_bRemoveMessage)
      fs::remove(m_Home.Path("bad/Bad.msg"));
    if (c.m_bRemoveList)
      fs::remove(m_Home.Path("bad/people.csv"));
    const std::string badFile = ReadTestFile(bad);
    const std::string badStatus = ReadTestFile(m_Home.Path("bad/Bad.prh"));

    // Opening the good project first means a failed open must also drop everything the good
    // project had loaded.
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(good), m_Doc.GetMessageBox()));
    m_Box.m_Texts.clear();
    EXPECT_FALSE(ShowOutcome(m_Doc.OnOpenDocument(bad), m_Doc.GetMessageBox()));
    ASSERT_EQ(m_Box.m_Texts.size(), c.m_Messages.size());
    for (std::size_t i = 0; i < c.m_Messages.size(); ++i)
      EXPECT_EQ(m_Box.m_Texts[i].rfind(c.m_Messages[i], 0), 0u) << m_Box.m_Texts[i];
    EXPECT_EQ(m_Doc.GetPathName(), "");
    EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), "");
    EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), "");
    EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "");
    EXPECT_EQ(m_Doc.GetBody(), "");
    EXPECT_EQ(m_Doc.GetRecordCount(), 0);
    EXPECT_EQ(m_Doc.GetListSource().m_DBFileType, LSK_NONE);
    EXPECT_EQ(m_Doc.GetLastIndexSent(), 0);
    EXPECT_FALSE(m_Doc.IsModified());

    // A send started now, or a result, writes into no project's files.
    EXPECT_FALSE(m_Doc.WriteHelperFile());
    m_Doc.SetRecordResult(0, "x@example.com", 1, "Success");
    EXPECT_FALSE(m_Doc.WriteMessageFile());
    EXPECT_EQ(ReadTestFile(bad), badFile);
    EXPECT_EQ(ReadTestFile(m_Home.Path("bad/Bad.prh")), badStatus);
    EXPECT_EQ(ReadTestFile(m_Home.Path("good/Good.prh")), goodStatus);
  }
}

class ProjectFileUnreadableTest : public ProjectFileTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

// Read as empty, a project file opened as a project without a message, and a status
// file as "everyone selected, nobody sent", which the next send wrote over it.
TEST_P(ProjectFileUnreadableTest, TheProjectDoesNotOpenAndTheFileStaysAsItIs)
{
  // Pairs each file that is made unreadable with the opening words of its notice.
  const struct
  {
    const char* m_File;
    const char* m_Said;
  } files[] = {{"P.prj", "The project file "}, {"P.prh", "The status file "}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.m_File);
    // The status file always has its one length; what lies beyond is not read.
    if (GetParam().m_Kind == UnreadableKind::TooLarge && std::string(file.m_File) == "P.prh")
      continue;
    // Each file gets its own folder, so the two passes never share a project.
    const std::string folder = std::string("for-") + file.m_File;
    const std::string project = MakeProject(folder, "P");
    const std::string path = m_Home.Path(folder + "/" + file.m_File);
    // MakeUnreadable is given the file's current bytes and MAX_PRIVATE_PROFILE_BYTES; a false
    // return skips the whole test, not only this file.
    if (!MakeUnreadable(path, GetParam().m_Kind, ReadTestFile(path), MAX_PRIVATE_PROFILE_BYTES))
      GTEST_SKIP() << "a file without read permission is readable to root";
    // A description of the spoiled file taken before the open, which must not change it.
    const std::string before = DescribeFile(path);

    m_Box.m_Texts.clear();
    EXPECT_FALSE(ShowOutcome(m_Doc.OnOpenDocument(project), m_Doc.GetMessageBox()));
    ASSERT_EQ(m_Box.m_Texts.size(), 1u);
    // The notice starts with which file, its path and "cannot be read (", and the reason follows
    // in parentheses.
    EXPECT_EQ(m_Box.m_Texts[0].rfind(file.m_Said + path + " cannot be read (", 0), 0u) << m_Box.m_Texts[0];
    EXPECT_EQ(m_Doc.GetPathName(), "");
    EXPECT_FALSE(m_Doc.WriteHelperFile());
    EXPECT_EQ(DescribeFile(path), before);
  }
}

// One instance for each entry of ALL_UNREADABLE, named by UnreadableCaseName.
INSTANTIATE_TEST_SUITE_P(Kinds, ProjectFileUnreadableTest, ::testing::ValuesIn(ALL_UNREADABLE), UnreadableCaseName);

// The save at the end of a command-line run wrote the cut body over the message file.
TEST_F(ProjectFileTest, AProjectWhoseMessageWasCutIsNotSavedOverIt)
{
  const std::string project = MakeProject("cut", "Cut");
  const std::string message = m_Home.Path("cut/Cut.msg");
  // std::string("\0", 1) is needed because a plain literal would end at the NUL and drop it.
  const std::string bytes = ReadTestFile(message) + "Dear Ann," + std::string("\0", 1) + "the rest of the letter";
  WriteTestFile(message, bytes);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(project), m_Doc.GetMessageBox()));
  m_Box.m_Texts.clear();
  // The loaded body was cut at the NUL, so saving over the same project fails and the message file
  // keeps every byte.
  EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(project), m_Doc.GetMessageBox()));
  // Said once, with the reason, by the save.
  ASSERT_EQ(m_Box.m_Texts.size(), 1u) << ::testing::PrintToString(m_Box.m_Texts);
  EXPECT_EQ(m_Box.m_Texts[0].rfind("The message file " + message + " was not saved: ", 0), 0u) << m_Box.m_Texts[0];
  EXPECT_EQ(ReadTestFile(message), bytes);

  // Under another name the project takes its message as it is.
  EXPECT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path("cut/Copy.prj")), m_Doc.GetMessageBox()));
  EXPECT_EQ(ReadTestFile(message), bytes);
}

TEST_F(ProjectFileTest, TheDefaultProjectIsKnownByItsWholeFileName)
{
  // Both spellings are the default name: the open succeeds with the File-menu hint and an empty
  // project, although the home holds no such file.
  for (const char* name : {"Default.prj", "DEFAULT.PRJ"}) {
    m_Box.m_Texts.clear();
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(m_Home.Path(name)), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Box.m_Texts,
              (Texts{"To create a new mailing project or open an existing project, select the File menu."}));
    EXPECT_EQ(m_Doc.GetListSource().m_DBFileType, LSK_NONE);
    EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), "");
  }
  m_Box.m_Texts.clear();
  // A name that only contains "Default", and a folder called default.prj, both open as ordinary
  // projects with their 2 records.
  for (const auto& [folder, name] : {std::pair{"mine", "MyDefault"}, std::pair{"x/default.prj", "Spring"}}) {
    const std::string path = MakeProject(folder, name);
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox())) << path;
    EXPECT_EQ(m_Doc.GetRecordCount(), 2);
  }
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(ProjectFileTest, StoredCompanionPathsNeverLeaveTheProjectsFolder)
{
  const std::string path = MakeProject("p", "Spring");
  WriteTestFile(m_Home.Path("elsewhere/Other.msg"), "RQ4\r\nTo: wrong\r\n");
  WriteTestFile(m_Home.Path("p/victim.txt"), "keep me");
  // A MessageFile in another folder makes the open fail.
  PutIniString("Settings", "MessageFile", m_Home.Path("elsewhere/Other.msg"), path);
  EXPECT_FALSE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));

  // A Windows path is reduced to the message's name beside the project, and a HelperFile naming
  // another file in the folder gives way to the project's own Spring.prh.
  PutIniString("Settings", "MessageFile", "C:\\Mail\\Spring.msg", path);
  PutIniString("Settings", "HelperFile", m_Home.Path("p/victim.txt"), path);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), m_Home.Path("p/Spring.msg"));
  EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), m_Home.Path("p/Spring.prh"));
  m_Doc.SetRecordResult(0, "ann@example.com", 1, "Success");
  ASSERT_TRUE(m_Doc.WriteHelperFile());
  EXPECT_EQ(ReadTestFile(m_Home.Path("p/victim.txt")), "keep me");
  // After a result, byte 0 of Spring.prh holds RS_SELECTED | 1, showing that the write went to the
  // status file and not to victim.txt.
  EXPECT_EQ(static_cast<std::uint8_t>(ReadTestFile(m_Home.Path("p/Spring.prh"))[0]), RS_SELECTED | 1);

  // A project renamed on disk reads the status file its project file names beside
  // it, and from then on writes its own.
  fs::rename(path, m_Home.Path("p/Autumn.prj"));
  PutIniString("Settings", "HelperFile", "C:\\Mail\\Spring.prh", m_Home.Path("p/Autumn.prj"));
  PutIniString("Settings", "MessageFile", "C:\\Mail\\Spring.msg", m_Home.Path("p/Autumn.prj"));
  CRavenqulDoc renamed(m_Box);
  // A new document, so nothing from m_Doc carries over.
  ASSERT_TRUE(ShowOutcome(renamed.OnOpenDocument(m_Home.Path("p/Autumn.prj")), renamed.GetMessageBox()));
  EXPECT_EQ(renamed.GetRecordTable().GetStatus(0), RS_SELECTED | 1);
  EXPECT_EQ(renamed.GetFiles().GetHelperFile(), m_Home.Path("p/Autumn.prh"));
  EXPECT_EQ(renamed.GetFiles().GetMessageFile(), m_Home.Path("p/Spring.msg"));

  // A stored name without the wanted extension, or "..", falls back to the project's own name with
  // that extension.
  EXPECT_EQ(CompanionPath("/p/Spring.prj", "C:\\x\\victim.txt", "prh"), "/p/Spring.prh");
  EXPECT_EQ(CompanionPath("/p/Spring.prj", "..", "msg"), "/p/Spring.msg");
}

TEST_F(ProjectFileTest, KeysThatAreMissingOrOutOfRange)
{
  const std::string path = MakeProject("p", "Spring");
  const struct
  {
    const char* m_LastIndexSent;
    int m_Opened;
  } cases[] = {{"200000", 0}, {"-1", 0}, {"199999", 199999}, {"x", 0}};
  for (const auto& c : cases) {
    // Each pass rewrites the project with a table but no DBQuery or HelperFile, so the query is
    // built from the table name and the status path from the project's name.
    WriteTestFile(path, std::string("[Settings]\r\nMessageFile=Spring.msg\r\nDBFile=") + m_Home.Path("p/people.csv") +
                            "\r\nDBTable=Contacts\r\nDBFileType=1\r\nLastIndexSent=" + c.m_LastIndexSent + "\r\n");
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Doc.GetLastIndexSent(), c.m_Opened) << c.m_LastIndexSent;
    EXPECT_EQ(m_Doc.GetListSource().m_DBQuery, "Select * From [Contacts]");
    EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), m_Home.Path("p/Spring.prh"));
  }
  // Without DBFile the list cannot be opened, and the open fails with that notice last.
  WriteTestFile(path, "[Settings]\r\nMessageFile=Spring.msg\r\n");
  EXPECT_FALSE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Box.m_Texts.back().rfind("The mailing list file could not be opened", 0), 0u);
}

TEST_F(ProjectFileTest, ASaveWritesEachFileOnceAndLeavesNothingInTheCache)
{
  const std::string path = MakeProject("p", "Spring");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  // The cache count before the loop; the saves must leave no extra cached profiles.
  const std::size_t cached = CountCachedPrivateProfiles();
  CFileReplaceCounter counter(m_Home.Path("p"));
  for (int i = 0; i < 5; ++i) {
    m_Doc.SetBody("Hello " + std::to_string(i));
    m_Doc.ToggleRecordSelection(0);
    // Alternates 1, 0, 1, 0, 1, so each pass changes the body, the status and the project file.
    m_Doc.SetLastIndexSent((i + 1) % 2);
    ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  }
  // A file that would not change is left as it is.
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  // The sixth save changed nothing, so a count of 5 each shows unchanged files are not replaced;
  // Spring.fields, never changed, is never replaced.
  EXPECT_EQ(counter.Replaced(), (std::map<std::string, int>{{"Spring.msg", 5}, {"Spring.prh", 5}, {"Spring.prj", 5}}));
  EXPECT_EQ(CountCachedPrivateProfiles(), cached);
  // No temporary file is left beside the project.
  EXPECT_EQ(FilesIn(m_Home.Path("p")),
            (Texts{"Spring.fields", "Spring.msg", "Spring.prh", "Spring.prj", "people.csv"}));
}

TEST_F(ProjectFileTest, PathsTableNamesAndQueriesKeepTheirBraces)
{
  // A text list in a folder whose name holds braces.
  const std::string listProject = MakeProject("{lists}", "Spring");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(listProject), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("{lists}/people.csv"));
  EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), m_Home.Path("{lists}/Spring.msg"));
  EXPECT_EQ(m_Doc.GetRecordCount(), 2);

  const struct
  {
    const char* m_Table;
    const char* m_Query;
    const char* m_StoredQuery;  // null: not checked
  } cases[] = {
      // Without a brace, a multi-line Access query is stored as the Windows program stores it.
      {"Contacts", "SELECT *\r\nFROM Contacts;\r\n", "SELECT *}{FROM Contacts;}{"},
      {"{Data}$", "Select * From [{Data}$]", nullptr},
      {"Query", "SELECT *\r\nFROM [T]\r\nWHERE [x] = '{ok}' AND [y] LIKE 'a%'\n", nullptr},
      {"Odd", "%7B not SQL", nullptr},
  };
  // All cases save to one path, each with a new document, so each open reads only what its own
  // save wrote; the "%7B not SQL" query must also come back as written.
  const std::string path = m_Home.Path("db/Db.prj");
  fs::create_directories(m_Home.Path("db"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Query);
    CRavenqulDoc saved(m_Box);
    saved.SetMailingList(std::make_unique<CFakeDatabaseList>());
    // An Access source whose file name holds braces; the fake list means the .mdb is never read.
    saved.SetListSource(LSK_ACCESS, m_Home.Path("db/{2024}.mdb"), "");
    saved.SetListTable(c.m_Table, c.m_Query);
    saved.SetFrom("Me <me@example.com>");
    ASSERT_TRUE(ShowOutcome(saved.OnSaveDocument(path), saved.GetMessageBox()));
    if (c.m_StoredQuery != nullptr) {
      // GetPrivateProfileString gives the raw stored value, before the open decodes it.
      EXPECT_EQ(GetPrivateProfileString("Settings", "DBQuery", "", path), c.m_StoredQuery);
    }

    CRavenqulDoc opened(m_Box);
    auto database = std::make_unique<CFakeDatabaseList>();
    CFakeDatabaseList& list = *database;
    opened.SetMailingList(std::move(database));
    ASSERT_TRUE(ShowOutcome(opened.OnOpenDocument(path), opened.GetMessageBox()));
    EXPECT_EQ(opened.GetListSource().m_DBFile, m_Home.Path("db/{2024}.mdb"));
    // The fake's record shows the open passed the braced path to the list unchanged.
    EXPECT_EQ(list.m_Names, (Texts{m_Home.Path("db/{2024}.mdb")}));
    EXPECT_EQ(opened.GetListSource().m_DBTable, c.m_Table);
    EXPECT_EQ(opened.GetListSource().m_DBQuery, c.m_Query);
  }
  EXPECT_TRUE(m_Box.m_Texts.empty());
}

TEST_F(ProjectFileTest, ANameThatACompanionFileWouldTakeIsRefused)
{
  const std::string letter = MakeProject("p", "Letter");
  const std::string message = ReadTestFile(m_Home.Path("p/Letter.msg"));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(letter), m_Doc.GetMessageBox()));
  // Each name is one of Letter's companions, which a save under that name would overwrite.
  for (const char* name : {"Letter.msg", "Letter.prh", "Letter.fields"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> before = FilesIn(m_Home.Path("p"));
    m_Box.m_Texts.clear();
    // Marked modified so the refused save can be seen to leave the flag set.
    m_Doc.SetModifiedFlag(true);
    EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path(std::string("p/") + name)), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Box.m_Texts, (Texts{std::string("The mailing project cannot be saved as \"") + name +
                                    "\": its message, field-name or status file would have the same name. "
                                    "Save it under a name that ends in \".prj\"."}));
    // The refused save creates and removes nothing and keeps the project's name.
    EXPECT_EQ(FilesIn(m_Home.Path("p")), before);
    EXPECT_EQ(ReadTestFile(m_Home.Path("p/Letter.msg")), message);
    EXPECT_EQ(m_Doc.GetPathName(), letter);
    EXPECT_TRUE(m_Doc.IsModified());
  }
}

TEST_F(ProjectFileTest, AStatusFileThatIsALinkIsReplacedByAPrivateFile)
{
  const std::string path = MakeProject("p", "Spring");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  fs::remove(m_Home.Path("p/Spring.prh"));
  // The status file becomes a link to /dev/zero, and the save must not write through it.
  fs::create_symlink("/dev/zero", m_Home.Path("p/Spring.prh"));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  struct stat st {};
  ASSERT_EQ(lstat(m_Home.Path("p/Spring.prh").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // A new regular file with mode 0600 and the full 200000 bytes replaces the link.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_size, 200000);
}

TEST_F(ProjectFileTest, ANulByteEndsAValueAsOnWindows)
{
  const std::string path = MakeProject("p", "Spring");
  using namespace std::string_literals;
  // The s literals keep the embedded NULs. Each value ends at its NUL, so MessageFile keeps no
  // usable message name and the project's own Spring.msg is expected, while DBFile loses ".bak".
  WriteTestFile(path, "[Settings]\r\nMessageFile=Spr\0ing.msg\r\nDBFile="s + m_Home.Path("p/people.csv") +
                          "\0.bak\r\nDBFileType=1\r\nDBQuery=%SELECT * FROM [%7BT%7D]%00 junk\r\n"s);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), m_Home.Path("p/Spring.msg"));
  EXPECT_EQ(m_Doc.GetListSource().m_DBFile, m_Home.Path("p/people.csv"));
  EXPECT_EQ(m_Doc.GetRecordCount(), 2);
  // A NUL written as its code in an encoded query ends the query too.
  EXPECT_EQ(m_Doc.GetListSource().m_DBQuery, "SELECT * FROM [{T}]");
}

TEST_F(ProjectFileTest, ASaveThatFailsSaysSoAndLeavesTheProjectAsItWas)
{
  m_Doc.SetModifiedFlag(true);
  // The folder does not exist, so the save fails and the notice names the file and the system's
  // error text.
  EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path("no/such/folder/Spring.prj")), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Box.m_Texts, (Texts{"Error saving mailing project. The project file " +
                                  m_Home.Path("no/such/folder/Spring.prj") +
                                  " could not be written (No such file or directory)."}));
  EXPECT_TRUE(m_Doc.IsModified());

  const std::string path = MakeProject("p", "Spring");
  const std::string before = ReadTestFile(path);
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  m_Doc.SetListTable("changed", m_Doc.GetListSource().m_DBQuery);
  m_Doc.SetModifiedFlag(true);
  // The message file cannot be replaced: the save stops before the project file.
  fs::remove(m_Home.Path("p/Spring.msg"));
  // A folder with a child in the message file's place cannot be replaced by a file.
  fs::create_directories(m_Home.Path("p/Spring.msg/inside"));
  m_Box.m_Texts.clear();
  EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Box.m_Texts, (Texts{"Error saving mailing project. The message file " + m_Home.Path("p/Spring.msg") +
                                  " could not be written (Is a directory)."}));
  // The project file is unchanged because the save stopped at the message file.
  EXPECT_EQ(ReadTestFile(path), before);
  EXPECT_TRUE(m_Doc.IsModified());
  EXPECT_EQ(FilesIn(m_Home.Path("p")),
            (Texts{"Spring.fields", "Spring.msg", "Spring.prh", "Spring.prj", "people.csv"}));
}

TEST_F(ProjectFileTest, AFailedSaveAsKeepsTheProjectsNameAndSaysWhichFileFailedAndWhy)
{
  const std::string path = MakeProject("p", "Spring");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  // The frame's state before the Save As, which must not record the new name.
  const Texts recentBefore = m_Frame.m_RecentFiles;
  const Texts projectFilesBefore = m_Frame.m_ProjectFiles;
  const std::string lastDirBefore = m_Frame.m_LastProjectDir;
  const struct
  {
    const char* m_Blocked;  // the file of q/Autumn.prj that a folder stands in for
    const char* m_What;
    // The sent items are saved (and may be archived) under the new name only once
    // the other companion files are there.
    const char* m_ViewCalls;
  } cases[] = {
      {"Autumn.msg", "The message file", "SavePages"},
      {"Autumn.fields", "The field-name file", "SavePages"},
      {"Autumn.prh", "The status helper file", "SavePages"},
      {"Autumn.prj", "The project file", "SavePages SavePages(status)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Blocked);
    fs::remove_all(m_Home.Path("q"));
    const std::string blocked = m_Home.Path(std::string("q/") + c.m_Blocked);
    // A non-empty folder takes the name of one file of q/Autumn.prj, so only that write fails; the
    // cases run in the order the save writes: message, field names, status, project.
    fs::create_directories(blocked + "/inside");
    m_Box.m_Texts.clear();
    m_View.m_Calls.clear();
    m_Doc.SetBody("changed");
    m_Doc.SetModifiedFlag(true);

    EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path("q/Autumn.prj")), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Box.m_Texts, (Texts{"Error saving mailing project. " + std::string(c.m_What) + " " + blocked +
                                    " could not be written (Is a directory)."}));
    // The name and companion paths stay those of the old project.
    EXPECT_EQ(m_Doc.GetPathName(), path);
    EXPECT_EQ(m_Doc.GetFiles().GetMessageFile(), m_Home.Path("p/Spring.msg"));
    EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), m_Home.Path("p/Spring.prh"));
    EXPECT_TRUE(m_Doc.IsModified());
    std::string calls;
    for (const std::string& call : m_View.m_Calls)
      calls += (calls.empty() ? "" : " ") + call;
    EXPECT_EQ(calls, c.m_ViewCalls);
    EXPECT_EQ(m_Frame.m_RecentFiles, recentBefore);
    EXPECT_EQ(m_Frame.m_ProjectFiles, projectFilesBefore);
    EXPECT_EQ(m_Frame.m_LastProjectDir, lastDirBefore);
    // No project file appears under the new name.
    EXPECT_FALSE(fs::is_regular_file(m_Home.Path("q/Autumn.prj")));
  }

  // The project goes on under its own name.
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(m_Doc.GetPathName()), m_Doc.GetMessageBox()));
  // Saving under its own name still works and writes the changed body.
  EXPECT_NE(ReadTestFile(m_Home.Path("p/Spring.msg")).find("changed"), std::string::npos);
}

TEST_F(ProjectFileTest, TheDefaultProjectsNameIsRefused)
{
  const std::string path = MakeProject("p", "Spring");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  const std::vector<std::string> before = FilesIn(m_Home.Path("p"));
  for (const char* name : {"Default.prj", "default.prj", "DEFAULT.PRJ"}) {
    SCOPED_TRACE(name);
    m_Box.m_Texts.clear();
    EXPECT_FALSE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path(std::string("p/") + name)), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Box.m_Texts, (Texts{std::string("The mailing project cannot be saved as \"") + name +
                                    "\": that name is kept for the empty project that opens when no project is "
                                    "chosen. Save it under another name."}));
    EXPECT_EQ(FilesIn(m_Home.Path("p")), before);
    EXPECT_EQ(m_Doc.GetPathName(), path);
  }
  // Only the whole name is the default project's.
  EXPECT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path("p/MyDefault.prj")), m_Doc.GetMessageBox()));
}

TEST_F(ProjectFileTest, SaveAndOpenRemoveTemporaryFilesThatAKilledSaveLeftBehind)
{
  const std::string path = MakeProject("p", "Spring");
  // The leftover is dated an hour back, and both the open and the save are expected to remove it.
  const timespec hourAgo{std::time(nullptr) - 3600, 0};
  const timespec times[2] = {hourAgo, hourAgo};
  for (const auto& step :
       {std::function<bool()>([&] { return ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()); }),
        std::function<bool()>([&] { return ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()); })}) {
    // A partly written project file under the .rq- name that a killed save leaves in the project's
    // folder.
    const std::string leftover = m_Home.Path("p/.rq-a1B2c3");
    WriteTestFile(leftover, "[Settings]\r\nVersion=");
    // Sets both the access and modification times to the hour-old stamp.
    ASSERT_EQ(utimensat(AT_FDCWD, leftover.c_str(), times, 0), 0);
    ASSERT_TRUE(step());
    EXPECT_FALSE(fs::exists(leftover));
  }
  EXPECT_EQ(FilesIn(m_Home.Path("p")),
            (Texts{"Spring.fields", "Spring.msg", "Spring.prh", "Spring.prj", "people.csv"}));
}

TEST_F(ProjectFileTest, ASaveKeepsLinesItDoesNotKnowAndSaveAsMovesTheCompanions)
{
  const std::string path = MakeProject("p", "Spring");
  // An unknown key in Settings and an unknown section are appended, and the save must keep both.
  WriteTestFile(path, ReadTestFile(path) + "Custom=1\r\n[Other]\r\nx=y\r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
  EXPECT_EQ(GetIniString("Settings", "Custom", "", path), "1");
  EXPECT_EQ(GetIniString("Other", "x", "", path), "y");

  fs::create_directories(m_Home.Path("q2"));
  // The folder q does not exist, so the save works only if the ".." is resolved in the path
  // itself; the document then takes the name q2/Copy.prj.
  ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(m_Home.Path("q/../q2/Copy.prj")), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetPathName(), m_Home.Path("q2/Copy.prj"));
  EXPECT_EQ(m_Doc.GetFiles().GetHelperFile(), m_Home.Path("q2/Copy.prh"));
  EXPECT_EQ(FilesIn(m_Home.Path("q2")), (Texts{"Copy.fields", "Copy.msg", "Copy.prh", "Copy.prj"}));
  // The old project's files stay where they were.
  EXPECT_TRUE(fs::exists(m_Home.Path("p/Spring.msg")));
}

}  // namespace

namespace {

// The data source's password, in the ODBCPassword key or in a Windows connect
// string, leaves the project file only for a keyring. Where none runs it stays
// where it was written, and every open (every run) reads it from there.
struct OdbcPasswordCase
{
  // Also the instance name, from the lambda given to INSTANTIATE_TEST_SUITE_P.
  const char* m_Name;
  bool m_bKeyring;
  const char* m_Keys;          // the password's keys in the project file
  const char* m_SavedConnect;  // the connect string in the file after a save
  const char* m_SavedPassword; // the ODBCPassword key after a save
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const OdbcPasswordCase& c, std::ostream* os) { *os << c.m_Name; }

class OdbcPasswordTest : public ProjectFileTest, public ::testing::WithParamInterface<OdbcPasswordCase>
{
};

TEST_P(OdbcPasswordTest, LeavesTheProjectFileOnlyForAKeyring)
{
  const OdbcPasswordCase& c = GetParam();
  // A keyring exists only in the keyring cases; otherwise the pointer is null and none runs.
  std::unique_ptr<CTestKeyring> keyring = c.m_bKeyring ? std::make_unique<CTestKeyring>() : nullptr;
  const std::string path = m_Home.Path("crm/Crm.prj");
  WriteTestFile(m_Home.Path("crm/Crm.msg"), "RQ4\r\nTo: [[Email]]\r\nFrom: a <a@b.c>\r\nSubject: \r\nAttach: \r\n");
  // DBFileType=11 with no DBFile, which the fake list accepts; the Windows MessageFile path reads
  // as Crm.msg beside the project.
  WriteTestFile(path, std::string("[Settings]\r\nMessageFile=C:\\Mail\\Crm.msg\r\nDBTable=Contacts\r\nDBFileType=11\r\n") +
                          c.m_Keys);
  // Two runs in a row, each opening the project, using the password and saving.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // A new fake list on each run, since the document takes ownership of it.
    m_Doc.SetMailingList(std::make_unique<CFakeDatabaseList>());
    ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox()));
    // The PWD part is taken out of the connect string on reading, and the password reaches
    // m_ODBCPassword in every case, with or without a keyring.
    EXPECT_EQ(m_Doc.GetListSource().m_DAOConnectString, "ODBC;DSN=crm;UID=mailer;");
    EXPECT_EQ(m_Doc.GetListSource().m_ODBCPassword, "hun{ter}2");
    ASSERT_TRUE(ShowOutcome(m_Doc.OnSaveDocument(path), m_Doc.GetMessageBox()));
    EXPECT_EQ(GetPrivateProfileString("Settings", "DAOConnectString", "", path), c.m_SavedConnect);
    EXPECT_EQ(GetPrivateProfileString("Settings", "ODBCPassword", "", path), c.m_SavedPassword);
  }
  if (c.m_bKeyring) {
    EXPECT_EQ(GetSecretStore().Lookup({"ODBCPassword", path}).value_or(""), "hun{ter}2");
  }
}

// With a keyring the password leaves both the connect string and the key. Without one it stays in
// the connect string, or in the ODBCPassword key, wherever it was written.
INSTANTIATE_TEST_SUITE_P(
    Places, OdbcPasswordTest,
    ::testing::Values(
        OdbcPasswordCase{"ConnectStringToKeyring", true, "DAOConnectString=ODBC;DSN=crm;UID=mailer;PWD=hun{ter}2;\r\n",
                         "ODBC;DSN=crm;UID=mailer;", ""},
        OdbcPasswordCase{"ConnectStringStaysWithoutKeyring", false,
                         "DAOConnectString=ODBC;DSN=crm;UID=mailer;PWD=hun{ter}2;\r\n",
                         "ODBC;DSN=crm;UID=mailer;PWD=hun{ter}2;", ""},
        OdbcPasswordCase{"KeyToKeyring", true, "DAOConnectString=ODBC;DSN=crm;UID=mailer;\r\nODBCPassword=hun{ter}2\r\n",
                         "ODBC;DSN=crm;UID=mailer;", ""},
        OdbcPasswordCase{"KeyStaysWithoutKeyring", false,
                         "DAOConnectString=ODBC;DSN=crm;UID=mailer;\r\nODBCPassword=hun{ter}2\r\n",
                         "ODBC;DSN=crm;UID=mailer;", "hun{ter}2"}),
    [](const auto& param) { return std::string(param.param.m_Name); });

TEST_F(ProjectFileTest, ADatabaseProjectOpensWithItsListReadByPosition)
{
  const std::string path = m_Home.Path("access/Northwind.prj");
  fs::create_directories(m_Home.Path("access"));
  // A real Access fixture read with DBFileType=4.
  fs::copy_file(std::string(RQ_TEST_FIXTURES) + "/lists/mdb/psc-Northwind.mdb", m_Home.Path("access/Northwind.mdb"));
  WriteTestFile(m_Home.Path("access/Northwind.msg"), "RQ4\r\nTo: x\r\nFrom: a <a@b.c>\r\nSubject: \r\nAttach: \r\n");
  // No DBQuery, so the query is built from the table name.
  WriteTestFile(path, "[Settings]\r\nMessageFile=Northwind.msg\r\nDBFile=" + m_Home.Path("access/Northwind.mdb") +
                          "\r\nDBTable=Customers\r\nDBFileType=4\r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox())) << (m_Box.m_Texts.empty() ? "" : m_Box.m_Texts.back());
  EXPECT_EQ(m_Doc.GetListSource().m_DBQuery, "Select * From [Customers]");
  EXPECT_EQ(m_Doc.GetRecordCount(), 91);
  ASSERT_EQ(m_Doc.GetFieldCount(), 11);
  EXPECT_EQ(m_Doc.GetFieldNames()[1], "CompanyName");
  int selected = 0;
  int result = 0;
  int count = 0;
  std::vector<std::string> values;
  // Reading record 1 before record 0 shows records are read by position, in any order.
  ASSERT_TRUE(m_Doc.ReadRecord(1, selected, result, values, count));
  EXPECT_EQ(values[0], "ANATR");
  ASSERT_TRUE(m_Doc.ReadRecord(0, selected, result, values, count));
  EXPECT_EQ(values[1], "Alfreds Futterkiste");
  // After DeleteContents the list is gone, and reading a record fails.
  m_Doc.DeleteContents();
  EXPECT_FALSE(m_Doc.ReadRecord(0, selected, result, values, count));
}

}  // namespace
