#include "delivery/CLoopDeliveryRunner.h"

#include <utility>

#include "delivery/CHeadlessTimerHost.h"

void CLoopDeliveryRunner::Start(std::function<void()> work, std::function<void()> done)
{
  m_Loop.Post([this, work = std::move(work), done = std::move(done)]() mutable {
    // The completion is posted whatever the work did: the run waits for it.
    try {
      work();
    } catch (...) {
    }
    m_Loop.Post(std::move(done));
  });
}
