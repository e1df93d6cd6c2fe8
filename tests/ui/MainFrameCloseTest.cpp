/*
 * Checks how the main window answers requests to close. close() returns whether the window closed,
 * and the effect of ID_APP_EXIT is read from the window's visibility. The fake box supplies the
 * answer to the save question and records its texts and types. A running send refuses both ways of
 * closing until ID_HALT_SEND brings the controller back to SS_IDLE, and a modified project is
 * asked about with Yes/No/Cancel.
 */
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "ui/CProjectView.h"
#include "ui/message/CMailMessageView.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"
#include "ui/CMainFrame.h"
#include "ui/CommandIds.h"

// Closing the window: refused while a send runs, and after it the question whether
// to save a modified project.
class MainFrameCloseTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void RefusedWhileSendingAndAcceptedAfter();
  void AsksToSaveAModifiedProject_data();
  void AsksToSaveAModifiedProject();
  void AnUntitledProjectIsSavedUnderANewName();
};

void MainFrameCloseTest::RefusedWhileSendingAndAcceptedAfter()
{
  // A long delay: the run waits for its first tick and stays under way.
  ConfigureSending(25, 60);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));

  // Refused both ways: close() returns false, and Exit leaves the window visible.
  QVERIFY(!Frame().close());
  Frame().Action(ID_APP_EXIT)->trigger();
  QVERIFY(Frame().isVisible());

  Frame().Action(ID_HALT_SEND)->trigger();
  QCOMPARE(Frame().SendController().m_SendState, int(SS_IDLE));
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Halted"));
  // The No answers any save question that Exit asks after the halt.
  m_pBox->m_Answer = IDNO;
  Frame().Action(ID_APP_EXIT)->trigger();
  QVERIFY(!Frame().isVisible());
}

void MainFrameCloseTest::AsksToSaveAModifiedProject_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  // Each row gives the box answer and whether the window should close and the project be saved.
  QTest::newRow("Yes saves and closes") << int(IDYES) << true << true;
  QTest::newRow("No closes without saving") << int(IDNO) << true << false;
  QTest::newRow("Cancel keeps the window") << int(IDCANCEL) << false << false;
}

void MainFrameCloseTest::AsksToSaveAModifiedProject()
{
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  QVERIFY(MakeFrame());
  const std::string project = CopyExampleProject();
  QVERIFY(OpenProject(project));
  QVERIFY(m_pBox->m_Texts.empty());
  QVERIFY2(Frame().close(), "an unchanged project closes without a question");
  QVERIFY(m_pBox->m_Texts.empty());

  // QWidget::close hid the window, so it is shown again before the second close.
  Frame().show();
  auto* subject = Frame().View().MessageView()->findChild<QLineEdit*>(QStringLiteral("Subject"));
  subject->clear();
  // Typing into the Subject field is what marks the project modified.
  QTest::keyClicks(subject, "Changed subject");
  m_pBox->m_Answer = answer;
  QCOMPARE(Frame().close(), closed);
  // The question names the project by its full path.
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"Save changes to " + project + "?"});
  QCOMPARE(m_pBox->m_Types, std::vector<unsigned>{MB_YESNOCANCEL});
  // The entry keeps exactly Spring.msg only when nothing was saved.
  QCOMPARE(GetIniString("Settings", "MessageFile", "", project) == "Spring.msg", !saved);
  // The typed subject reaches the message file on disk only when the answer saved it.
  QCOMPARE(ReadTestFile(Home().Path("project/Spring.msg")).find("Changed subject") != std::string::npos, saved);
}

void MainFrameCloseTest::AnUntitledProjectIsSavedUnderANewName()
{
  QVERIFY(MakeFrame());
  // Marked modified directly, since the untitled window has nothing typed into it.
  Frame().Document().SetModifiedFlag(true);
  m_pBox->m_Answer = IDYES;
  // Given without an extension; the file read below is Fresh.prj.
  m_pDesktop->m_SaveAnswer = Home().Path("Fresh");
  QVERIFY(Frame().close());
  // An untitled project is called Untitled in the question.
  QCOMPARE(m_pBox->m_Texts, std::vector<std::string>{"Save changes to Untitled?"});
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Save As"));
  QVERIFY2(ReadTestFile(Home().Path("Fresh.prj")).find("[Settings]") != std::string::npos,
           "the name gets the project extension");
}

RQ_UI_TEST(MainFrameCloseTest);
#include "MainFrameCloseTest.moc"
