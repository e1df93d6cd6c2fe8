#pragma once

#include <atomic>

#include "platform/IEventPump.h"

// Without a window the only input is a halt request, for instance from a signal
// handler (RequestHalt is safe to call there).
class CHeadlessEventPump : public IEventPump
{
public:
  void RequestHalt() { m_bHalt.store(true); }
  bool IsHaltRequested() const { return m_bHalt.load(); }
  int PumpSendMessages() override { return m_bHalt.exchange(false) ? 1 : 0; }
  int RunWhilePumping(const std::function<void()>& work) override;

private:
  std::atomic<bool> m_bHalt{false};
};
