#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "mail/CMailError.h"

class CEmailComposer;
class IMailSender;

// One message on its way to the server. The send controller makes it on its own
// thread and hands it to the delivery runner, which runs Run (on the window's
// delivery thread, or from the terminal's loop); the completion brings it back to
// the controller's thread, which alone reads the outcome.
//
// It shares the run's mail sender and the composer that holds the e-mail: from Start
// to the completion only Run touches them, and whatever happens to the run
// meanwhile, nothing they use is freed under it.
class CDelivery
{
public:
  CDelivery(std::shared_ptr<IMailSender> sender, std::shared_ptr<CEmailComposer> composer);

  // On the runner's thread: connects, delivers and disconnects. A halt asked for
  // before the message is handed to the server stops it there.
  void Run();
  // On the runner's thread, before the first message of a run is composed:
  // connects only to learn the largest message the server takes, and disconnects.
  void RunSizeProbe();

  // From the controller's thread, at any time.
  void RequestHalt() { m_bHaltRequested.store(true); }
  bool IsHaltRequested() const { return m_bHaltRequested.load(); }

  // The outcome, once the completion has come back.
  bool WasHaltedBeforeDelivery() const { return m_bHaltedBeforeDelivery; }
  int Result() const { return m_Result; }
  const std::string& StatusText() const { return m_StatusText; }
  const CMailError& Error() const { return m_Error; }
  // What RunSizeProbe learned; 0 when the server names no limit or was not reached.
  unsigned long long SizeLimit() const { return m_SizeLimit; }
  const std::string& PopLoginFailure() const { return m_PopLoginFailure; }

private:
  void Fail(const std::string& text);

  std::shared_ptr<IMailSender> m_pSender;
  std::shared_ptr<CEmailComposer> m_pComposer;
  std::atomic<bool> m_bHaltRequested{false};
  bool m_bHaltedBeforeDelivery = false;
  int m_Result;
  std::string m_StatusText;
  CMailError m_Error;
  unsigned long long m_SizeLimit = 0;
  std::string m_PopLoginFailure;
};
