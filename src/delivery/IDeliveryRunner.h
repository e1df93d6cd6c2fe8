#pragma once

#include <functional>
#include <string>

// Carries a message to the server and reports back: work runs (under a window on a
// thread of its own, so that the window stays live meanwhile), then done runs on the
// calling thread, from its event loop. Neither runs from within Start. Deliveries
// run one after the other. The runner lets go of work before done is posted, so
// that what the two share is last held, and freed, on the calling thread.
class IDeliveryRunner
{
public:
  // thrown: what the work let escape, which it should have caught itself; empty
  // when it ended normally.
  using Done = std::function<void(const std::string& thrown)>;

  virtual ~IDeliveryRunner() = default;
  virtual void Start(std::function<void()> work, Done done) = 0;

protected:
  // Runs the work and lets go of it; what it threw, or empty.
  static std::string RunAndRelease(std::function<void()>& work);
};
