#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "delivery/ITimerHost.h"

// The event loop of a program without a window: window timers, and calls posted
// from other threads, all run on the thread that runs the loop.
class CHeadlessTimerHost : public ITimerHost
{
public:
  void SetTarget(ITimerTarget* target) { m_pTarget = target; }
  void SetTimer(int timerId, unsigned intervalMs) override;
  void KillTimer(int timerId) override;

  // Queues a call for the loop's thread; safe from any thread.
  void Post(std::function<void()> call);

  // Runs due timers and posted calls until bDone says so (asked
  // after each of them). While it waits, the idle handler is called every few
  // milliseconds, so that a request from outside (a signal) is taken without
  // waiting for a long interval to pass.
  void RunUntil(const std::function<bool()>& bDone);
  // Until no timer is left.
  void Run();
  void SetIdleHandler(std::function<void()> handler) { m_IdleHandler = std::move(handler); }
  bool IsRunning(int timerId) const { return m_Timers.count(timerId) > 0; }

private:
  using Clock = std::chrono::steady_clock;
  struct Timer
  {
    std::chrono::milliseconds m_Interval;
    Clock::time_point m_Due;
  };
  // Runs what was posted; false when nothing was.
  bool RunPosted();
  // Fires the first timer that is due; false when none is.
  bool FireDueTimer();
  // Until a call is posted, a timer is due or until passes.
  void WaitForWork(Clock::time_point until);

  ITimerTarget* m_pTarget = nullptr;
  std::function<void()> m_IdleHandler;
  std::map<int, Timer> m_Timers;
  std::mutex m_PostedMutex;
  std::condition_variable m_PostedWake;
  std::deque<std::function<void()>> m_Posted;
};
