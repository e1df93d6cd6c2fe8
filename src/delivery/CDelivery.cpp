#include "delivery/CDelivery.h"

#include "delivery/CEmailComposer.h"
#include "delivery/IMailSender.h"
#include "mail/CkEmail.h"
#include "mail/MailAbort.h"

CDelivery::CDelivery(std::shared_ptr<IMailSender> sender, std::shared_ptr<CEmailComposer> composer,
                     std::unique_ptr<CkEmail> email)
    : m_pSender(std::move(sender)), m_pComposer(std::move(composer)), m_pEmail(std::move(email))
{
}

CDelivery::~CDelivery() = default;

// What either throws reaches the completion through the runner, which fails the
// record (or, for the probe, tells it) with it.
void CDelivery::Run()
{
  if (m_pEmail == nullptr) {
    Fail("No message to send");
    return;
  }
  const bool bConnected = m_pSender->Connect();
  m_PopLoginFailure = m_pSender->GetPopLoginFailure();
  // A connection the user cut short sent nothing either.
  if (IsHaltRequested() || IsMailAborted()) {
    m_pSender->Disconnect();
    m_bHaltedBeforeDelivery = true;
    return;
  }
  // A failed connection was this message's attempt, its cause the status text:
  // the delivery would only wait out the same time-out again.
  if (bConnected) {
    m_Outcome = m_pSender->DeliverEmailAndDisconnect(*m_pEmail);
  } else {
    m_pSender->Disconnect();
    m_Outcome = CSendOutcome::Failed(m_pSender->GetLastError());
  }
  // The connection was cut short because the user asked twice to stop: the run
  // halts once this record's result is kept.
  if (IsMailAborted())
    RequestHalt();
}

void CDelivery::RunSizeProbe()
{
  // A server that cannot be reached now is no failure here: the first message's
  // own connection meets it and records its cause.
  if (m_pSender->Connect())
    m_SizeLimit = m_pSender->GetMessageSizeLimit();
  m_pSender->Disconnect();
}

void CDelivery::Fail(const std::string& text)
{
  m_Outcome = CSendOutcome::Failed({EMailErrorKind::Local, 0, "", text});
}

std::unique_ptr<CkEmail> CDelivery::TakeEmail() { return std::move(m_pEmail); }
