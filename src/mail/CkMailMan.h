#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mail/CMailError.h"

class CkEmail;
class CkString;
class CMailLog;
class CSmtpClient;
class CPop3Client;

// The SMTP and POP3 client of a send run. Calls return true on success; after a
// failure LastError holds the cause as a value: its kind (a refused connection, a
// time-out, a TLS or certificate failure, a DNS failure, the server's refusal with
// its reply, its refusal of the login, ...) and the text for the user.
// lastErrorText is the log of the last call, for tracing a server's conversation.
// No text it writes ever holds a password.
//
// Certificates of the server are checked against the system's CAs and its host
// name, and a password crosses the network only inside verified TLS or to this
// computer.
class CkMailMan
{
public:
  CkMailMan();
  ~CkMailMan();
  CkMailMan(const CkMailMan&) = delete;
  CkMailMan& operator=(const CkMailMan&) = delete;

  // The name given in EHLO; empty gives this computer's fully qualified name, or
  // the address literal of this end of the connection when it has none.
  void put_HeloHostname(const std::string& name) { m_HeloHostname = name; }
  void put_SmtpHost(const std::string& host) { m_SmtpHost = host; }
  const std::string& get_SmtpHost() const { return m_SmtpHost; }
  void put_SmtpPort(int port) { m_SmtpPort = port; }
  void put_SmtpUsername(const std::string& name) { m_SmtpUsername = name; }
  void put_SmtpPassword(const std::string& password) { m_SmtpPassword = password; }
  // The login is the user's wish, not a courtesy: when the server offers none, the
  // connection fails (LoginUnavailable) and nothing is sent.
  void put_SmtpLoginRequired(bool required) { m_bSmtpLoginRequired = required; }
  // TLS from the first byte, whatever the port.
  void put_SmtpSsl(bool ssl) { m_bSmtpSsl = ssl; }
  // STARTTLS demanded: without it nothing is sent.
  void put_StartTLS(bool startTls) { m_bStartTls = startTls; }
  // STARTTLS when the server offers it, without demanding a valid certificate, as
  // mail servers deliver to each other; in the clear when the server refuses it or
  // the handshake fails. For mail exchangers, which get no password.
  void put_OpportunisticTls(bool opportunistic) { m_bOpportunisticTls = opportunistic; }
  // Seconds to wait for the connection and for each answer; 0 or less gives 30.
  void put_ConnectTimeout(int seconds) { m_ConnectTimeout = seconds; }
  // How long the server may take to answer the end of a message; 10 minutes unless
  // a test shortens it.
  void put_DataEndTimeoutMs(int ms) { m_DataEndTimeoutMs = ms; }

  void put_MailHost(const std::string& host) { m_PopHost = host; }
  void put_MailPort(int port) { m_PopPort = port; }
  // POP3 in TLS from the first byte (port 995), the certificate verified.
  void put_PopSsl(bool ssl) { m_bPopSsl = ssl; }
  void put_PopUsername(const std::string& name) { m_PopUsername = name; }
  void put_PopPassword(const std::string& password) { m_PopPassword = password; }

  bool OpenSmtpConnection();
  // Direct delivery to the domain: sets the client up for its mail exchangers
  // (the port given, no login, no implicit TLS, STARTTLS whenever offered) and
  // opens a connection to the first of them that takes one, in the order of their
  // MX preference (random among equals).
  bool OpenExchangerConnection(const std::string& domain, int port);
  // Sends the message; opens a connection itself when none is open. With
  // bCloseAfter the connection is closed after the message, as CloseSmtpConnection
  // would close it, in fewer round trips.
  bool SendEmail(const CkEmail& email, bool bCloseAfter = false);
  // The same for a message given as envelope sender, every recipient address and
  // the complete MIME text.
  bool SendMime(const std::string& from, const std::vector<std::string>& recipients, const std::string& mime,
                bool bCloseAfter = false);
  bool CloseSmtpConnection();
  bool IsSmtpConnected() const;
  // The largest message the server of the last SMTP session takes (its SIZE
  // extension); 0 when it names none.
  unsigned long long get_SmtpSizeLimit() const;

  // The mail exchanger of the address's domain to try first (one with the best
  // preference; the domain itself when it has no MX record).
  bool MxLookup(const std::string& address, CkString& host);

  // A POP3 login; the session stays open until Pop3EndSession.
  bool VerifyPopLogin();
  bool Pop3EndSession();

  // The failure of the last call; kind None after a success.
  const CMailError& LastError() const { return m_LastError; }
  const std::string& lastErrorText() const;

  // Seams for tests: an extra trusted CA file, the name server for MX lookups,
  // whether a loopback peer counts as this computer, and host names that stand
  // for numeric addresses with ports of their own (an empty list removes one,
  // ClearTestHosts all).
  static void SetExtraCaFile(const std::string& path);
  static void SetNameServer(const std::string& address, int port);
  static void SetLoopbackCountsAsLocal(bool counts);
  static void SetTestHost(const std::string& host, const std::vector<std::pair<std::string, int>>& addresses);
  static void ClearTestHosts();

private:
  bool Attempt(const std::function<void()>& step, const std::function<void()>& cleanUp);
  bool OpenIfNeeded();
  int TimeoutSeconds() const;
  void Begin(const std::string& call, const std::string& password);
  void Fail(const CMailError& error);
  // The domain's exchangers in the order to try them; false with the failure kept
  // (noDomainText when the domain is empty).
  bool LookUpExchangers(const std::string& domain, const std::string& noDomainText,
                        std::vector<std::string>& exchangers);

  std::string m_HeloHostname;
  std::string m_SmtpHost;
  int m_SmtpPort = 25;
  std::string m_SmtpUsername;
  std::string m_SmtpPassword;
  bool m_bSmtpLoginRequired = false;
  bool m_bSmtpSsl = false;
  bool m_bStartTls = false;
  bool m_bOpportunisticTls = false;
  int m_ConnectTimeout = 30;
  int m_DataEndTimeoutMs = 10 * 60 * 1000;
  std::string m_PopHost;
  int m_PopPort = 110;
  bool m_bPopSsl = false;
  std::string m_PopUsername;
  std::string m_PopPassword;

  CMailError m_LastError;
  std::unique_ptr<CMailLog> m_pLog;
  std::unique_ptr<CSmtpClient> m_pSmtp;
  std::unique_ptr<CPop3Client> m_pPop3;
};
