/*
 * Tests each wizard page on its own through RunPage: its texts and buttons, what it reads from and
 * writes to the stored settings, the messages it puts in m_Box when it refuses Next, the browse
 * calls made through the scripted file chooser, and keyboard use. init gives each test a new
 * CTestHome so stored settings start empty. It also clears the recorder and the file chooser,
 * which are members reused by every test. Pages end with WIZ_NEXT, WIZ_BACK or IDCANCEL, and a
 * page shown twice keeps its members between showings.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

#include "WizardTestSupport.h"
#include "project/newproject/INewProjectWizard.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"
#include "ui/wizard/CWizardDataBaseFileDlg.h"
#include "ui/wizard/CWizardFinishDlg.h"
#include "ui/wizard/CWizardMessageFileDlg.h"
#include "ui/wizard/CWizardSelectEmailFieldDlg.h"

namespace {

// Type combo entries in index order; the index is the list kind, e.g. 1 for comma text and 11 for
// ODBC.
const QStringList KINDS = {"Tab Delimited Text", "Comma Delimited Text", "Microsoft Outlook",
                           "Windows Address Book", "Microsoft Access", "Microsoft Excel",
                           "dBase", "Paradox", "FoxPro",
                           "Lotus 1-2-3", "Eudora Address Book", "ODBC Data Source"};
// Texts the pages put in the message box when they refuse Next.
const char* const NO_KIND = "Please select a database type.";
const char* const BAD_FILE =
    "Invalid database file name.  Please enter the filename of your database or press the Browse button.";
const char* const NO_FIELD = "Please select the field in your database that contains the email address.";

// Controls are found by object name.
QRadioButton* PlainText(const QWidget& page) { return Control<QRadioButton>(page, "PlainText"); }
QRadioButton* Html(const QWidget& page) { return Control<QRadioButton>(page, "Html"); }
QComboBox* Kind(const QWidget& page) { return Control<QComboBox>(page, "Type"); }
QLineEdit* File(const QWidget& page) { return Control<QLineEdit>(page, "File"); }
QListWidget* Fields(const QWidget& page) { return Control<QListWidget>(page, "Fields"); }

// Row of the first selected item, or -1 when nothing is selected.
int SelectedRow(const QListWidget* pList)
{
  const QList<QListWidgetItem*> selected = pList->selectedItems();
  return selected.isEmpty() ? -1 : pList->row(selected.front());
}

}  // namespace

class WizardPagesTest : public QObject
{
  Q_OBJECT

  std::unique_ptr<CTestHome> m_pHome;
  // Shared by the pages built in a test; init clears its texts.
  CBoxRecorder m_Box;
  // Queued answers for Browse, and the calls it received.
  CScriptedFileChooser m_Files;

  std::unique_ptr<CWizardDataBaseFileDlg> ListSourcePage()
  {
    // A new list source page on each call, bound to m_Box and m_Files.
    return std::make_unique<CWizardDataBaseFileDlg>(m_Box, std::ref(m_Files));
  }

private slots:
  void init()
  {
    m_pHome = std::make_unique<CTestHome>();
    m_Box.m_Texts.clear();
    m_Files = CScriptedFileChooser();
  }
  void cleanup() { m_pHome.reset(); }

  void everyPageHasTheWizardsFrame()
  {
    CWizardMessageFileDlg format;
    CWizardDataBaseFileDlg source(m_Box, std::ref(m_Files));
    CWizardSelectEmailFieldDlg field(m_Box);
    CWizardFinishDlg finish;
    // All four pages share the same title, Cancel and Back labels, and default button.
    for (CWizardPage* pPage : std::initializer_list<CWizardPage*>{&format, &source, &field, &finish}) {
      QCOMPARE(pPage->windowTitle(), QStringLiteral("Ravenquill Project Wizard"));
      QCOMPARE(pPage->CancelButton()->text(), QStringLiteral("Cancel"));
      QCOMPARE(pPage->BackButton()->text(), QStringLiteral("< Back"));
      // Next is the default button, so Enter presses it.
      QVERIFY(pPage->NextButton()->isDefault());
      // The Help button is never shown.
      const auto buttons = pPage->findChildren<QPushButton*>();
      // The Help button must exist but stay hidden within its page.
      const auto help = std::find_if(buttons.begin(), buttons.end(),
                                     [](const QPushButton* p) { return p->text() == QStringLiteral("Help"); });
      QVERIFY(help != buttons.end());
      QVERIFY(!(*help)->isVisibleTo(pPage));
    }
    QCOMPARE(format.NextButton()->text(), QStringLiteral("Next >"));
    // The last page's Next reads Finish.
    QCOMPARE(finish.NextButton()->text(), QStringLiteral("Finish"));
    // Back is disabled only on the first page.
    QVERIFY(!format.BackButton()->isEnabled());
    QVERIFY(source.BackButton()->isEnabled() && field.BackButton()->isEnabled() && finish.BackButton()->isEnabled());
    QCOMPARE(LabelTexts(format),
             QStringList({"The Ravenquill Project Wizard will guide you in creating a new electronic mail merge "
                          "project.",
                          "Ravenquill can send messages in HTML or plain text formats.  Select the message format "
                          "from the options below:"}));
    QCOMPARE(PlainText(format)->text(), QStringLiteral("Plain Text"));
    QCOMPARE(Html(format)->text(), QStringLiteral("HTML"));
    QCOMPARE(LabelTexts(source), QStringList({"Select a database type and file that contains your mailing list.\n"
                                              "Note: A Database Filename is not required for ODBC database types.",
                                              "Database Type:", "Database Filename:"}));
    QCOMPARE(Control<QPushButton>(source, "Browse")->text(), QStringLiteral("Browse"));
    QCOMPARE(LabelTexts(field),
             QStringList({"Select the field in your database which contains the email address."}));
    QCOMPARE(LabelTexts(finish),
             QStringList({"Those are all the answers the Ravenquill Wizard needs to create your new electronic "
                          "mail merge project.",
                          "You can now enter your e-mail message, select recipients, and send your message."}));
  }

  // The stored format chooses the button; Next stores what the buttons say.
  void messageFormatPageShowsAndStoresTheFormat_data()
  {
    // A stored value of -99 means nothing is written first; written is what Next stores: 0 for
    // plain text, 1 for HTML, and -1 when neither button is checked.
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("written");
    QTest::newRow("empty profile") << -99 << true << false << 0;
    QTest::newRow("HTML") << 1 << false << true << 1;
    // 2 names no format, so neither button is checked and Next stores -1.
    QTest::newRow("no such format") << 2 << false << false << -1;
  }
  void messageFormatPageShowsAndStoresTheFormat()
  {
    QFETCH(int, stored);
    QFETCH(bool, plain);
    QFETCH(bool, html);
    QFETCH(int, written);
    // Written only for real values, so the first row starts from an empty profile.
    if (stored != -99)
      PutRegistryInt("WizardMe", "MessageType", stored);
    CWizardMessageFileDlg page;
    // RunPage shows the page, runs the action and returns the end code.
    const int result = RunPage(page, [&](CWizardMessageFileDlg& p) {
      QCOMPARE(PlainText(p)->isChecked(), plain);
      QCOMPARE(Html(p)->isChecked(), html);
      p.NextButton()->click();
    });
    QCOMPARE(result, int(WIZ_NEXT));
    QCOMPARE(page.m_MessageType, written);
    // 99 is a default that no test stores, so the value read back shows what Next wrote.
    QCOMPARE(GetRegistryInt("WizardMe", "MessageType", 99), written);
  }

  void cancelAndBackWriteNothing()
  {
    CWizardMessageFileDlg format;
    // Esc after choosing HTML cancels without storing it.
    QCOMPARE(RunPage(format, [](CWizardMessageFileDlg& p) {
               Html(p)->click();
               PressKey(p, Qt::Key_Escape);
             }),
             int(IDCANCEL));
    auto source = ListSourcePage();
    // Back after choosing a kind returns WIZ_BACK and stores no kind.
    QCOMPARE(RunPage(*source, [](CWizardDataBaseFileDlg& p) {
               Kind(p)->setCurrentIndex(4);
               p.BackButton()->click();
             }),
             int(WIZ_BACK));
    CWizardFinishDlg finish;
    // Closing the window counts as Cancel.
    QCOMPARE(RunPage(finish, [](CWizardFinishDlg& p) { p.close(); }), int(IDCANCEL));
    // The defaults come back, so no page wrote anything.
    QCOMPARE(GetRegistryInt("WizardMe", "MessageType", 99), 99);
    QCOMPARE(GetRegistryString("WizardDa", "DBTypeString", "none"), std::string("none"));
  }

  void listSourcePageOpensEmptyAndAsksForAKind()
  {
    auto page = ListSourcePage();
    const int result = RunPage(*page, [this](CWizardDataBaseFileDlg& p) {
      QStringList kinds;
      // Every combo entry, in order, must equal KINDS.
      for (int i = 0; i < Kind(p)->count(); ++i)
        kinds << Kind(p)->itemText(i);
      QCOMPARE(kinds, KINDS);
      QVERIFY(!Kind(p)->isEditable());
      // -1 means no kind is chosen on an empty profile.
      QCOMPARE(Kind(p)->currentIndex(), -1);
      QCOMPARE(File(p)->text(), QString());
      // Next with no kind is refused with NO_KIND.
      p.NextButton()->click();
      // The page stays open and has written nothing.
      QVERIFY(p.isVisible());
      QCOMPARE(m_Box.m_Texts, QStringList{NO_KIND});
      p.CancelButton()->click();
    });
    QCOMPARE(result, int(IDCANCEL));
    // The member keeps -1, since Next took nothing.
    QCOMPARE(page->m_DBFileType, -1);
    QCOMPARE(GetRegistryString("WizardDa", "DBTypeString", "none"), std::string("none"));
  }

  // A text list must open; the other kinds take their file as it is.
  void listSourcePageChecksOnlyTextFiles_data()
  {
    // Kinds 0 and 1 are the text lists and must name an existing file, not a folder or nothing;
    // kinds 2, 4, 10 and 11 pass with an empty or missing file.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    // A real text list among the fixtures.
    const QString existing = QStringLiteral(RQ_TEST_FIXTURES "/lists/text/contacts-tab-cp1252-crlf.txt");
    QTest::newRow("tab, missing file") << 0 << "/nonexistent/list.txt" << false;
    QTest::newRow("comma, a folder") << 1 << QStringLiteral(RQ_TEST_FIXTURES "/lists/text") << false;
    QTest::newRow("tab, empty") << 0 << "" << false;
    QTest::newRow("tab, existing") << 0 << existing << true;
    QTest::newRow("Access, empty") << 4 << "" << true;
    QTest::newRow("ODBC, empty") << 11 << "" << true;
    QTest::newRow("Outlook, empty") << 2 << "" << true;
    QTest::newRow("Eudora, missing file") << 10 << "/nonexistent/nndbase.txt" << true;
  }
  void listSourcePageChecksOnlyTextFiles()
  {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    auto page = ListSourcePage();
    const int result = RunPage(*page, [&](CWizardDataBaseFileDlg& p) {
      Kind(p)->setCurrentIndex(kind);
      File(p)->setText(file);
      p.NextButton()->click();
      // A refused page stays open, so it is cancelled to end the run.
      if (p.isVisible())
        p.CancelButton()->click();
    });
    QCOMPARE(result, accepted ? int(WIZ_NEXT) : int(IDCANCEL));
    QCOMPARE(m_Box.m_Texts, accepted ? QStringList() : QStringList{BAD_FILE});
    // The members hold the kind and file even when refused; only an accepted Next stores them in
    // the settings.
    QCOMPARE(page->m_DBFileType, kind);
    QCOMPARE(QString::fromStdString(page->m_DBFile), file);
    // "none" shows that a refused Next stored no file.
    QCOMPARE(GetRegistryString("WizardDa", "DBFile", "none"), accepted ? file.toStdString() : std::string("none"));
    QCOMPARE(GetRegistryString("WizardDa", "DBTypeString", "none"),
             accepted ? KINDS[kind].toStdString() : std::string("none"));
  }

  void aStoredKindTextSelectsTheFirstEntryItBegins_data()
  {
    // Matching ignores case and takes the first entry that the stored text begins: "micro" reaches
    // index 2 before indexes 4 and 5, which also begin with it.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selected");
    QTest::newRow("another case") << "MICROSOFT excel" << 5;
    QTest::newRow("a beginning") << "micro" << 2;
    // No entry begins with it, so no kind is selected.
    QTest::newRow("no entry") << "Spreadsheet" << -1;
  }
  void aStoredKindTextSelectsTheFirstEntryItBegins()
  {
    QFETCH(QString, stored);
    QFETCH(int, selected);
    PutRegistryString("WizardDa", "DBTypeString", stored.toStdString());
    PutRegistryString("WizardDa", "DBFile", "/home/ann/{lists}/people.xls");
    auto page = ListSourcePage();
    QCOMPARE(RunPage(*page, [&](CWizardDataBaseFileDlg& p) {
               QCOMPARE(Kind(p)->currentIndex(), selected);
               // A brace in a path is no line break.
               QCOMPARE(File(p)->text(), QStringLiteral("/home/ann/{lists}/people.xls"));
               p.CancelButton()->click();
             }),
             int(IDCANCEL));
  }

  // Shown again in the same run, the page has the kind taken at its last Next and
  // the file as the user left it.
  void theListSourcePageReopensAsTheUserLeftIt()
  {
    // One page object is shown three times, as within a single wizard run.
    auto page = ListSourcePage();
    QCOMPARE(RunPage(*page, [](CWizardDataBaseFileDlg& p) {
               Kind(p)->setCurrentIndex(6);
               File(p)->setText("/data/people.dbf");
               // Next takes kind 6 and the file.
               p.NextButton()->click();
             }),
             int(WIZ_NEXT));
    QCOMPARE(RunPage(*page, [](CWizardDataBaseFileDlg& p) {
               QCOMPARE(Kind(p)->currentIndex(), 6);
               QCOMPARE(File(p)->text(), QStringLiteral("/data/people.dbf"));
               // Changes made before Back: the file text stays on the page, but the kind is not
               // taken.
               Kind(p)->setCurrentIndex(7);
               File(p)->setText("/data/px/people.db");
               p.BackButton()->click();
             }),
             int(WIZ_BACK));
    // Back left the member at the kind from the last Next.
    QCOMPARE(page->m_DBFileType, 6);
    QCOMPARE(RunPage(*page, [](CWizardDataBaseFileDlg& p) {
               // The combo shows kind 6 again, while the file keeps the text typed before Back.
               QCOMPARE(Kind(p)->currentIndex(), 6);
               QCOMPARE(File(p)->text(), QStringLiteral("/data/px/people.db"));
               p.CancelButton()->click();
             }),
             int(IDCANCEL));
  }

  void browseFillsTheFileNameAndKeepsTheKind()
  {
    const std::string folder = m_pHome->Path("lists");
    WriteTestFile(folder + "/old.txt", "Email\r\n");
    // The first Browse returns chosen.csv; the second returns an empty answer, which stands for a
    // cancelled file dialog.
    m_Files.m_Answers = {folder + "/chosen.csv", ""};
    auto page = ListSourcePage();
    QCOMPARE(RunPage(*page, [&](CWizardDataBaseFileDlg& p) {
               Kind(p)->setCurrentIndex(1);
               File(p)->setText(QString::fromStdString(folder + "/old.txt"));
               Control<QPushButton>(p, "Browse")->click();
               // Browse replaces the file text but leaves the kind alone.
               QCOMPARE(File(p)->text(), QString::fromStdString(folder + "/chosen.csv"));
               QCOMPARE(Kind(p)->currentIndex(), 1);
               // A cancelled file dialog changes nothing.
               Control<QPushButton>(p, "Browse")->click();
               QCOMPARE(File(p)->text(), QString::fromStdString(folder + "/chosen.csv"));
               p.CancelButton()->click();
             }),
             int(IDCANCEL));
    // Both Browse presses reached the chooser.
    QCOMPARE(m_Files.m_Calls.size(), std::size_t(2));
    QCOMPARE(m_Files.m_Calls[0].m_Caption, std::string("Select Database File"));
    QCOMPARE(m_Files.m_Calls[0].m_Filter,
             std::string("All Files (*);;Text Files (*.txt);;Access Database Files (*.mdb);;Excel Files (*.xls)"));
    // The dialog starts where the file named so far lies.
    QCOMPARE(m_Files.m_Calls[0].m_Folder, folder);
    // The second start folder is the folder of chosen.csv, which is the same folder.
    QCOMPARE(m_Files.m_Calls[1].m_Folder, folder);
  }

  void theEmailFieldPageChoosesTheStoredField_data()
  {
    // names are the list's fields in order, stored is the remembered field, and selected is the
    // row expected to be preselected, or -1.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selected");
    // A single field is selected whatever is stored.
    QTest::newRow("one field, nothing stored") << QStringList{"Address"} << "" << 0;
    QTest::newRow("one field, another stored") << QStringList{"Address"} << "Email" << 0;
    // With several fields and nothing stored, nothing is selected.
    QTest::newRow("nothing stored") << QStringList{"Name", "Email"} << "" << -1;
    // Matching ignores case.
    QTest::newRow("stored, other case") << QStringList{"Name", "EMAIL"} << "email" << 1;
    // A longer name that begins with the stored one and comes first wins.
    QTest::newRow("longer name first") << QStringList{"Name", "Email Address", "Email"} << "Email" << 1;
    QTest::newRow("stored name missing") << QStringList{"Name", "Email"} << "Phone" << -1;
    // With no fields there is nothing to select, so Next is refused.
    QTest::newRow("no fields") << QStringList{} << "Email" << -1;
  }
  void theEmailFieldPageChoosesTheStoredField()
  {
    QFETCH(QStringList, names);
    QFETCH(QString, stored);
    QFETCH(int, selected);
    // The stored field is written before the page is built and shown.
    PutRegistryString("WizardSe", "FieldString", stored.toStdString());
    CWizardSelectEmailFieldDlg page(m_Box);
    // Fields are given before the page is shown.
    for (const QString& name : names)
      page.m_FieldNames.push_back(name.toStdString());
    const int result = RunPage(page, [&](CWizardSelectEmailFieldDlg& p) {
      QStringList shown;
      for (int i = 0; i < Fields(p)->count(); ++i)
        shown << Fields(p)->item(i)->text();
      QCOMPARE(shown, names);
      QCOMPARE(SelectedRow(Fields(p)), selected);
      p.NextButton()->click();
      // A refused Next leaves the page open; Cancel ends it.
      if (p.isVisible())
        p.CancelButton()->click();
    });
    QCOMPARE(result, selected >= 0 ? int(WIZ_NEXT) : int(IDCANCEL));
    QCOMPARE(m_Box.m_Texts, selected >= 0 ? QStringList() : QStringList{NO_FIELD});
    // When accepted, the selected name is stored; when refused, the stored value stays, e.g. Phone
    // in the missing-name row.
    const std::string written = selected >= 0 ? names[selected].toStdString() : stored.toStdString();
    QCOMPARE(GetRegistryString("WizardSe", "FieldString", ""), written);
  }

  void aDoubleClickOnlyChoosesTheField()
  {
    CWizardSelectEmailFieldDlg page(m_Box);
    page.m_FieldNames = {"Name", "Email"};
    QCOMPARE(RunPage(page, [](CWizardSelectEmailFieldDlg& p) {
               QListWidget* pList = Fields(p);
               // The second row, Email.
               const QRect rect = pList->visualItemRect(pList->item(1));
               QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, rect.center());
               // A double-click does not close the page.
               QVERIFY(p.isVisible());
               QCOMPARE(SelectedRow(pList), 1);
               p.BackButton()->click();
             }),
             int(WIZ_BACK));
    // Back takes the choice along for the next showing.
    QCOMPARE(page.m_FieldString, std::string("Email"));
  }

  // Enter is Next (or Finish) and Esc is Cancel wherever the focus is in the page;
  // Tab reaches every control and then the buttons.
  void theKeyboardDrivesEveryPage()
  {
    CWizardMessageFileDlg format;
    QCOMPARE(RunPage(format, [](CWizardMessageFileDlg& p) {
               // Activate gives the page keyboard focus so that key presses reach it.
               QVERIFY(Activate(p));
               QCOMPARE(QApplication::focusWidget(), PlainText(p));
               // The two buttons are one stop of Tab; the arrows choose.
               PressKey(p, Qt::Key_Down);
               QCOMPARE(QApplication::focusWidget(), Html(p));
               QVERIFY(Html(p)->isChecked());
               PressKey(p, Qt::Key_Up);
               QVERIFY(PlainText(p)->isChecked());
               PressKey(p, Qt::Key_Down);
               QVERIFY(Html(p)->isChecked());
               PressKey(p, Qt::Key_Tab);
               // Tab leaves the radio group for Cancel.
               QCOMPARE(QApplication::focusWidget(), p.CancelButton());
               // Back is disabled on the first page: Tab passes it by.
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), p.NextButton());
               // Return on the focused Next ends the page.
               PressKey(p, Qt::Key_Return);
             }),
             int(WIZ_NEXT));
    // 1, because HTML was the last button chosen.
    QCOMPARE(format.m_MessageType, 1);

    const std::string list = RQ_TEST_FIXTURES "/lists/text/contacts-comma-utf8bom-crlf.csv";
    // One queued answer, taken by the Space press on Browse.
    m_Files.m_Answers = {list};
    auto source = ListSourcePage();
    QCOMPARE(RunPage(*source, [&list](CWizardDataBaseFileDlg& p) {
               QVERIFY(Activate(p));
               QCOMPARE(QApplication::focusWidget(), Kind(p));
               // Starting from no kind, the first Down picks index 0 and the second picks index 1,
               // the comma list.
               PressKey(p, Qt::Key_Down);
               PressKey(p, Qt::Key_Down);
               QCOMPARE(Kind(p)->currentIndex(), 1);
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), File(p));
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(p, "Browse"));
               PressKey(p, Qt::Key_Space);
               // QTRY_COMPARE polls until the text arrives or a timeout passes.
               QTRY_COMPARE(File(p)->text(), QString::fromStdString(list));
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), p.CancelButton());
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), p.BackButton());
               // From Back, four steps backward pass Cancel, Browse and File and reach Kind.
               for (int i = 0; i < 4; ++i)
                 PressKey(p, Qt::Key_Backtab);
               QCOMPARE(QApplication::focusWidget(), Kind(p));
               // Return on the combo still means Next, and the file chosen by Browse is accepted.
               PressKey(p, Qt::Key_Return);
             }),
             int(WIZ_NEXT));
    QCOMPARE(source->m_DBFile, list);
    QCOMPARE(source->m_DBFileType, 1);

    CWizardSelectEmailFieldDlg field(m_Box);
    field.m_FieldNames = {"Name", "Email"};
    QCOMPARE(RunPage(field, [](CWizardSelectEmailFieldDlg& p) {
               QVERIFY(Activate(p));
               QCOMPARE(QApplication::focusWidget(), Fields(p));
               // With nothing chosen, the first Down chooses the first name.
               PressKey(p, Qt::Key_Down);
               QCOMPARE(SelectedRow(Fields(p)), 0);
               PressKey(p, Qt::Key_Down);
               QCOMPARE(SelectedRow(Fields(p)), 1);
               // Two Tabs go from the list past Cancel to Back.
               PressKey(p, Qt::Key_Tab);
               PressKey(p, Qt::Key_Tab);
               QCOMPARE(QApplication::focusWidget(), p.BackButton());
               // Space presses Back; QTRY waits for the page to close.
               PressKey(p, Qt::Key_Space);
               QTRY_VERIFY(!p.isVisible());
             }),
             int(WIZ_BACK));
    // Shown again, the page keeps Email, and Return accepts it.
    QCOMPARE(RunPage(field,
                     [](CWizardSelectEmailFieldDlg& p) {
                       QVERIFY(Activate(p));
                       PressKey(p, Qt::Key_Return);
                     }),
             int(WIZ_NEXT));
    QCOMPARE(field.m_FieldString, std::string("Email"));

    CWizardFinishDlg finish;
    QCOMPARE(RunPage(finish, [](CWizardFinishDlg& p) {
               QVERIFY(Activate(p));
               // The finish page opens with focus on Finish.
               QCOMPARE(QApplication::focusWidget(), p.NextButton());
               PressKey(p, Qt::Key_Return);
             }),
             int(WIZ_NEXT));
    // The same page runs again to check Esc and then Backtab.
    QCOMPARE(RunPage(finish,
                     [](CWizardFinishDlg& p) {
                       QVERIFY(Activate(p));
                       PressKey(p, Qt::Key_Escape);
                     }),
             int(IDCANCEL));
    QCOMPARE(RunPage(finish,
                     [](CWizardFinishDlg& p) {
                       QVERIFY(Activate(p));
                       // Backtab from Finish lands on Back.
                       PressKey(p, Qt::Key_Backtab);
                       QCOMPARE(QApplication::focusWidget(), p.BackButton());
                       PressKey(p, Qt::Key_Space);
                       QTRY_VERIFY(!p.isVisible());
                     }),
             int(WIZ_BACK));
  }

  // Pictures of the pages for people to look at; only when asked for.
  void pictures()
  {
    const QByteArray folder = qgetenv("RQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("RQ_SCREENSHOT_DIR is not set");
    const QString prefix = QString::fromLocal8Bit(folder) + "/";
    // A stored kind and file, so the list source page opens filled in.
    PutRegistryString("WizardDa", "DBTypeString", "Comma Delimited Text");
    PutRegistryString("WizardDa", "DBFile", "/home/ann/lists/customers.csv");
    CWizardMessageFileDlg format;
    auto source = ListSourcePage();
    CWizardSelectEmailFieldDlg field(m_Box);
    field.m_FieldNames = {"FirstName", "LastName", "Email", "Company", "City"};
    // Preset choice for the field page.
    field.m_FieldString = "Email";
    CWizardFinishDlg finish;
    const std::pair<CWizardPage*, const char*> pages[] = {{&format, "wizard-message-format.png"},
                                                          {source.get(), "wizard-list-source.png"},
                                                          {&field, "wizard-email-field.png"},
                                                          {&finish, "wizard-finish.png"}};
    // Each page is grabbed while shown and then cancelled.
    for (const auto& [pPage, file] : pages) {
      const QString path = prefix + file;
      QCOMPARE(RunPage(*pPage, [&path](CWizardPage& p) {
                 QVERIFY(p.grab().save(path));
                 p.CancelButton()->click();
               }),
               int(IDCANCEL));
    }
  }
};

QTEST_MAIN(WizardPagesTest)
#include "WizardPagesTest.moc"
