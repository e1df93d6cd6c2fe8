#include "platform/CHeadlessEventPump.h"

#include <thread>

int CHeadlessEventPump::RunWhilePumping(const std::function<void()>& work)
{
  // Nothing to keep responsive here but the signal handler, which only sets a flag;
  // the work still runs on a thread of its own, as it does under a window.
  std::thread worker(work);
  worker.join();
  return PumpSendMessages();
}
