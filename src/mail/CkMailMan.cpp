/*
 * Each public call runs the same way: Begin sets the password forms to hide and starts the log,
 * the work runs inside Attempt, and a thrown failure reaches Fail, which records it as m_LastError
 * with secrets masked and text made printable. Both protocol clients write to the one log owned
 * here, so m_pLog must be built before them, which the member order in the header ensures.
 * Settings wait in fields until OpenIfNeeded copies them into CSmtpOptions;
 * OpenExchangerConnection overwrites those fields for direct delivery.
 */
#include "mail/CkMailMan.h"

#include <algorithm>
#include <climits>

#include "mail/Base64.h"
#include "mail/CMailFailure.h"
#include "mail/CMailLog.h"
#include "mail/CPop3Client.h"
#include "mail/CSmtpClient.h"
#include "mail/CkString.h"
#include "mail/HostAddresses.h"
#include "mail/LoopbackAddress.h"
#include "mail/MxLookup.h"
#include "mail/PrintableText.h"
#include "mail/SecretMask.h"
#include "mail/TlsTrust.h"

namespace {

const int DEFAULT_TIMEOUT_SECONDS = 30;

// The password as it is typed and as it crosses the wire in AUTH LOGIN and PLAIN.
std::vector<std::string> SecretForms(const std::string& username, const std::string& password)
{
  if (password.empty())
    return {};
  // For user "a" and password "b" the masked forms are "b", Base64("b") and Base64("\0a\0b"). An
  // empty password yields no forms, so masking never searches for an empty text.
  return {password, Base64Encode(password), Base64Encode(std::string(1, '\0') + username + '\0' + password)};
}

}

// The clients keep a reference to the log, so m_pLog is initialised first; that works because it
// is declared before m_pSmtp and m_pPop3.
CkMailMan::CkMailMan()
    : m_pLog(std::make_unique<CMailLog>()),
      m_pSmtp(std::make_unique<CSmtpClient>(*m_pLog)),
      m_pPop3(std::make_unique<CPop3Client>(*m_pLog))
{
}

CkMailMan::~CkMailMan()
{
  m_pSmtp->Quit();
  m_pPop3->Quit();
}

// Worked values: 0 or -5 give 30; 5000000 is capped at INT_MAX / 1000 = 2147483 seconds.
int CkMailMan::TimeoutSeconds() const
{
  // The clients count in milliseconds; a hand-edited profile's huge value must not
  // overflow them.
  return m_ConnectTimeout > 0 ? std::min(m_ConnectTimeout, INT_MAX / 1000) : DEFAULT_TIMEOUT_SECONDS;
}

void CkMailMan::Begin(const std::string& call, const std::string& password)
{
  // Only VerifyPopLogin pairs the password with the POP username; every other call uses the SMTP
  // username. Calls that pass an empty password mask nothing.
  m_pLog->SetSecrets(SecretForms(call == "VerifyPopLogin" ? m_PopUsername : m_SmtpUsername, password));
  m_pLog->Begin(call);
  // Clearing here lets LastError report kind None after a success, since only Fail sets it again.
  m_LastError = CMailError();
}

void CkMailMan::Fail(const CMailError& error)
{
  // Every failure of the layer passes here on its way to the status line and the
  // files: the one place where a server's words are made safe to show.
  m_LastError = error;
  m_LastError.m_Text = PrintableText(MaskSecrets(error.m_Text, m_pLog->Secrets()));
  m_LastError.m_ReplyText = PrintableText(MaskSecrets(error.m_ReplyText, m_pLog->Secrets()));
  m_pLog->Error(m_LastError.m_Text);
}

bool CkMailMan::Attempt(const std::function<void()>& step, const std::function<void()>& cleanUp)
{
  // Nothing thrown below this layer goes further: it becomes the call's error.
  try {
    step();
    return true;
  } catch (const CMailFailure& failure) {
    Fail(failure.Error());
  } catch (const std::exception& e) {
    // A plain std::exception has no server reply, so it becomes kind Local with code 0.
    Fail({EMailErrorKind::Local, 0, "", e.what()});
  }
  // cleanUp runs only on failure, after the error has been recorded.
  cleanUp();
  return false;
}

bool CkMailMan::OpenSmtpConnection()
{
  Begin("OpenSmtpConnection", m_SmtpPassword);
  return OpenIfNeeded();
}

bool CkMailMan::OpenIfNeeded()
{
  // An open session is reused as it stands, even if the settings were changed after it was opened.
  if (m_pSmtp->IsOpen())
    return true;
  CSmtpOptions options;
  options.m_Host = m_SmtpHost;
  options.m_Port = m_SmtpPort;
  options.m_HeloName = m_HeloHostname;
  options.m_Username = m_SmtpUsername;
  options.m_Password = m_SmtpPassword;
  // Login is demanded only when a username is set as well.
  options.m_bLoginRequired = m_bSmtpLoginRequired && !m_SmtpUsername.empty();
  options.m_bImplicitTls = m_bSmtpSsl;
  options.m_bStartTls = m_bStartTls;
  options.m_bOpportunisticTls = m_bOpportunisticTls;
  options.m_TimeoutSeconds = TimeoutSeconds();
  options.m_DataEndTimeoutMs = m_DataEndTimeoutMs;
  return Attempt([&] { m_pSmtp->Open(options); }, [this] { m_pSmtp->Quit(); });
}

