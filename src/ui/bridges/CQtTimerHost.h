#pragma once

#include <QTimer>
#include <map>
#include <memory>

#include "delivery/ITimerHost.h"

// Window timers as QTimers: one repeating timer per id, calling the target's OnTimer
// with that id on the user-interface thread.
class CQtTimerHost : public ITimerHost
{
public:
  explicit CQtTimerHost(ITimerTarget& target);

  void SetTimer(int timerId, unsigned intervalMs) override;
  void KillTimer(int timerId) override;
  bool IsRunning(int timerId) const;
  int Interval(int timerId) const;

private:
  ITimerTarget& m_Target;
  std::map<int, std::unique_ptr<QTimer>> m_Timers;
};
