#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "delivery/IDeliveryRunner.h"

// The one thread that carries the window's messages to the server, so that the
// window stays live while one is on its way. The first delivery starts it and it
// lives until it is destroyed, so that a run creates no thread per message. A
// delivery's completion goes to postBack, on this thread; postBack queues it to the
// event loop of the thread that owns the send.
class CDeliveryThread final : public IDeliveryRunner
{
public:
  using PostBack = std::function<void(std::function<void()>)>;

  explicit CDeliveryThread(PostBack postBack);
  // Lets the delivery under way end (its completion is still posted), then stops.
  ~CDeliveryThread() override;
  CDeliveryThread(const CDeliveryThread&) = delete;
  CDeliveryThread& operator=(const CDeliveryThread&) = delete;

  void Start(std::function<void()> work, Done done) override;

private:
  void Loop();

  PostBack m_PostBack;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::deque<std::pair<std::function<void()>, Done>> m_Jobs;
  bool m_bStopping = false;
  std::thread m_Thread;
};