bool CkMailMan::LookUpExchangers(const std::string& domain, const std::string& noDomainText,
                                 std::vector<std::string>& exchangers)
{
  if (domain.empty()) {
    Fail({EMailErrorKind::Local, 0, "", noDomainText});
    return false;
  }
  std::string error;
  if (!LookupMailExchangers(domain, exchangers, error)) {
    Fail({EMailErrorKind::Dns, 0, "", error});
    return false;
  }
  return true;
}

bool CkMailMan::OpenExchangerConnection(const std::string& domain, int port)
{
  Begin("OpenExchangerConnection", "");
  // The earlier session is dropped before the lookup, so it is gone even when the lookup fails.
  m_pSmtp->Quit();
  std::vector<std::string> exchangers;
  if (!LookUpExchangers(domain, "No recipient domain to deliver to", exchangers))
    return false;
  // The password is for the user's own server; an exchanger gets no login.
  m_SmtpPort = port;
  m_SmtpUsername.clear();
  m_SmtpPassword.clear();
  m_bSmtpLoginRequired = false;
  m_bSmtpSsl = false;
  m_bStartTls = false;
  m_bOpportunisticTls = true;
  for (const std::string& exchanger : exchangers) {
    m_SmtpHost = exchanger;
    if (OpenIfNeeded()) {
      // Each failed try went through Fail and set m_LastError; it is cleared so a later success
      // reports None.
      m_LastError = CMailError();
      return true;
    }
  }
  // With 3 failing exchangers of example.org the text reads "None of the 3 mail exchangers of
  // example.org could be used; the last one: …". With one exchanger its own error already says
  // everything.
  if (exchangers.size() > 1)
    m_LastError.m_Text = "None of the " + std::to_string(exchangers.size()) + " mail exchangers of " + domain +
                         " could be used; the last one: " + m_LastError.m_Text;
  return false;
}

bool CkMailMan::SendMime(const std::string& from, const std::vector<std::string>& recipients, const std::string& mime,
                         bool bCloseAfter)
{
  // SendMime logs under the name "SendEmail", so both send paths get the same log label and
  // masking.
  Begin("SendEmail", m_SmtpPassword);
  if (!OpenIfNeeded())
    return false;
  // A session that failed half-way is not used again.
  const bool sent = Attempt([&] { m_pSmtp->Send(from, recipients, mime, bCloseAfter); }, [this] { m_pSmtp->Quit(); });
  // After a failure Attempt has already quit; this Quit also ends the session after a success.
  if (bCloseAfter)
    m_pSmtp->Quit();
  return sent;
}

bool CkMailMan::CloseSmtpConnection()
{
  Begin("CloseSmtpConnection", "");
  m_pSmtp->Quit();
  return true;
}

bool CkMailMan::IsSmtpConnected() const { return m_pSmtp->IsOpen(); }

unsigned long long CkMailMan::get_SmtpSizeLimit() const { return m_pSmtp->SizeLimit(); }

bool CkMailMan::MxLookup(const std::string& address, CkString& host)
{
  Begin("MxLookup", "");
  const std::string domain = DomainOfAddress(address);
  std::vector<std::string> exchangers;
  if (!LookUpExchangers(domain, "The address \"" + address + "\" has no domain to look up", exchangers))
    return false;
  // front() is the first exchanger in try order, the one OpenExchangerConnection would try first.
  m_pLog->Info("Mail exchanger of " + domain + ": " + exchangers.front());
  host.setString(exchangers.front());
  return true;
}

bool CkMailMan::VerifyPopLogin()
{
  Begin("VerifyPopLogin", m_PopPassword);
  CPop3Options options;
  options.m_Host = m_PopHost;
  options.m_Port = m_PopPort;
  options.m_Username = m_PopUsername;
  options.m_Password = m_PopPassword;
  options.m_bImplicitTls = m_bPopSsl;
  options.m_TimeoutSeconds = TimeoutSeconds();
  return Attempt([&] { m_pPop3->Login(options); }, [this] { m_pPop3->Quit(); });
}

bool CkMailMan::Pop3EndSession()
{
  Begin("Pop3EndSession", "");
  m_pPop3->Quit();
  return true;
}

// This is the log of the last call, kept apart from the structured LastError.
const std::string& CkMailMan::lastErrorText() const { return m_pLog->Text(); }

// The "::" prefix is needed because the free function has the member's name; without it the call
// would resolve to this member and recurse.
void CkMailMan::SetExtraCaFile(const std::string& path) { ::SetExtraCaFile(path); }

void CkMailMan::SetNameServer(const std::string& address, int port) { SetMxNameServer(address, port); }

void CkMailMan::SetLoopbackCountsAsLocal(bool counts) { ::SetLoopbackCountsAsLocal(counts); }

void CkMailMan::SetTestHost(const std::string& host, const std::vector<std::pair<std::string, int>>& addresses)
{
  ::SetTestHost(host, addresses);
}

void CkMailMan::ClearTestHosts() { ::ClearTestHosts(); }
