/*
 * Checks the frame's event pump: what input it lets through during a send tick and how it runs
 * work while the window stays responsive. Post queues each kind of input on the frame, either as a
 * posted key event or as a queued call. PumpSendMessages processes what is queued and returns 1
 * for a halt request, 0 otherwise. RunWhilePumping runs work on another thread and processes the
 * window's events until the work ends, returning the same kind of result or passing the work's
 * exception on.
 */
#include <QAction>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "delivery/CSendController.h"
#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "ui/bridges/CQtEventPump.h"
#include "ui/CommandIds.h"

namespace {

// One value per data row of OnlyAHaltRequestGetsThrough.
enum Input
{
  ESC_KEY,
  OTHER_KEY,
  HALT_COMMAND,
  SEND_COMMAND,
  OPEN_COMMAND,
  CLOSE_REQUEST,
};

}  // namespace

// Lets Input serve as a QTest data column and in QFETCH.
Q_DECLARE_METATYPE(Input)

// What gets through while a send tick lets input flow: Esc and Halt Send as a halt
// request, nothing that would start a command or close the window.
class EventPumpTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void OnlyAHaltRequestGetsThrough_data();
  void OnlyAHaltRequestGetsThrough();
  void RunWhilePumpingKeepsTheWindowAliveUntilTheWorkEnds();
  void AFailureOfTheWorkReachesTheCaller();

private:
  void Post(Input input);
};

void EventPumpTest::Post(Input input)
{
  CMainFrame* frame = &Frame();
  switch (input) {
  case ESC_KEY:
  case OTHER_KEY:
    // Posted rather than sent, so the key waits in the queue for the pump.
    QCoreApplication::postEvent(frame, new QKeyEvent(QEvent::KeyPress, input == ESC_KEY ? Qt::Key_Escape : Qt::Key_A,
                                                     Qt::NoModifier));
    break;
  case HALT_COMMAND:
    // A queued call likewise waits for the next event processing.
    QMetaObject::invokeMethod(frame, [frame] { frame->Action(ID_HALT_SEND)->trigger(); }, Qt::QueuedConnection);
    break;
  case SEND_COMMAND:
    QMetaObject::invokeMethod(frame, [frame] { frame->Action(ID_SEND_MESSAGE)->trigger(); }, Qt::QueuedConnection);
    break;
  case OPEN_COMMAND:
    QMetaObject::invokeMethod(frame, [frame] { frame->OnCommand(ID_FILE_OPEN); }, Qt::QueuedConnection);
    break;
  case CLOSE_REQUEST:
    QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
    break;
  }
}

void EventPumpTest::OnlyAHaltRequestGetsThrough_data()
{
  QTest::addColumn<Input>("input");
  QTest::addColumn<int>("halt");
  QTest::newRow("Esc") << ESC_KEY << 1;
  QTest::newRow("Halt Send") << HALT_COMMAND << 1;
  QTest::newRow("another key") << OTHER_KEY << 0;
  QTest::newRow("Send Message") << SEND_COMMAND << 0;
  QTest::newRow("Open") << OPEN_COMMAND << 0;
  QTest::newRow("close") << CLOSE_REQUEST << 0;
}

void EventPumpTest::OnlyAHaltRequestGetsThrough()
{
  QFETCH(Input, input);
  QFETCH(int, halt);
  // Sending is configured but never started, so the send state stays SS_IDLE throughout.
  ConfigureSending(25, 3600);
  QVERIFY(MakeFrame());
  QVERIFY(OpenProject(CopyExampleProject()));
  Post(input);
  // The first pump returns 1 only for Esc and Halt Send; the second finds nothing, so the input
  // was used up, not kept for later.
  QCOMPARE(Frame().EventPump().PumpSendMessages(), halt);
  QCOMPARE(Frame().EventPump().PumpSendMessages(), 0);
  QVERIFY2(Frame().isVisible(), "the window stays");
  QVERIFY2(m_pDesktop->m_Dialogs.empty(), "no command ran");
  QCOMPARE(Frame().SendController().m_SendState, int(SS_IDLE));
  QVERIFY(m_pBox->m_Texts.empty());

  // Outside a tick the same input reaches the window as usual.
  if (input == SEND_COMMAND || input == OPEN_COMMAND) {
    Post(input);
    QCoreApplication::processEvents();
    // Exactly one box or file dialog shows the command ran this time.
    QCOMPARE(m_pBox->m_Texts.size() + m_pDesktop->m_Dialogs.size(), std::size_t(1));
  }
}

void EventPumpTest::RunWhilePumpingKeepsTheWindowAliveUntilTheWorkEnds()
{
  QVERIFY(MakeFrame());
  std::atomic<bool> bRelease{false};
  std::thread::id workThread;
  int timerTicks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The window's own events go on while the work waits; then Esc asks to halt,
    // and the work is let go.
    if (++timerTicks == 3) {
      Post(ESC_KEY);
      Post(SEND_COMMAND);
    } else if (timerTicks == 5) {
      bRelease = true;
    }
  });
  // At 10 ms a tick, Esc and Send are posted around 30 ms and the work is freed around 50 ms.
  timer.start(10);
  const int result = Frame().EventPump().RunWhilePumping([&] {
    workThread = std::this_thread::get_id();
    while (!bRelease)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  // 1: the Esc from tick 3 counted as a halt request, while the Send posted with it was dropped.
  QCOMPARE(result, 1);
  // At least five ticks passed during the work, so the loop ran meanwhile, and the work ran off
  // the test's thread.
  QVERIFY(timerTicks >= 5);
  QVERIFY(workThread != std::this_thread::get_id());
  QVERIFY(!Frame().EventPump().IsPumping());
  QVERIFY2(m_pBox->m_Texts.empty(), "the send command was refused");

  // Work that ends at once, before the loop runs, is not waited for in vain.
  QCOMPARE(Frame().EventPump().RunWhilePumping([] {}), 0);
}

void EventPumpTest::AFailureOfTheWorkReachesTheCaller()
{
  QVERIFY(MakeFrame());
  bool bCaught = false;
  try {
    // The work's exception comes out of RunWhilePumping to this caller.
    Frame().EventPump().RunWhilePumping([] { throw std::runtime_error("no route"); });
  } catch (const std::runtime_error& e) {
    bCaught = std::string(e.what()) == "no route";
  }
  QVERIFY(bCaught);
  // The pump is no longer pumping after the throw.
  QVERIFY(!Frame().EventPump().IsPumping());
}

RQ_UI_TEST(EventPumpTest);
#include "EventPumpTest.moc"
