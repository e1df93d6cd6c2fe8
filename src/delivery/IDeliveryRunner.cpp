#include "delivery/IDeliveryRunner.h"

#include <exception>

std::string IDeliveryRunner::RunAndRelease(std::function<void()>& work)
{
  std::string thrown;
  // The completion is posted whatever the work did: the run waits for it, and
  // learns what went wrong.
  try {
    work();
  } catch (const std::exception& e) {
    thrown = e.what();
    if (thrown.empty())
      thrown = "an unnamed error";
  } catch (...) {
    thrown = "an unknown error";
  }
  work = nullptr;
  return thrown;
}
