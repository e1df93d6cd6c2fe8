/*
 * Checks the main window's two status panes through PaneText. Pane 0 shows an action's status tip
 * and goes back to "Ready" on an empty status-tip event. Pane 1 shows "N Selected" for the open
 * list, switches to the send texts as a send starts and halts, and puts a pending schedule ahead
 * of the count until another project is opened. Further cases check that the count follows a
 * changed list or a project that fails to open, and that the panes and tabs use the application's
 * normal font.
 */
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "support/TestHome.h"
#include "ui/preview/CMsgPreviewDlg.h"
#include "wizard/WizardTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/CProjectView.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/NormalFont.h"

// The status bar's two panes: pane 0 for "Ready" and the prompts, pane 1 for the
// selected count and the send texts.
class StatusPanesTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void PaneZeroShowsPromptsAndReady();
  void PaneOneShowsTheSelectedCountAndTheSendTexts();
  void PaneOneCountsTheListThatIsOpenNow();
  void PanesAndTabsUseTheNormalFont();
  void APendingScheduleStaysInSightAndGoesWithItsProject();
};

void StatusPanesTest::PaneZeroShowsPromptsAndReady()
{
  QVERIFY(MakeFrame());
  QCOMPARE(Frame().PaneText(0), QStringLiteral("Ready"));
  QCOMPARE(Frame().PaneText(1), QString());

  // Pane 1 later reads "7 Selected", so the first argument is the count shown; the prompts in pane
  // 0 leave it alone.
  Frame().ShowSelectedCount(7, 9);
  const std::pair<int, QString> prompts[] = {
      {ID_HALT_SEND, QStringLiteral("Halt the current send operation")},
      {ID_PLUGIN_HTML_EDITOR, QStringLiteral("Edit the message body in an external HTML editor")},
  };
  for (const auto& [command, prompt] : prompts) {
    Frame().Action(command)->showStatusText(&Frame());
    QCOMPARE(Frame().PaneText(0), prompt);
  }
  QCOMPARE(Frame().PaneText(1), QStringLiteral("7 Selected"));
  // An empty status tip, as Qt sends when the pointer leaves an item with a tip, must put "Ready"
  // back.
  QStatusTipEvent leave(QString{});
  QApplication::sendEvent(&Frame(), &leave);
  QCOMPARE(Frame().PaneText(0), QStringLiteral("Ready"));
  QVERIFY2(Frame().statusBar()->currentMessage().isEmpty(), "the bar's own message line never covers the panes");
}

void StatusPanesTest::PaneOneShowsTheSelectedCountAndTheSendTexts()
{
  // A 60-second delay between messages keeps the send from getting far before Halt is triggered,
  // so the pane shows the start and halt texts in turn.
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));

  Frame().Action(ID_SEND_MESSAGE)->trigger();
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Starting Send"));
  Frame().Action(ID_HALT_SEND)->trigger();
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Halted"));
  QCOMPARE(Frame().PaneText(0), QStringLiteral("Ready"));
}

void StatusPanesTest::PaneOneCountsTheListThatIsOpenNow()
{
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("20 Selected"));

  // A shorter list of the same fields: every record stays selected, and there are four.
  const std::string shorter = Home().Path("project/shorter.csv");
  // The list has the same header as the example list so the project's fields still match, and it
  // has four records.
  WriteTestFile(shorter, "FirstName,LastName,Email,City,Plan\n"
                         "A,B,a@example.com,C,D\nE,F,e@example.com,G,H\nI,J,i@example.com,K,L\nM,N,m@example.com,O,P\n");
  m_pDesktop->m_OpenAnswer = shorter;
  // OnChangeDB asks the desktop for a file, which is answered with the shorter list.
  Frame().View().MailingListView()->OnChangeDB();
  QCOMPARE(Frame().Document().GetRecordCount(), 4);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("4 Selected"));

  // The project on the recent-file list no longer opens: nobody is counted, and
  // there is nothing to preview.
  std::filesystem::remove(Home().Path("project/recipients.csv"));
  // IDNO answers the save question for the changed project, so the window goes on to the recent
  // project without saving.
  m_pBox->m_Answer = IDNO;  // the changed list is not saved
  // The first recent entry fails to open because its list file was removed, leaving no document
  // path and a count of 0.
  Frame().OnCommand(ID_FILE_MRU_FILE1);
  QVERIFY(Frame().Document().GetPathName().empty());
  QCOMPARE(Frame().PaneText(1), QStringLiteral("0 Selected"));
  m_pBox->m_Texts.clear();
  CDialogRobot robot;
  Frame().Action(ID_PREVIEW_MESSAGE)->trigger();
  // No dialog is shown, only the message box with CMsgPreviewDlg::MSG_NO_DOCUMENT.
  QCOMPARE(robot.Shown(), QStringList());
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{CMsgPreviewDlg::MSG_NO_DOCUMENT});
}

void StatusPanesTest::PanesAndTabsUseTheNormalFont()
{
  QVERIFY(MakeFrame());
  const QFont normal = ToQFont(m_pApp->m_NormalFont);
  const QList<QLabel*> panes = Frame().statusBar()->findChildren<QLabel*>();
  // The status bar holds exactly the two pane labels.
  QCOMPARE(panes.size(), 2);
  for (const QLabel* pane : panes)
    QCOMPARE(pane->font(), normal);
  QCOMPARE(Frame().View().tabBar()->font(), normal);
}

void StatusPanesTest::APendingScheduleStaysInSightAndGoesWithItsProject()
{
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  // The last argument is the text the pane shows ahead of the count, as the compare below shows.
  Frame().SendController().SetSchedule(4, 20, 9, 15, "Scheduled: May 20 9:15");
  // Unselecting every recipient makes the count 0, which shows the schedule text and the count
  // sharing pane 1.
  Frame().Document().OnUnselectAllRecipients();
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Scheduled: May 20 9:15  (0 Selected)"));

  // Opening a project, even the same one again, drops the schedule.
  m_pDesktop->m_OpenAnswer = project;
  m_pBox->m_Answer = IDNO;  // no save of the changed selection
  // OnCommand(ID_FILE_OPEN) takes the same path as the menu, and its file dialog is answered with
  // m_OpenAnswer.
  Frame().OnCommand(ID_FILE_OPEN);
  QCOMPARE(Frame().SendController().m_ScheduleState, int(SCH_NONE));
  QVERIFY2(!Frame().PaneText(1).startsWith(QStringLiteral("Scheduled")), qPrintable(Frame().PaneText(1)));
}

RQ_UI_TEST(StatusPanesTest);
#include "StatusPanesTest.moc"
