#include "delivery/CDelivery.h"

#include <exception>

#include "delivery/CEmailComposer.h"
#include "delivery/IMailSender.h"
#include "mail/MailAbort.h"
#include "project/SendResult.h"

CDelivery::CDelivery(std::shared_ptr<IMailSender> sender, std::shared_ptr<CEmailComposer> composer)
    : m_pSender(std::move(sender)), m_pComposer(std::move(composer)), m_Result(SR_FAILED)
{
}

void CDelivery::Run()
{
  try {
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
    if (bConnected)
      m_Result = m_pSender->DeliverEmailAndDisconnect(&m_pComposer->GetEmail());
    else
      m_pSender->Disconnect();
    m_StatusText = m_pSender->GetErrorText();
    m_Error = m_pSender->GetLastError();
    // The connection was cut short because the user asked twice to stop: the run
    // halts once this record's result is kept.
    if (IsMailAborted())
      RequestHalt();
  } catch (const std::exception& e) {
    Fail(std::string("The message could not be sent: ") + e.what());
  } catch (...) {
    Fail("The message could not be sent");
  }
}

void CDelivery::RunSizeProbe()
{
  // A server that cannot be reached now is no failure here: the first message's
  // own connection meets it and records its cause.
  try {
    if (m_pSender->Connect())
      m_SizeLimit = m_pSender->GetMessageSizeLimit();
    m_pSender->Disconnect();
  } catch (const std::exception&) {
    m_SizeLimit = 0;
  }
}

void CDelivery::Fail(const std::string& text)
{
  m_Result = SR_FAILED;
  m_StatusText = text;
  m_Error = {EMailErrorKind::Local, 0, "", text};
}
