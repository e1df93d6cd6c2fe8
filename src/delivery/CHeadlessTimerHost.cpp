#include "delivery/CHeadlessTimerHost.h"

#include <algorithm>

namespace {

// How often the idle handler is asked while the loop waits.
const std::chrono::milliseconds IDLE_SLICE(50);

}  // namespace

void CHeadlessTimerHost::SetTimer(int timerId, unsigned intervalMs)
{
  const std::chrono::milliseconds interval(intervalMs);
  m_Timers[timerId] = Timer{interval, Clock::now() + interval};
}

void CHeadlessTimerHost::KillTimer(int timerId) { m_Timers.erase(timerId); }

void CHeadlessTimerHost::Post(std::function<void()> call)
{
  {
    std::lock_guard<std::mutex> lock(m_PostedMutex);
    m_Posted.push_back(std::move(call));
  }
  m_PostedWake.notify_one();
}

bool CHeadlessTimerHost::RunPosted()
{
  std::deque<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(m_PostedMutex);
    calls.swap(m_Posted);
  }
  for (auto& call : calls)
    call();
  return !calls.empty();
}

bool CHeadlessTimerHost::FireDueTimer()
{
  const Clock::time_point now = Clock::now();
  auto next = std::min_element(m_Timers.begin(), m_Timers.end(),
                               [](const auto& a, const auto& b) { return a.second.m_Due < b.second.m_Due; });
  if (next == m_Timers.end() || next->second.m_Due > now)
    return false;
  const int id = next->first;
  // Rearm before the call, so that the target may kill or reset the timer.
  next->second.m_Due = now + next->second.m_Interval;
  if (m_pTarget != nullptr)
    m_pTarget->OnTimer(id);
  return true;
}

void CHeadlessTimerHost::WaitForWork(Clock::time_point until)
{
  for (const auto& [id, timer] : m_Timers)
    until = std::min(until, timer.m_Due);
  std::unique_lock<std::mutex> lock(m_PostedMutex);
  m_PostedWake.wait_until(lock, until, [this] { return !m_Posted.empty(); });
}

void CHeadlessTimerHost::RunUntil(const std::function<bool()>& bDone)
{
  Clock::time_point nextIdle = Clock::now() + IDLE_SLICE;
  while (!bDone()) {
    // Asked by the clock, not only when nothing happens: a run whose messages
    // follow each other without a pause still hears a halt request.
    if (m_IdleHandler && Clock::now() >= nextIdle) {
      nextIdle = Clock::now() + IDLE_SLICE;
      m_IdleHandler();
      continue;
    }
    if (RunPosted() || FireDueTimer())
      continue;
    WaitForWork(m_IdleHandler ? nextIdle : Clock::now() + std::chrono::hours(1));
  }
}

void CHeadlessTimerHost::Run()
{
  RunUntil([this] { return m_Timers.empty(); });
}
