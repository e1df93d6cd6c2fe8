#include "delivery/CMailSender.h"

#include <algorithm>
#include <cstdlib>

#include "mail/CkEmail.h"
#include "mail/MxLookup.h"
#include "platform/TextTools.h"

namespace {

const int SMTP_PORT = 25;
const int POP3S_PORT = 995;

struct CDomainRecipients
{
  std::string m_Domain;
  std::vector<std::string> m_Addresses;
};

// The recipients grouped by their domain, in the order the domains first appear.
std::vector<CDomainRecipients> GroupByDomain(const std::vector<std::string>& recipients)
{
  std::vector<CDomainRecipients> groups;
  for (const std::string& recipient : recipients) {
    const std::string domain = DomainOfAddress(recipient);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const CDomainRecipients& g) { return EqualsIgnoringCase(g.m_Domain, domain); });
    if (group == groups.end())
      group = groups.insert(groups.end(), {domain, {}});
    group->m_Addresses.push_back(recipient);
  }
  return groups;
}

std::string JoinAddresses(const std::vector<std::string>& addresses)
{
  std::string text;
  for (const std::string& address : addresses)
    text += (text.empty() ? "" : ", ") + address;
  return text;
}

}  // namespace

CMailSender::~CMailSender() { Disconnect(); }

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
  m_AuthenticationType = settings.m_AuthenticationType;
  m_PopServer = settings.m_PopServer;
  m_PopPort = settings.m_PopPort;
}

bool CMailSender::Connect()
{
  // The POP3 login takes the login name and password as they were typed.
  if (m_AuthenticationType == AUTH_POP && !m_bPopLoginDone) {
    m_bPopLoginDone = true;
    CMailError failure;
    if (!PopBeforeSmtpLogin(m_PopServer, m_Username, m_Password, m_PopPort, m_Timeout, &failure))
      m_PopLoginFailure = failure.m_Text.empty() ? "no reason given" : failure.m_Text;
  }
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
  // The name and password go along whatever the authentication type, but only a
  // login the user chose is one the server must offer.
  m_MailMan.put_SmtpLoginRequired(m_AuthenticationType == AUTH_SMTP);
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

CSendOutcome CMailSender::DeliverDirect(const CkEmail& email)
{
  // Each domain has exchangers of its own, and each gets the message for its own
  // recipients; the record is sent only when all of them took it.
  const std::vector<CDomainRecipients> groups = GroupByDomain(email.GetRecipients());
  if (groups.empty()) {
    m_LastError = {EMailErrorKind::Local, 0, "", "The message has no recipient"};
    return CSendOutcome::Failed(m_LastError);
  }
  const std::string from = email.GetFromAddress();
  const std::string mime = email.GetMime();
  std::string notDelivered;
  for (const CDomainRecipients& group : groups) {
    const bool sent = m_MailMan.OpenExchangerConnection(group.m_Domain, SMTP_PORT) &&
                      m_MailMan.SendMime(from, group.m_Addresses, mime, true);
    CMailError error = m_MailMan.LastError();
    m_MailMan.CloseSmtpConnection();
    // One domain's exchanger closing its channel says nothing of the others: the run
    // goes on.
    if (error.m_Kind == EMailErrorKind::ServerClosing)
      error.m_Kind = EMailErrorKind::ServerRejected;
    if (sent)
      continue;
    if (!m_LastError.Failed())
      m_LastError = error;
    notDelivered += (notDelivered.empty() ? "" : "; ") + JoinAddresses(group.m_Addresses) + " (" + error.m_Text + ")";
  }
  if (!m_LastError.Failed())
    return CSendOutcome::Sent();
  // The error keeps the kind and reply of the first domain that failed; with a
  // single domain its cause says it all.
  if (groups.size() > 1)
    m_LastError.m_Text = "Not delivered to " + notDelivered;
  AddPopLoginFailure();
  return CSendOutcome::Failed(m_LastError);
}

CSendOutcome CMailSender::DeliverEmail(const CkEmail& email)
{
  // A limit of 0 (an imported profile) would otherwise keep one connection for the
  // whole run; it closes after every message instead.
  return Deliver(email, m_SentOnConnection + 1 >= std::max(1, m_Connections));
}

CSendOutcome CMailSender::DeliverEmailAndDisconnect(const CkEmail& email)
{
  CSendOutcome outcome = Deliver(email, true);
  Disconnect();
  return outcome;
}

CSendOutcome CMailSender::Deliver(const CkEmail& email, bool bLastOnConnection)
{
  m_LastError = CMailError();
  if (m_MailServerType == MST_DIRECT_SEND)
    return DeliverDirect(email);
  if (!m_bConnected && !Connect()) {
    // One failed attempt is enough: a second one would only wait out the same
    // time-out again.
    return CSendOutcome::Failed(m_LastError);
  }
  if (!m_MailMan.SendEmail(email, bLastOnConnection)) {
    TakeClientError();
    Disconnect();
    return CSendOutcome::Failed(m_LastError);
  }
  ++m_SentOnConnection;
  if (bLastOnConnection)
    Disconnect();
  return CSendOutcome::Sent();
}

void CMailSender::TakeClientError()
{
  m_LastError = m_MailMan.LastError();
  AddPopLoginFailure();
}

void CMailSender::AddPopLoginFailure()
{
  if (!m_PopLoginFailure.empty())
    m_LastError.m_Text += "; the POP login before it failed: " + m_PopLoginFailure;
}

unsigned long long CMailSender::GetMessageSizeLimit() const
{
  return m_MailServerType == MST_DIRECT_SEND ? 0 : m_MailMan.get_SmtpSizeLimit();
}

bool CMailSender::PopBeforeSmtpLogin(const std::string& server, const std::string& login, const std::string& password,
                                     const std::string& port, int timeoutSeconds, CMailError* failure)
{
  CkMailMan mailMan;
  mailMan.put_ConnectTimeout(timeoutSeconds);
  mailMan.put_MailHost(server);
  const int popPort = std::atoi(port.c_str());
  mailMan.put_MailPort(popPort);
  // The port of POP3 over TLS speaks TLS from the first byte.
  mailMan.put_PopSsl(popPort == POP3S_PORT);
  mailMan.put_PopUsername(login);
  mailMan.put_PopPassword(password);
  const bool loggedIn = mailMan.VerifyPopLogin();
  if (!loggedIn && failure != nullptr)
    *failure = mailMan.LastError();
  mailMan.Pop3EndSession();
  return loggedIn;
}
