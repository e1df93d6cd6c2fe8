#pragma once

#include <set>
#include <string>
#include <vector>

#include "mail/CMailSocket.h"

class CMailFailure;
class CMailLog;

// How to reach and greet one SMTP server.
struct CSmtpOptions
{
  std::string m_Host;
  int m_Port = 25;
  // The name given in EHLO; empty gives this computer's fully qualified name, or
  // the address literal of this end of the connection when it has none.
  std::string m_HeloName;
  // A login is made when the user name is not empty and the server offers AUTH.
  std::string m_Username;
  std::string m_Password;
  // The user asked for the login: a server that offers none gets nothing.
  bool m_bLoginRequired = false;
  bool m_bImplicitTls = false;
  // STARTTLS demanded, with the certificate verified.
  bool m_bStartTls = false;
  // STARTTLS when offered, any certificate taken (delivery to a mail exchanger);
  // when the server refuses it or the handshake fails, the session goes on in the
  // clear.
  bool m_bOpportunisticTls = false;
  int m_TimeoutSeconds = 30;
  // The wait for the answer to the end of a message, which servers may take long
  // over (ten minutes, RFC 5321 4.5.3.2.6).
  int m_DataEndTimeoutMs = 10 * 60 * 1000;
};

// One SMTP session (RFC 5321, STARTTLS RFC 3207, AUTH PLAIN and LOGIN RFC 4954).
// Every failure throws CMailFailure with its kind and cause, the server's own reply
// where there is one; the password is sent only inside verified TLS or to this
// computer.
class CSmtpClient
{
public:
  explicit CSmtpClient(CMailLog& log) : m_Log(log) {}

  void Open(const CSmtpOptions& options);
  bool IsOpen() const { return m_Socket.IsOpen(); }
  // One message on the open session: all recipients or none. With bLastOnSession
  // the session ends after it, as Quit would end it.
  void Send(const std::string& from, const std::vector<std::string>& recipients, const std::string& mime,
            bool bLastOnSession = false);
  // Says QUIT and closes; never fails.
  void Quit();
  // The largest message the server of the last session takes, as its SIZE
  // extension says; 0 when it names no limit.
  unsigned long long SizeLimit() const { return m_SizeLimit; }

private:
  struct CReply
  {
    int m_Code = 0;
    std::vector<std::string> m_Lines;
    // The lines without their codes, joined with blanks.
    std::string Body() const;
    // "550 5.1.1 unknown": the code and the body.
    std::string Text() const;
  };

  CReply Command(const std::string& line);
  // One deadline and one size limit hold for the whole reply.
  CReply ReadReply(int timeoutMs);
  void Expect(const CReply& reply, int code, const std::string& what);
  // MAIL FROM with its parameters, the recipients and DATA, up to the server's
  // go-ahead for the message; throws at a refusal of any of them.
  void StartTransaction(const std::string& from, const std::string& parameters,
                        const std::vector<std::string>& recipients);
  // The failure of a step the server refused, its reply kept.
  static CMailFailure Refusal(const CReply& reply, const std::string& what,
                              EMailErrorKind kind = EMailErrorKind::ServerRejected);
  [[noreturn]] void Refused(const CReply& reply, const std::string& what,
                            EMailErrorKind kind = EMailErrorKind::ServerRejected);
  // Connects (in TLS from the first byte when asked), reads the greeting and says EHLO.
  void Greet(const CSmtpOptions& options);
  void StartTls(const CSmtpOptions& options);
  void Hello(const CSmtpOptions& options);
  void Login(const CSmtpOptions& options);
  bool Offers(const std::string& extension) const;

  CMailLog& m_Log;
  CMailSocket m_Socket;
  std::string m_Host;
  std::set<std::string> m_Extensions;
  std::vector<std::string> m_AuthMechanisms;
  // The largest message the server takes, as its SIZE extension says; 0 when it
  // names no limit.
  unsigned long long m_SizeLimit = 0;
  int m_TimeoutMs = 30000;
  int m_DataEndTimeoutMs = 10 * 60 * 1000;
};
