/*
 * Drives the real new-project wizard end to end with a CDialogRobot that answers each dialog in
 * the order it appears, then checks the saved project, the document and the remembered choices.
 * init builds a fresh test home holding a document, a saving host aimed at projects/Spring.prj,
 * stored identification, and a copied SQLite database behind an ODBC data source named Contacts;
 * cleanup undoes this in reverse. Each test queues its page actions and then calls Run. Run fails
 * the test if any queued action went unused, an unscripted dialog appeared, or a dialog was left
 * open.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CSavingHost.h"
#include "WizardActions.h"
#include "WizardTestSupport.h"
#include "lists/ListSourceKind.h"
#include "project/CRavenqulDoc.h"
#include "project/newproject/INewProjectHost.h"
#include "settings/CIdentificationSettings.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"
#include "ui/wizard/RunNewProjectWizard.h"

namespace {

namespace fs = std::filesystem;

// Indexed by list kind, so the order must follow the kind values; each project test expects the
// stored DBTypeString to be KIND_TEXTS[kind].
const char* const KIND_TEXTS[] = {
    "Tab Delimited Text", "Comma Delimited Text", "Microsoft Outlook", "Windows Address Book",
    "Microsoft Access",   "Microsoft Excel",      "dBase",             "Paradox",
    "FoxPro",             "Lotus 1-2-3",          "Eudora Address Book", "ODBC Data Source",
};

// Path under the fixtures' lists folder, e.g. Fixture("dbf/a.dbf") gives RQ_TEST_FIXTURES followed
// by "/lists/dbf/a.dbf".
QString Fixture(const char* relative) { return QStringLiteral(RQ_TEST_FIXTURES "/lists/") + relative; }

}  // namespace

// The real wizard making a real project from each kind of list.
class NewProjectWizardTest : public QObject
{
  Q_OBJECT

  std::unique_ptr<CTestHome> m_pHome;
  // Records message box texts; a clean run is expected to leave it empty.
  std::unique_ptr<CBoxRecorder> m_pBox;
  std::unique_ptr<CRavenqulDoc> m_pDoc;
  std::unique_ptr<CSavingHost> m_pHost;
  // Folder the project is saved into; ProjectFiles lists it.
  std::string m_Projects;

  // Returns whether the wizard created the project; the robot counts are checked even when it did
  // not.
  bool Run(CDialogRobot& robot)
  {
    CScriptedFileChooser files;
    const bool bCreated = RunNewProjectWizard(*m_pDoc, *m_pHost, nullptr, std::ref(files), nullptr);
    // Logged before the comparisons so that a failing run shows which dialog titles appeared.
    if (robot.Pending() != 0 || robot.Unexpected() != 0 || robot.LeftOpen() != 0)
      qWarning() << "dialogs shown:" << robot.Shown();
    // On failure QCOMPARE returns from the function it is in, and Run returns bool, so the checks
    // sit in a lambda that is called at once; a failure is still recorded against the test.
    [&] {
      QCOMPARE(robot.Pending(), 0);
      QCOMPARE(robot.Unexpected(), 0);
      QCOMPARE(robot.LeftOpen(), 0);
    }();
    return bCreated;
  }

  // Sorted so the expected list does not depend on directory iteration order.
  QStringList ProjectFiles() const
  {
    QStringList names;
    for (const auto& entry : fs::directory_iterator(m_Projects))
      names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
  }

private slots:
  void init()
  {
    // Each test gets a new home, so files and stored settings from one test are not seen by the
    // next.
    m_pHome = std::make_unique<CTestHome>();
    m_pBox = std::make_unique<CBoxRecorder>();
    m_pDoc = std::make_unique<CRavenqulDoc>(*m_pBox);
    m_pHost = std::make_unique<CSavingHost>(*m_pDoc);
    m_Projects = m_pHome->Path("projects");
    fs::create_directories(m_Projects);
    m_pHost->m_SaveAs = m_Projects + "/Spring.prj";
    m_pHost->m_ProgramDir = m_pHome->Path("data/Tallowbridge/Ravenquill");
    // The host's identification dialog only returns IDCANCEL, so a name and an address are stored
    // before the run.
    PutRegistryString("IdentificationSettings", "Name", "Ann Example");
    PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.org");
    const std::string database = m_pHome->Path("contacts.db3");
    // The ODBC row works on a copy inside the home, not on the fixture itself.
    fs::copy_file(RQ_TEST_FIXTURES "/lists/odbc/sqlite-contacts.db3", database);
    // Driver entry SQLite3 and data source Contacts, whose Database is that copy; ODBCSYSINI names
    // the folder holding odbcinst.ini and ODBCINI names the odbc.ini file.
    WriteTestFile(m_pHome->Path("odbcinst.ini"), "[SQLite3]\nDriver=libsqlite3odbc.so\nDontDLClose=1\n");
    WriteTestFile(m_pHome->Path("odbc.ini"), "[Contacts]\nDriver=SQLite3\nDatabase=" + database + "\n");
    // Through Qt, which holds the lock its test watchdog thread reads the environment under.
    qputenv("ODBCSYSINI", QByteArray::fromStdString(m_pHome->Root()));
    qputenv("ODBCINI", QByteArray::fromStdString(m_pHome->Path("odbc.ini")));
  }

  void cleanup()
  {
    // The host is dropped before the document it holds by reference, and the home goes last.
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
    m_pHost.reset();
    m_pDoc.reset();
    m_pHome.reset();
  }

  // One row per list kind. The ODBC row, for example, has no file, picks data source Contacts and
  // table ActiveContacts, and expects 3 fields and 5 records.
  void makesAProjectFromEachKindOfList_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dataSource");  // chosen in "Select Data Source"; "" when not shown
    QTest::addColumn<QString>("table");       // chosen in "Select Table"; "" when not shown
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<int>("recordCount");
    QTest::newRow("tab") << int(LSK_TAB_TEXT) << Fixture("text/contacts-tab-cp1252-crlf.txt") << "" << ""
                         << "Email" << 5 << 7;
    QTest::newRow("comma") << int(LSK_COMMA_TEXT) << Fixture("text/contacts-comma-utf8bom-crlf.csv") << "" << ""
                           << "Email" << 5 << 6;
    QTest::newRow("Eudora") << int(LSK_EUDORA) << Fixture("eudora/eudora-nndbase-crlf.txt") << "" << ""
                            << "EMAIL" << 2 << 6;
    QTest::newRow("Access") << int(LSK_ACCESS) << Fixture("mdb/psc-Northwind.mdb") << "" << "Customers"
                            << "ContactName" << 11 << 91;
    QTest::newRow("Excel") << int(LSK_EXCEL) << Fixture("xls/xlwt-contacts-2sheets.xls") << "" << "Suppliers$"
                           << "ContactEmail" << 4 << 3;
    QTest::newRow("dBASE") << int(LSK_DBASE) << Fixture("dbf/pydbf-contacts-db3.dbf") << ""
                           << "pydbf-contacts-db3" << "EMAIL" << 9 << 8;
    QTest::newRow("FoxPro") << int(LSK_FOXPRO) << Fixture("dbf/pydbf-contacts-vfp.dbf") << ""
                            << "pydbf-contacts-vfp" << "EMAIL" << 6 << 5;
    QTest::newRow("Paradox") << int(LSK_PARADOX) << Fixture("paradox/gnumeric-contacts.db") << "" << ""
                             << "Email" << 9 << 8;
    QTest::newRow("Lotus") << int(LSK_LOTUS) << Fixture("lotus/sheetjs-contacts.wk1") << "" << "sheetjs-contacts"
                           << "Email" << 9 << 8;
    // Contacts is the data source written to odbc.ini in init.
    QTest::newRow("ODBC") << int(LSK_ODBC) << "" << "Contacts" << "ActiveContacts" << "Email" << 3 << 5;
    QTest::newRow("Outlook") << int(LSK_OUTLOOK) << Fixture("pst/hiraoka-contacts.pst") << "" << ""
                             << "E-mail Address" << 29 << 1;
  }
  // Actions are queued in the order the dialogs appear: the format page, the list source page,
  // then the data source and table dialogs only when the row names them, the field page, and
  // finally Finish.
  void makesAProjectFromEachKindOfList()
  {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QString, dataSource);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, fieldCount);
    QFETCH(int, recordCount);
    CDialogRobot robot;
    ChooseFormat(robot, false);
    ChooseSource(robot, kind, file);
    if (!dataSource.isEmpty())
      ChooseInList(robot, "Sources", dataSource);
    if (!table.isEmpty())
      ChooseInList(robot, "Tables", table);
    ChooseField(robot, field);
    Press(robot, "Next");  // Finish
    QVERIFY(Run(robot));

    // Two wizard pages come before the optional dialogs and two come after, so the ODBC row
    // expects six titles.
    QStringList dialogs = {"Ravenquill Project Wizard", "Ravenquill Project Wizard"};
    if (!dataSource.isEmpty())
      dialogs << "Select Data Source";
    if (!table.isEmpty())
      dialogs << "Select Table";
    dialogs << "Ravenquill Project Wizard" << "Ravenquill Project Wizard";
    QCOMPARE(robot.Shown(), dialogs);
    QCOMPARE(m_pBox->m_Texts, QStringList());
    // The document carries the Save As path, so OnFileSave saved it there.
    QCOMPARE(m_pDoc->GetPathName(), m_pHost->m_SaveAs);
    QCOMPARE(m_pDoc->GetFieldCount(), fieldCount);
    QCOMPARE(m_pDoc->GetRecordCount(), recordCount);
    // Every record starts selected.
    QCOMPARE(m_pDoc->GetSelectedCount(), recordCount);
    // The To line is the chosen field as a merge tag, e.g. [[Email]] for the tab row.
    QCOMPARE(QString::fromStdString(m_pDoc->GetMessageTexts().GetTo()), "[[" + field + "]]");
    // A data source brings its driver and database back at every connect.
    if (kind == LSK_ODBC)
      QCOMPARE(QString::fromStdString(m_pDoc->GetListSource().m_DAOConnectString), "ODBC;DSN=" + dataSource + ";");
    QStringList expected = {"Spring.fields", "Spring.msg", "Spring.prh", "Spring.prj"};
    // Only the LSK_OUTLOOK row also leaves Spring-Outlook.txt, which sorts first.
    if (kind == LSK_OUTLOOK)
      expected.insert(0, "Spring-Outlook.txt");
    QCOMPARE(ProjectFiles(), expected);
    // What was confirmed is offered again in the next run.
    QCOMPARE(GetRegistryString("WizardDa", "DBTypeString", "none"), std::string(KIND_TEXTS[kind]));
    // For ODBC the file is empty, so an empty DBFile is expected.
    QCOMPARE(GetRegistryString("WizardDa", "DBFile", "none"), file.toStdString());
    QCOMPARE(GetRegistryString("WizardSe", "FieldString", "none"), field.toStdString());
  }

  // Cancel on the last page: no project, but the choices confirmed on the pages
  // before are remembered for the next run.
  void cancelOnTheFinishPageKeepsTheConfirmedChoices()
  {
    CDialogRobot robot;
    // HTML format, which is stored as MessageType 1.
    ChooseFormat(robot, true);
    ChooseSource(robot, LSK_COMMA_TEXT, Fixture("text/contacts-comma-utf8bom-crlf.csv"));
    ChooseField(robot, "City");
    // Cancel is pressed on the finish page, the fourth dialog.
    Press(robot, "Cancel");
    QVERIFY(!Run(robot));
    QCOMPARE(ProjectFiles(), QStringList());
    QCOMPARE(m_pDoc->GetPathName(), std::string());
    QCOMPARE(GetRegistryInt("WizardMe", "MessageType", 0), 1);
    QCOMPARE(GetRegistryString("WizardDa", "DBTypeString", ""), std::string("Comma Delimited Text"));
    QCOMPARE(GetRegistryString("WizardSe", "FieldString", ""), std::string("City"));

    // The next run opens on them.
    CDialogRobot again;
    again.Add([](QDialog& page) {
      QVERIFY(Control<QRadioButton>(page, "Html")->isChecked());
      static_cast<CWizardPage&>(page).NextButton()->click();
    });
    again.Add([](QDialog& page) {
      QCOMPARE(Control<QComboBox>(page, "Type")->currentIndex(), int(LSK_COMMA_TEXT));
      QCOMPARE(Control<QLineEdit>(page, "File")->text(), Fixture("text/contacts-comma-utf8bom-crlf.csv"));
      static_cast<CWizardPage&>(page).NextButton()->click();
    });
    again.Add([](QDialog& page) {
      const QList<QListWidgetItem*> selected = Control<QListWidget>(page, "Fields")->selectedItems();
      QCOMPARE(selected.size(), 1);
      QCOMPARE(selected.front()->text(), QStringLiteral("City"));
      static_cast<CWizardPage&>(page).NextButton()->click();
    });
    Press(again, "Next");
    QVERIFY(Run(again));
    // An HTML project starts with an empty page and points to the HTML editor.
    QCOMPARE(m_pDoc->GetBody(), std::string("<HTML>\r\n\r\n\r\n</HTML>"));
    QCOMPARE(m_pBox->m_Texts, QStringList{"Use the HTML Editor plug-in under the Plug-Ins->HTML Editor menu to "
                                          "compose your message.  "});
  }

  // Back from the e-mail field page to another list: the field page then offers
  // that list's fields.
  void backToTheListSourceOffersTheOtherListsFields()
  {
    CDialogRobot robot;
    ChooseFormat(robot, false);
    ChooseSource(robot, LSK_EUDORA, Fixture("eudora/eudora-nndbase-crlf.txt"));
    // Back is pressed on the field page, which returns to the list source page.
    Press(robot, "Back");
    robot.Add([](QDialog& page) {
      QCOMPARE(Control<QComboBox>(page, "Type")->currentIndex(), int(LSK_EUDORA));
      // The page still shows the list chosen first; it is then switched to the comma list.
      Control<QComboBox>(page, "Type")->setCurrentIndex(LSK_COMMA_TEXT);
      Control<QLineEdit>(page, "File")->setText(Fixture("text/contacts-comma-utf8bom-crlf.csv"));
      static_cast<CWizardPage&>(page).NextButton()->click();
    });
    robot.Add([](QDialog& page) {
      auto* pList = Control<QListWidget>(page, "Fields");
      // Five fields from the comma list, one of them a name that contains a comma.
      QCOMPARE(pList->count(), 5);
      QCOMPARE(pList->item(3)->text(), QStringLiteral("Company, Inc."));
      // Row 2 is Email in that list, as the To check below shows.
      pList->setCurrentRow(2);
      static_cast<CWizardPage&>(page).NextButton()->click();
    });
    Press(robot, "Next");
    QVERIFY(Run(robot));
    // The project uses the list chosen on the second visit.
    QCOMPARE(m_pDoc->GetListSource().m_DBFileType, int(LSK_COMMA_TEXT));
    QCOMPARE(m_pDoc->GetMessageTexts().GetTo(), std::string("[[Email]]"));
  }
};

QTEST_MAIN(NewProjectWizardTest)
#include "NewProjectWizardTest.moc"
