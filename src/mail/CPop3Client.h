#pragma once

#include <string>

#include "mail/CMailSocket.h"

class CMailLog;

struct CPop3Options
{
  std::string m_Host;
  int m_Port = 110;
  std::string m_Username;
  std::string m_Password;
  // TLS from the first byte (port 995) instead of STLS.
  bool m_bImplicitTls = false;
  int m_TimeoutSeconds = 30;
};

// A POP3 login (RFC 1939, STLS RFC 2595, implicit TLS RFC 8314) as some servers
// demand before they take mail over SMTP. STLS is used whenever the server offers
// it; the password is sent only inside verified TLS or to this computer. Failures
// throw CMailFailure.
class CPop3Client
{
public:
  explicit CPop3Client(CMailLog& log) : m_Log(log) {}

  void Login(const CPop3Options& options);
  bool IsOpen() const { return m_Socket.IsOpen(); }
  // Says QUIT and closes; never fails.
  void Quit();

private:
  std::string Command(const std::string& line);
  void ExpectOk(const std::string& reply, const std::string& what);
  bool OffersStls();

  // A one-line reply, with its own deadline.
  std::string ReadReplyLine();

  CMailLog& m_Log;
  CMailSocket m_Socket;
  std::string m_Host;
  int m_TimeoutMs = 30000;
};
