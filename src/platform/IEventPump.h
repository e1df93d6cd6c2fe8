#pragma once

// Lets waiting user input through while a message is on its way. It reports
// whether it took a request to halt the run (the Halt Send command or Esc).
class IEventPump
{
public:
  virtual ~IEventPump() = default;
  // 1 when a halt request was taken from the queue, else 0.
  virtual int PumpSendMessages() = 0;
};
