#pragma once

#include <functional>

// Lets waiting user input through while a message is on its way. It reports
// whether it took a request to halt the run (the Halt Send command or Esc).
//
// While it pumps, only a halt request gets through: every other command is
// refused with a beep and a request to close the window is dropped, so nothing
// the pump dispatches can close the project or the program under a running tick.
class IEventPump
{
public:
  virtual ~IEventPump() = default;
  // 1 when a halt request was taken from the queue, else 0.
  virtual int PumpSendMessages() = 0;
  // Runs work on another thread and pumps, under the rules above, until it has
  // ended, so that a slow server does not freeze the window. work must touch
  // nothing that the calling thread uses meanwhile. 1 when a halt request was
  // taken while it ran (work itself is never interrupted), else 0.
  virtual int RunWhilePumping(const std::function<void()>& work) = 0;
};
