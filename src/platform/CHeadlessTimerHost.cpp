/*
 * Keeps the timers in a map by id, each with its interval and next due time. Run does all the
 * waiting and calling on the caller's thread: it picks the earliest timer, sleeps, rearms it, then
 * calls the target.
 */
#include "platform/CHeadlessTimerHost.h"

#include <thread>

void CHeadlessTimerHost::SetTimer(int timerId, unsigned intervalMs)
{
  const std::chrono::milliseconds interval(intervalMs);
  // Setting an id that already runs replaces it and restarts its interval from now.
  m_Timers[timerId] = Timer{interval, std::chrono::steady_clock::now() + interval};
}

void CHeadlessTimerHost::KillTimer(int timerId) { m_Timers.erase(timerId); }

void CHeadlessTimerHost::Run()
{
  m_bQuit = false;
  while (!m_bQuit && !m_Timers.empty()) {
    auto next = m_Timers.begin();
    for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it) {
      // The comparison is strict, so when two timers are due at the same time, the lower id goes
      // first.
      if (it->second.m_Due < next->second.m_Due)
        next = it;
    }
    if (m_IdleHandler) {
      const auto slice = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      // The handler is called every 50 ms while the next timer is further off, so a 200 ms timer
      // gets idle calls at about 50, 100 and 150 ms; the handler may call Quit.
      if (slice < next->second.m_Due) {
        std::this_thread::sleep_until(slice);
        m_IdleHandler();
        continue;
      }
    }
    std::this_thread::sleep_until(next->second.m_Due);
    const int id = next->first;
    // Rearm before the call, so that the target may kill or reset the timer.
    next->second.m_Due = std::chrono::steady_clock::now() + next->second.m_Interval;
    if (m_pTarget != nullptr)
      m_pTarget->OnTimer(id);
  }
}
