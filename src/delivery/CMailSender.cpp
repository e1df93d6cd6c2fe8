#include "delivery/CMailSender.h"

#include <algorithm>
#include <cstdlib>

#include "mail/CkEmail.h"
#include "mail/MxLookup.h"
#include "platform/TextTools.h"

namespace {

const int SMTP_PORT = 25;
int g_DirectSendPort = SMTP_PORT;

}  // namespace

CMailSender::~CMailSender() { Disconnect(); }

void CMailSender::SetDirectSendPort(int port) { g_DirectSendPort = port; }

void CMailSender::Configure(const CMailServerConfiguration& settings)
{
  m_SmtpPort = settings.m_SmtpPort;
  m_Username = settings.m_Username;
  m_Password = settings.m_Password;
  m_SSL = settings.m_SSL != 0;
  m_MailServerType = settings.m_MailServerType;
  m_SmtpServer = settings.m_SmtpServer;
  m_Timeout = settings.m_Timeout;
  m_Connections = static_cast<int>(settings.m_Connections);
  m_HeloHostname = settings.m_HeloHostname;
  m_StartTLS = settings.m_StartTLS != 0;
}

bool CMailSender::Connect()
{
  m_SmtpServer = std::string(TrimWhiteSpace(m_SmtpServer));
  m_SmtpPort = std::string(TrimWhiteSpace(m_SmtpPort));
  m_Username = std::string(TrimWhiteSpace(m_Username));
  m_Password = std::string(TrimWhiteSpace(m_Password));
  m_MailMan.put_HeloHostname(m_HeloHostname);
  if (m_MailServerType == MST_DIRECT_SEND)
    return true;
  m_MailMan.put_SmtpHost(m_SmtpServer);
  m_MailMan.put_SmtpPort(std::atoi(m_SmtpPort.c_str()));
  m_MailMan.put_SmtpUsername(m_Username);
  m_MailMan.put_SmtpPassword(m_Password);
  m_MailMan.put_SmtpSsl(m_SSL);
  m_MailMan.put_StartTLS(m_StartTLS);
  // A time-out of 0 (an imported or hand-edited profile) gives the client's
  // default rather than a wait without end.
  m_MailMan.put_ConnectTimeout(m_Timeout);
  if (!m_MailMan.OpenSmtpConnection()) {
    TakeClientError();
    return false;
  }
  m_bConnected = true;
  m_SentOnConnection = 0;
  return true;
}

bool CMailSender::Disconnect()
{
  m_SentOnConnection = 0;
  if (m_MailServerType == MST_DIRECT_SEND)
    return true;
  m_bConnected = false;
  return m_MailMan.CloseSmtpConnection();
}

bool CMailSender::OpenExchanger(const CkEmail& email)
{
  return m_MailMan.OpenExchangerConnection(DomainOfAddress(email.GetTo(0)), g_DirectSendPort);
}

int CMailSender::DeliverEmail(const CkEmail* email)
{
  m_StatusText = "Success";
  m_LastError = CMailError();
  if (email == nullptr) {
    m_LastError = {EMailErrorKind::Local, 0, "", "No message to send"};
    m_StatusText = m_LastError.m_Text;
    return SR_FAILED;
  }
  if (m_MailServerType == MST_DIRECT_SEND) {
    if (!OpenExchanger(*email)) {
      TakeClientError();
      return SR_FAILED;
    }
  } else if (!m_bConnected && !Connect()) {
    // One failed attempt is enough: a second one would only wait out the same
    // time-out again.
    return SR_FAILED;
  }
  if (!m_MailMan.SendEmail(*email)) {
    TakeClientError();
    Disconnect();
    return SR_FAILED;
  }
  ++m_SentOnConnection;
  if (m_MailServerType == MST_DIRECT_SEND)
    m_MailMan.CloseSmtpConnection();
  else if (m_SentOnConnection >= std::max(1, m_Connections))
    // A limit of 0 (an imported profile) would otherwise keep one connection for
    // the whole run; it closes after every message instead.
    Disconnect();
  return SR_SENT;
}

void CMailSender::TakeClientError()
{
  m_LastError = m_MailMan.LastError();
  m_StatusText = m_LastError.m_Text;
}

std::string CMailSender::GetErrorText() { return m_StatusText; }

bool CMailSender::PopBeforeSmtpLogin(const std::string& server, const std::string& login, const std::string& password,
                                     const std::string& port)
{
  CkMailMan mailMan;
  mailMan.put_MailHost(server);
  mailMan.put_MailPort(std::atoi(port.c_str()));
  mailMan.put_PopUsername(login);
  mailMan.put_PopPassword(password);
  const bool loggedIn = mailMan.VerifyPopLogin();
  mailMan.Pop3EndSession();
  return loggedIn;
}
