/*
 * Keeps one QTimer per id, made on the first SetTimer and kept until the host is destroyed.
 * KillTimer only stops it, so a later SetTimer restarts the same timer with its one connection.
 */
#include "ui/bridges/CQtTimerHost.h"

#include <climits>

CQtTimerHost::CQtTimerHost(ITimerTarget& target) : m_Target(target) {}

void CQtTimerHost::SetTimer(int timerId, unsigned intervalMs)
{
  std::unique_ptr<QTimer>& timer = m_Timers[timerId];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [this, timerId] { m_Target.OnTimer(timerId); });
  }
  // QTimer takes an int, so an interval above INT_MAX is clamped; for example, 0xFFFFFFFF runs as
  // INT_MAX ms.
  timer->start(static_cast<int>(intervalMs > INT_MAX ? INT_MAX : intervalMs));
}

void CQtTimerHost::KillTimer(int timerId)
{
  const auto it = m_Timers.find(timerId);
  if (it != m_Timers.end())
    it->second->stop();
}

bool CQtTimerHost::IsRunning(int timerId) const
{
  const auto it = m_Timers.find(timerId);
  return it != m_Timers.end() && it->second->isActive();
}

int CQtTimerHost::Interval(int timerId) const
{
  const auto it = m_Timers.find(timerId);
  return it == m_Timers.end() ? -1 : it->second->interval();
}
