#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "platform/ITimerHost.h"

// Window timers without a window: Run() waits for the next due timer and calls the
// target, until Quit() or until no timer is left.
class CHeadlessTimerHost : public ITimerHost
{
public:
  void SetTarget(ITimerTarget* target) { m_pTarget = target; }
  void SetTimer(int timerId, unsigned intervalMs) override;
  void KillTimer(int timerId) override;

  // Returns when Quit() was called or no timer is running. While it waits for the
  // next timer, the idle handler is called every few milliseconds, so that a request
  // from outside (a signal) is taken without waiting for a long interval to pass.
  void Run();
  void SetIdleHandler(std::function<void()> handler) { m_IdleHandler = std::move(handler); }
  void Quit() { m_bQuit = true; }
  bool IsRunning(int timerId) const { return m_Timers.count(timerId) > 0; }

private:
  struct Timer
  {
    std::chrono::milliseconds m_Interval;
    std::chrono::steady_clock::time_point m_Due;
  };
  ITimerTarget* m_pTarget = nullptr;
  std::function<void()> m_IdleHandler;
  std::map<int, Timer> m_Timers;
  bool m_bQuit = false;
};
