#pragma once

#include <functional>

// Carries a message to the server off the thread that runs the send, and reports
// back: work runs elsewhere, then done runs on the calling thread, from its event
// loop, never from within Start. Deliveries run one after the other.
class IDeliveryRunner
{
public:
  virtual ~IDeliveryRunner() = default;
  virtual void Start(std::function<void()> work, std::function<void()> done) = 0;
};
