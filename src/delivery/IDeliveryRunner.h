#pragma once

#include <functional>

// Carries a message to the server and reports back: work runs (under a window on a
// thread of its own, so that the window stays live meanwhile), then done runs on the
// calling thread, from its event loop. Neither runs from within Start. Deliveries
// run one after the other.
class IDeliveryRunner
{
public:
  virtual ~IDeliveryRunner() = default;
  virtual void Start(std::function<void()> work, std::function<void()> done) = 0;
};
