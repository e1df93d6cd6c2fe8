#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "delivery/CSendOutcome.h"

class CEmailComposer;
class CkEmail;
class IMailSender;

// One message on its way to the server. The send controller makes it on its own
// thread and hands it to the delivery runner, which runs Run (on the window's
// delivery thread, or from the terminal's loop); the completion brings it back to
// the controller's thread, which alone reads the outcome and takes the message back.
//
// The delivery owns the composed message from its start to its completion. It
// shares the run's mail sender, and the composer whose file cache the message reads
// from: whatever happens to the run meanwhile, nothing they use is freed under it.
// Only the controller's thread holds a reference to a delivery, so that the last
// one, and with it the sender and the composer, goes on that thread.
class CDelivery
{
public:
  // email is null for a size probe.
  CDelivery(std::shared_ptr<IMailSender> sender, std::shared_ptr<CEmailComposer> composer,
            std::unique_ptr<CkEmail> email);
  ~CDelivery();
  CDelivery(const CDelivery&) = delete;
  CDelivery& operator=(const CDelivery&) = delete;

  // On the runner's thread: connects, delivers and disconnects. A halt asked for
  // before the message is handed to the server stops it there.
  void Run();
  // On the runner's thread, before the first message of a run is composed:
  // connects only to learn the largest message the server takes, and disconnects.
  void RunSizeProbe();
  // The runner caught what Run let through: the message failed with it.
  void Fail(const std::string& text);

  // From the controller's thread, at any time.
  void RequestHalt() { m_bHaltRequested.store(true); }
  bool IsHaltRequested() const { return m_bHaltRequested.load(); }

  // The outcome, once the completion has come back.
  bool WasHaltedBeforeDelivery() const { return m_bHaltedBeforeDelivery; }
  const CSendOutcome& Outcome() const { return m_Outcome; }
  // What RunSizeProbe learned; 0 when the server names no limit or was not reached.
  // A probe that went wrong otherwise has its cause in Outcome().
  unsigned long long SizeLimit() const { return m_SizeLimit; }
  const std::string& PopLoginFailure() const { return m_PopLoginFailure; }
  // Once the completion has come back: the message goes back to its composer.
  std::unique_ptr<CkEmail> TakeEmail();

private:
  std::shared_ptr<IMailSender> m_pSender;
  std::shared_ptr<CEmailComposer> m_pComposer;
  std::unique_ptr<CkEmail> m_pEmail;
  std::atomic<bool> m_bHaltRequested{false};
  bool m_bHaltedBeforeDelivery = false;
  CSendOutcome m_Outcome;
  unsigned long long m_SizeLimit = 0;
  std::string m_PopLoginFailure;
};
