#pragma once

#include <string>

#include "delivery/IMailSender.h"
#include "project/SendResult.h"
#include "mail/CkMailMan.h"
#include "settings/CMailServerConfiguration.h"

class CkEmail;

// Delivers one composed e-mail at a time, through the user's outgoing server or
// straight to the mail exchangers of the recipients' domains (Direct Send), and
// turns the outcome into a send result and a status text.
class CMailSender final : public IMailSender
{
public:
  CMailSender() = default;
  ~CMailSender() override;
  CMailSender(const CMailSender&) = delete;
  CMailSender& operator=(const CMailSender&) = delete;

  // Takes the mail-server settings of the same names.
  void Configure(const CMailServerConfiguration& settings);

  // Prepares the client and, for the user's server, opens the connection. The
  // first one of a sender that the settings make log in to POP3 before SMTP does
  // that login first; its outcome is not judged, as the server's answer to the
  // message says whether it was enough, but a failure is kept and named in the
  // status text of every message that then fails.
  [[nodiscard]] bool Connect() override;
  // Closes the connection to the user's server.
  bool Disconnect() override;
  // Sends one message; a failure's text names the failed POP login too.
  [[nodiscard]] CSendOutcome DeliverEmail(const CkEmail& email) override;
  [[nodiscard]] CSendOutcome DeliverEmailAndDisconnect(const CkEmail& email) override;
  CMailError GetLastError() const override { return m_LastError; }
  unsigned long long GetMessageSizeLimit() const override;
  std::string GetPopLoginFailure() const override { return m_PopLoginFailure; }

  // A POP3 login as some servers demand before they take mail, each step within
  // timeoutSeconds (0 or less: the client's default); keeps no state. A failure's
  // cause goes to failure when one is given.
  static bool PopBeforeSmtpLogin(const std::string& server, const std::string& login, const std::string& password,
                                 const std::string& port, int timeoutSeconds, CMailError* failure = nullptr);

  CkMailMan m_MailMan;
  std::string m_SmtpServer;
  std::string m_SmtpPort;
  std::string m_Username;
  std::string m_Password;
  int m_Timeout = 30;
  int m_MailServerType = MST_ISP_SERVER;
  bool m_SSL = false;
  bool m_bConnected = false;
  int m_SentOnConnection = 0;
  int m_Connections = 5;
  std::string m_HeloHostname;
  bool m_StartTLS = false;
  int m_AuthenticationType = AUTH_NONE;
  std::string m_PopServer;
  std::string m_PopPort;
  bool m_bPopLoginDone = false;

private:
  CSendOutcome DeliverDirect(const CkEmail& email);
  CSendOutcome Deliver(const CkEmail& email, bool bLastOnConnection);
  // Takes the mail client's failure as the outcome of the step.
  void TakeClientError();
  // The failure's text names the POP login's failure too, when that failed.
  void AddPopLoginFailure();

  CMailError m_LastError;
  std::string m_PopLoginFailure;
};
