/*
 * Runs each delivery as a posted call on the headless loop, then posts its completion as a further
 * call.
 */
#include "delivery/CLoopDeliveryRunner.h"

#include <utility>

#include "delivery/CHeadlessTimerHost.h"

void CLoopDeliveryRunner::Start(std::function<void()> work, Done done)
{
  m_Loop.Post([this, work = std::move(work), done = std::move(done)]() mutable {
    std::string thrown = RunAndRelease(work);
    m_Loop.Post([done = std::move(done), thrown = std::move(thrown)] { done(thrown); });
  });
}
