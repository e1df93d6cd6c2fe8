/*
 * Checks CQtTimerHost against a target that records every timer id it is called with. A set id
 * keeps firing until KillTimer stops it, and killing an id never set does nothing. Setting an id
 * again changes its interval without touching other ids.
 */
#include <QTest>
#include <vector>

#include "helpers/UiTestMain.h"
#include "ui/bridges/CQtTimerHost.h"

namespace {

class CTickCounter : public ITimerTarget
{
public:
  // Keeps every tick's id in order, so both the count and the ids can be checked.
  void OnTimer(int timerId) override { m_Ticks.push_back(timerId); }
  std::vector<int> m_Ticks;
};

}  // namespace

// Window timers as QTimers: one repeating timer per id.
class TimerHostTest : public QObject
{
  Q_OBJECT

private slots:
  void RepeatsUntilKilled();
  void SettingAnIdAgainRestartsIt();
};

void TimerHostTest::RepeatsUntilKilled()
{
  CTickCounter target;
  CQtTimerHost timers(target);
  timers.SetTimer(2, 5);
  QTRY_VERIFY(target.m_Ticks.size() >= 3);
  // Every tick so far must carry id 2.
  QCOMPARE(target.m_Ticks, std::vector<int>(target.m_Ticks.size(), 2));
  timers.KillTimer(2);
  const std::size_t ticks = target.m_Ticks.size();
  // 50 ms is ten of the 5 ms intervals, so a timer still running would add ticks.
  QTest::qWait(50);
  QCOMPARE(target.m_Ticks.size(), ticks);
  QVERIFY(!timers.IsRunning(2));
  timers.KillTimer(1);  // a timer never set is nothing to kill
}

void TimerHostTest::SettingAnIdAgainRestartsIt()
{
  CTickCounter target;
  CQtTimerHost timers(target);
  timers.SetTimer(1, 60000);
  timers.SetTimer(2, 60000);
  timers.SetTimer(2, 5);
  QCOMPARE(timers.Interval(2), 5);
  QTRY_VERIFY(!target.m_Ticks.empty());
  // Id 1 still has its 60-second interval, so the first tick can only come from id 2 after its
  // restart at 5 ms.
  QCOMPARE(target.m_Ticks.front(), 2);
  QVERIFY2(timers.IsRunning(1), "the other id runs on");
}

RQ_UI_TEST(TimerHostTest);
#include "TimerHostTest.moc"
