/*
 * Runs File New on a real main window. A CDialogRobot answers each wizard page in turn as it
 * appears: the queued handlers choose format, list source and field, then finish or cancel. The
 * wizard runs inside trigger(), so the desktop's answers and the robot's handlers must be in place
 * before the action fires. Afterwards, Pending and Unexpected show whether every queued answer was
 * used and no page went unanswered. The remaining checks read the recorded file dialogs, the box
 * texts, the title, the pane count and the document.
 */
#include <QAction>
#include <QTest>
#include <filesystem>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "lists/ListSourceKind.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"
#include "ui/message/CMailMessageView.h"
#include "wizard/WizardActions.h"

// File New in the real main window: the wizard's pages, its Browse through the
// window's file dialogs, and the first save through Save As.
class FileNewTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void FileNewMakesAndNamesAProject();
  void CancelOpensThePreviousProjectAgain();
  void AListThatFailsAtFinishLeavesTheChoicesOnThePages();
  void TheWizardShowsTheEmptiedProject();
  void CancelFromTheDefaultProjectSaysNothing();
};

void FileNewTest::FileNewMakesAndNamesAProject()
{
  PutRegistryString("IdentificationSettings", "Name", "Ann Example");
  PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.org");
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  const std::string list = Home().Path("project/recipients.csv");
  // Answers the page's Browse, after which the page's File box must show this path.
  m_pDesktop->m_OpenAnswer = list;
  // Given without an extension; the first save's Save As adds .prj.
  m_pDesktop->m_SaveAnswer = Home().Path("project/Autumn");

  CDialogRobot robot;
  ChooseFormat(robot, false);
  robot.Add([&list](QDialog& page) {
    // The enum value is used directly as the combo box index.
    Control<QComboBox>(page, "Type")->setCurrentIndex(LSK_COMMA_TEXT);
    Control<QPushButton>(page, "Browse")->click();
    QCOMPARE(Control<QLineEdit>(page, "File")->text(), QString::fromStdString(list));
    // The cast relies on the page being a CWizardPage.
    static_cast<CWizardPage&>(page).NextButton()->click();
  });
  ChooseField(robot, QStringLiteral("Email"));
  Press(robot, "Next");  // Finish
  Frame().Action(ID_FILE_NEW)->trigger();
  QCOMPARE(robot.Pending(), 0);
  QCOMPARE(robot.Unexpected(), 0);

  // Two file dialogs: Browse's, then Save As for the first save of the new project.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(2));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Select Database File"));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Filter, std::string("All Files (*)|*|Text Files (*.txt)|*.txt|Access Database "
                                                          "Files (*.mdb)|*.mdb|Excel Files (*.xls)|*.xls|"));
  QCOMPARE(m_pDesktop->m_Dialogs[1].m_Caption, std::string("Save As"));
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Autumn.prj - Ravenquill"));
  QCOMPARE(Frame().Document().GetPathName(), Home().Path("project/Autumn.prj"));
  QCOMPARE(Frame().Document().GetRecordCount(), 20);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));
  // The chosen Email field becomes the To line as a merge field.
  QCOMPARE(Frame().Document().GetMessageTexts().GetTo(), std::string("[[Email]]"));
  // The new project still reports itself modified after the Save As.
  QVERIFY(Frame().Document().IsModified());
  QCOMPARE(Frame().CurrentProjectFile(), Home().Path("project/Autumn.prj"));
  QVERIFY(m_pBox->m_Texts.empty());
}

void FileNewTest::CancelOpensThePreviousProjectAgain()
{
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  CDialogRobot robot;
  Press(robot, "Cancel");
  Frame().Action(ID_FILE_NEW)->trigger();
  QCOMPARE(robot.Pending(), 0);
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));
  QCOMPARE(Frame().Document().GetPathName(), project);
  QCOMPARE(Frame().Document().GetRecordCount(), 20);
  // The previous project comes back from its file unmodified, with no file dialog and no box
  // shown.
  QVERIFY(!Frame().Document().IsModified());
  QVERIFY(m_pDesktop->m_Dialogs.empty());
  QVERIFY(m_pBox->m_Texts.empty());
}

void FileNewTest::AListThatFailsAtFinishLeavesTheChoicesOnThePages()
{
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));
  const std::string list = Home().Path("project/recipients.csv");

  CDialogRobot robot;
  ChooseFormat(robot, false);
  ChooseSource(robot, LSK_COMMA_TEXT, QString::fromStdString(list));
  ChooseField(robot, QStringLiteral("Email"));
  // The list goes away before Finish loads it.
  robot.Add([&list](QDialog& page) {
    // Removed in the last page's handler, after the source was chosen, so only the load at Finish
    // meets the missing file.
    std::filesystem::remove(list);
    static_cast<CWizardPage&>(page).NextButton()->click();
  });
  Frame().Action(ID_FILE_NEW)->trigger();
  QCOMPARE(robot.Pending(), 0);
  QCOMPARE(robot.Unexpected(), 0);

  // No path, no records and a 0 count: the project was neither named nor loaded, yet the message
  // page keeps the chosen To line.
  QVERIFY(Frame().Document().GetPathName().empty());
  QCOMPARE(Frame().Document().GetRecordCount(), 0);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("0 Selected"));
  auto* to = Frame().View().MessageView()->findChild<QLineEdit*>(QStringLiteral("To"));
  QVERIFY(to != nullptr);
  QCOMPARE(to->text(), QStringLiteral("[[Email]]"));
  // What the page shows is what the document keeps.
  Frame().Document().SavePagesInViews(false);
  QCOMPARE(Frame().Document().GetMessageTexts().GetTo(), std::string("[[Email]]"));
  // The one box text is the load failure.
  QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
}

void FileNewTest::TheWizardShowsTheEmptiedProject()
{
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));
  QString titleInTheWizard;
  QString countInTheWizard;
  CDialogRobot robot;
  // Captures the window's state while the first page is up, then cancels. The capture is by
  // reference because the handler runs inside trigger().
  robot.Add([&](QDialog& page) {
    titleInTheWizard = Frame().windowTitle();
    countInTheWizard = Frame().PaneText(1);
    Control<QPushButton>(page, "Cancel")->click();
  });
  Frame().Action(ID_FILE_NEW)->trigger();
  QCOMPARE(robot.Pending(), 0);
  // While the wizard is open, the window shows an emptied, untitled project.
  QCOMPARE(titleInTheWizard, QStringLiteral("Untitled - Ravenquill"));
  QCOMPARE(countInTheWizard, QStringLiteral("0 Selected"));
  // Cancelled, the project is back with its count.
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Spring.prj - Ravenquill"));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));
}

void FileNewTest::CancelFromTheDefaultProjectSaysNothing()
{
  QVERIFY(MakeFrame());
  const std::string defaultProject = m_pApp->m_ProgramDir + "/Default.prj";
  QVERIFY(OpenProject(defaultProject));
  QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));  // how to start
  CDialogRobot robot;
  Press(robot, "Cancel");
  Frame().Action(ID_FILE_NEW)->trigger();
  QCOMPARE(robot.Pending(), 0);
  // Still the one text: cancelling from the default project adds no box.
  QCOMPARE(m_pBox->m_Texts.size(), std::size_t(1));
  QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled - Ravenquill"));
  // The path stays the default project's, although the title reads Untitled.
  QCOMPARE(Frame().Document().GetPathName(), defaultProject);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("0 Selected"));
}

RQ_UI_TEST(FileNewTest);
#include "FileNewTest.moc"
