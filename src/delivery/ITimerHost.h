#pragma once

// A repeating timer with an id, as a window timer is: once set it fires every
// interval until it is killed; setting an id again restarts it with the new interval.
class ITimerTarget
{
public:
  virtual ~ITimerTarget() = default;
  virtual void OnTimer(int timerId) = 0;
};

class ITimerHost
{
public:
  virtual ~ITimerHost() = default;
  virtual void SetTimer(int timerId, unsigned intervalMs) = 0;
  virtual void KillTimer(int timerId) = 0;
};
