/*
 * Drives a window whose send is held open by a silent port, and checks what input can and cannot
 * do while a message is in flight. Each test opens the example project through
 * OpenProjectForSilentServer, which makes m_pServer before the window. Most tests then trigger
 * Send Message and wait until the controller reports a delivery in flight. They act on the window
 * and check that state, record bytes, message boxes and dialogs are unchanged. Finally they call
 * Release on the port, wait up to twenty seconds for SS_IDLE, and read the last run's halted flag
 * to learn whose Esc it was.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/CSilentPort.h"
#include "helpers/UiTestMain.h"
#include "project/CRavenqulDoc.h"
#include "project/SendResult.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/ProfileStore.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"
#include "ui/sentitems/StatusView.h"

// The window while a message is on its way to a server that keeps it waiting: it
// paints and reacts, only Halt Send and Esc reach the run, and menus and dialogs
// behave as they always do.
class DeliveryInFlightTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void PageButtonsAndCommandsChangeNothing_data();
  void PageButtonsAndCommandsChangeNothing();
  void EscClosesAnOpenMenuAndTheRunGoesOn();
  void EscInTheWindowHaltsWhenTheMessageIsBack();
  void ADialogOpenedBeforeTheTickClosesAsUsual();
  void ASilentPopServerLeavesTheWindowAlive();
  void WindowCommandsWorkAndTheOthersSayWhyNot();

private:
  // Opens the example project in a new window that sends to a silent port.
  bool OpenProjectForSilentServer();
  // Then starts its send; true once the first message is on its way.
  bool StartSendAgainstSilentServer();
  // Finds a page's push button by its exact text, mnemonic ampersand included, and returns null
  // when no button matches.
  QPushButton* Button(QWidget* page, const QString& text) const;

  // The port the window sends to, kept for the whole test so that a delivery stays in flight until
  // Release is called.
  std::unique_ptr<CSilentPort> m_pServer;
};

bool DeliveryInFlightTest::OpenProjectForSilentServer()
{
  // The port is made first because ConfigureSending needs its number, and the window and project
  // come after the configuration.
  m_pServer = std::make_unique<CSilentPort>();
  ConfigureSending(m_pServer->Port(), 0);
  return MakeFrame() && OpenProject(CopyExampleProject());
}

bool DeliveryInFlightTest::StartSendAgainstSilentServer()
{
  if (!OpenProjectForSilentServer())
    return false;
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  // Gives the first tick five seconds to start its delivery; false if it never does, which fails
  // the caller's QVERIFY.
  return QTest::qWaitFor([&] { return Frame().SendController().IsDeliveryInFlight(); }, 5000);
}

QPushButton* DeliveryInFlightTest::Button(QWidget* page, const QString& text) const
{
  for (QPushButton* button : page->findChildren<QPushButton*>()) {
    if (button->text() == text)
      return button;
  }
  return nullptr;
}

void DeliveryInFlightTest::PageButtonsAndCommandsChangeNothing_data()
{
  // Each row either clicks a button on a page or, when button is empty, runs command; page is 0 on
  // command rows and command is 0 on button rows.
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("button");  // empty: the command instead
  QTest::addColumn<int>("command");
  QTest::newRow("Select Recipients") << int(CProjectView::PAGE_MAILING_LIST) << "Select &Recipients" << 0;
  QTest::newRow("Clear Status") << int(CProjectView::PAGE_MAILING_LIST) << "&Clear Status" << 0;
  QTest::newRow("Change DB") << int(CProjectView::PAGE_MAILING_LIST) << "Change &DB" << 0;
  QTest::newRow("Delete All") << int(CProjectView::PAGE_SENT_ITEMS) << "Delete &All" << 0;
  QTest::newRow("Save report") << int(CProjectView::PAGE_SENT_ITEMS) << "&Save" << 0;
  QTest::newRow("Attach") << int(CProjectView::PAGE_MESSAGE) << "Attach:" << 0;
  QTest::newRow("To") << int(CProjectView::PAGE_MESSAGE) << "To:" << 0;
  QTest::newRow("File Open") << 0 << "" << int(ID_FILE_OPEN);
  QTest::newRow("Send Message") << 0 << "" << int(ID_SEND_MESSAGE);
  QTest::newRow("Exit") << 0 << "" << int(ID_APP_EXIT);
}

void DeliveryInFlightTest::PageButtonsAndCommandsChangeNothing()
{
  QFETCH(int, page);
  QFETCH(QString, button);
  QFETCH(int, command);
  QVERIFY(StartSendAgainstSilentServer());
  CRavenqulDoc& doc = Frame().Document();
  // A result from before, which Clear Status would wipe.
  doc.GetRecordTable().SetStatus(19, static_cast<std::uint8_t>(doc.GetRecordTable().GetStatus(19) | SR_FAILED));
  const auto& statusBytes = doc.GetRecordTable().GetStatusBytes();
  // A copy of bytes 0 to 19, which include the record 19 marked above, so the later comparison
  // sees any change made through the reference.
  const std::vector<std::uint8_t> statusBefore(statusBytes.begin(), statusBytes.begin() + 20);
  // The number of message box texts so far; the action under test must add none.
  const std::size_t boxesBefore = m_pBox->m_Texts.size();

  // Whatever opens over the window is noted and closed, so that a fault cannot hang the test.
  QStringList opened;
  QTimer watchdog;
  connect(&watchdog, &QTimer::timeout, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened << popup->metaObject()->className();
      popup->close();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened << modal->metaObject()->className();
      modal->close();
    }
  });
  // A 20 ms period fits about five times into the 100 ms wait below, so anything opened is caught
  // and closed before the checks.
  watchdog.start(20);

  if (command != 0) {
    // The command id goes straight to OnCommand, with no menu or tool bar in between.
    Frame().OnCommand(command);
  } else {
    // The page is brought up before its button is looked for and clicked.
    Frame().View().ShowPage(page);
    QPushButton* pButton = Button(Frame().View().Page(page), button);
    QVERIFY2(pButton != nullptr, qPrintable(button));
    QTest::mouseClick(pButton, Qt::LeftButton);
  }
  QTest::qWait(100);

  // After the wait the run is still in flight and SS_SENDING, nothing opened, no box or file
  // dialog appeared, the window stayed, and records 0 to 19 are as before.
  QVERIFY(Frame().SendController().IsDeliveryInFlight());
  QCOMPARE(opened, QStringList());
  QVERIFY2(m_pDesktop->m_Dialogs.empty(), "no file dialog");
  QCOMPARE(m_pBox->m_Texts.size(), boxesBefore);
  QVERIFY(Frame().isVisible());
  QCOMPARE(std::vector<std::uint8_t>(statusBytes.begin(), statusBytes.begin() + 20), statusBefore);
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));

  // The run itself was not touched: it ends as it would have.
  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
  // m_bHalted false shows the click or command did not stop the run.
  QVERIFY(!Frame().SendController().GetLastRun().m_bHalted);
}

void DeliveryInFlightTest::EscClosesAnOpenMenuAndTheRunGoesOn()
{
  QVERIFY(StartSendAgainstSilentServer());
  // The first menu bar action's menu is popped up near the window's top left corner.
  QMenu* fileMenu = Frame().menuBar()->actions().first()->menu();
  fileMenu->popup(Frame().mapToGlobal(QPoint(10, 10)));
  QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
  // The key goes to the open menu, not to the window.
  QTest::keyClick(fileMenu, Qt::Key_Escape);
  QTRY_VERIFY(!fileMenu->isVisible());

  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
  QVERIFY2(!Frame().SendController().GetLastRun().m_bHalted, "the Esc was the menu's");
  // Pane 1 shows how the run ended.
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Complete"));
}

void DeliveryInFlightTest::EscInTheWindowHaltsWhenTheMessageIsBack()
{
  QVERIFY(StartSendAgainstSilentServer());
  // Esc in the window asks for a halt, yet the state stays SS_SENDING while the message is still
  // out.
  QTest::keyClick(&Frame(), Qt::Key_Escape);
  QCOMPARE(Frame().SendController().m_SendState, int(SS_SENDING));
  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
  // Only after Release does the halt take effect: the run ends halted and pane 1 says so.
  QVERIFY(Frame().SendController().GetLastRun().m_bHalted);
  QCOMPARE(Frame().PaneText(1), QStringLiteral("Send Halted"));
  // The message was still being connected: the run resumes with it.
  QCOMPARE(Frame().Document().GetLastIndexSent(), 0);
  // Record 0 is left with SR_NONE, neither sent nor failed.
  QCOMPARE(Frame().Document().GetRecordResult(0), int(SR_NONE));
}

void DeliveryInFlightTest::ADialogOpenedBeforeTheTickClosesAsUsual()
{
  QVERIFY(OpenProjectForSilentServer());
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  // Right after the trigger no delivery has begun; the first tick is still to come.
  QVERIFY(!Frame().SendController().IsDeliveryInFlight());

  // The dialog opens before the first tick; the tick and its delivery happen under it.
  QDialog dialog(&Frame());
  bool bInFlightUnderTheDialog = false;
  // A zero-delay timer parented to the dialog runs inside dialog.exec's own loop, so the wait for
  // the delivery happens with the dialog already open.
  QTimer::singleShot(0, &dialog, [&] {
    // The Esc goes in whatever happened, so that a failure cannot hold the dialog open.
    bInFlightUnderTheDialog =
        QTest::qWaitFor([&] { return Frame().SendController().IsDeliveryInFlight(); }, 5000);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  // Rejected shows the Esc closed the dialog in the usual way.
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  QVERIFY(bInFlightUnderTheDialog);
  // The delivery outlives the dialog.
  QVERIFY(Frame().SendController().IsDeliveryInFlight());

  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
  QVERIFY2(!Frame().SendController().GetLastRun().m_bHalted, "the Esc was the dialog's");
}

void DeliveryInFlightTest::ASilentPopServerLeavesTheWindowAlive()
{
  CSilentPort pop;
  // The registry points the POP server at a second silent port, and the saved settings give it a
  // user and password.
  PutRegistryInt("MailServerConfiguration", "AuthenticationType", 2);
  PutRegistryString("MailServerConfiguration", "PopServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "PopPort", std::to_string(pop.Port()));
  CMailServerConfiguration settings;
  settings.m_Username = "ann";
  settings.m_Password = "right horse";
  QVERIFY(settings.SaveSettings());
  QVERIFY(OpenProjectForSilentServer());

  int ticks = 0;
  // A 10 ms timer counts how often the window's event loop gets to run.
  QTimer clock;
  connect(&clock, &QTimer::timeout, [&] { ++ticks; });
  clock.start(10);
  Frame().Action(ID_SEND_MESSAGE)->trigger();
  // The state turns to SS_SENDING at once on the trigger.
  QVERIFY(Frame().SendController().m_SendState == SS_SENDING);
  // A window blocked by the silent POP server would count nothing until the time-out.
  QTRY_VERIFY2_WITH_TIMEOUT(ticks >= 10, "the window's own events go on while the POP server is silent", 5000);
  // By the time ten ticks have passed, the delivery is in flight.
  QVERIFY(Frame().SendController().IsDeliveryInFlight());

  // Both ports are released so the run can finish.
  pop.Release();
  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
}

void DeliveryInFlightTest::WindowCommandsWorkAndTheOthersSayWhyNot()
{
  QVERIFY(StartSendAgainstSilentServer());
  // Each Window command with the page it must bring up.
  const std::pair<int, int> pages[] = {{ID_WINDOW_SENT_ITEMS, CProjectView::PAGE_SENT_ITEMS},
                                       {ID_WINDOW_MAILING_LIST, CProjectView::PAGE_MAILING_LIST},
                                       {ID_WINDOW_MESSAGE, CProjectView::PAGE_MESSAGE}};
  for (const auto& [command, page] : pages) {
    Frame().Action(command)->trigger();
    QCOMPARE(Frame().View().currentIndex(), page);
  }
  // Switching pages leaves pane 0 at Ready.
  QCOMPARE(Frame().PaneText(0), QStringLiteral("Ready"));

  const QString why = QStringLiteral("Only Halt Send and Esc work while a message is on its way.");
  // Preview is refused, and pane 0 gives the reason.
  Frame().Action(ID_PREVIEW_MESSAGE)->trigger();
  QCOMPARE(Frame().PaneText(0), why);
  Frame().View().ShowPage(CProjectView::PAGE_SENT_ITEMS);
  QPushButton* deleteAll = Button(Frame().View().Page(CProjectView::PAGE_SENT_ITEMS), "Delete &All");
  QVERIFY(deleteAll != nullptr);
  // An empty status tip resets pane 0 to Ready, so the next check shows the click alone set the
  // reason.
  QStatusTipEvent noTip{QString()};
  QApplication::sendEvent(&Frame(), &noTip);
  QCOMPARE(Frame().PaneText(0), QStringLiteral("Ready"));
  QTest::mouseClick(deleteAll, Qt::LeftButton);
  QCOMPARE(Frame().PaneText(0), why);
  QVERIFY(Frame().SendController().IsDeliveryInFlight());

  m_pServer->Release();
  QTRY_COMPARE_WITH_TIMEOUT(Frame().SendController().m_SendState, int(SS_IDLE), 20000);
}

RQ_UI_TEST(DeliveryInFlightTest);
#include "DeliveryInFlightTest.moc"
