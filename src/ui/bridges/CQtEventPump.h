#pragma once

#include <QObject>

#include "platform/IEventPump.h"

// Lets the window's events through while a send tick runs. Meanwhile the program is
// in tick mode: the window repaints and the lists react, Esc and the Halt Send
// command become a halt request, every other command is refused with a beep (the
// main frame asks IsPumping before it carries out a command) and requests to close
// a window or quit are dropped with a beep.
//
// Threads: the pump, the event loops it runs, the widgets and the document belong to
// the user-interface thread. RunWhilePumping's worker thread runs only the work it is
// given and touches only what that work captures; it tells the waiting loop that it
// has ended with a queued call, so the end cannot be missed or seen early.
class CQtEventPump : public QObject, public IEventPump
{
public:
  CQtEventPump();
  ~CQtEventPump() override;

  int PumpSendMessages() override;
  int RunWhilePumping(const std::function<void()>& work) override;

  bool IsPumping() const { return m_PumpDepth > 0; }
  // A command that arrived in tick mode: Halt Send is kept as a halt request, any
  // other is refused with a beep.
  void TakeCommand(bool bHaltSend);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class CTickMode;
  int TakeHaltRequest();

  int m_PumpDepth = 0;
  bool m_bHaltRequested = false;
};
