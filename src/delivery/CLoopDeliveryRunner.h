#pragma once

#include <functional>

#include "delivery/IDeliveryRunner.h"

class CHeadlessTimerHost;

// Delivers on the thread of the headless loop that runs the send. In a terminal
// that thread has nothing else to do while a message is on its way (Ctrl+C is taken
// between two messages), and handing each message to a thread of its own and back
// costs two thread switches, as much as a tenth of a fast run. The delivery runs
// from the loop, never from within Start, and its completion is posted after it,
// as the window's delivery thread posts its own.
class CLoopDeliveryRunner final : public IDeliveryRunner
{
public:
  explicit CLoopDeliveryRunner(CHeadlessTimerHost& loop) : m_Loop(loop) {}

  void Start(std::function<void()> work, Done done) override;

private:
  CHeadlessTimerHost& m_Loop;
};
