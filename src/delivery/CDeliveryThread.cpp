/*
 * Runs queued jobs one at a time on a single worker thread, which the first Start creates. Each
 * job's completion, with the text RunAndRelease returns, goes to the post-back function. The mutex
 * guards the queue and the stop flag.
 */
#include "delivery/CDeliveryThread.h"

CDeliveryThread::CDeliveryThread(PostBack postBack) : m_PostBack(std::move(postBack)) {}

CDeliveryThread::~CDeliveryThread()
{
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStopping = true;
  }
  m_Wake.notify_one();
  if (m_Thread.joinable())
    m_Thread.join();
}

void CDeliveryThread::Start(std::function<void()> work, Done done)
{
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Jobs.emplace_back(std::move(work), std::move(done));
    if (!m_Thread.joinable())
      m_Thread = std::thread([this] { Loop(); });
  }
  m_Wake.notify_one();
}

void CDeliveryThread::Loop()
{
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_bStopping || !m_Jobs.empty(); });
    // Returns only once the queue is empty, so jobs queued before a stop still run.
    if (m_Jobs.empty())
      return;
    auto [work, done] = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    // Unlocked while a job runs, so Start can queue more meanwhile.
    lock.unlock();
    std::string thrown = RunAndRelease(work);
    m_PostBack([done = std::move(done), thrown = std::move(thrown)] { done(thrown); });
    lock.lock();
  }
}
