#include "mail/CPop3Client.h"

#include "mail/CMailFailure.h"
#include "mail/CMailLog.h"

namespace {

const std::size_t MAX_CAPABILITY_LINES = 1000;
// A reply line longer than this is not a mail server talking.
const std::size_t MAX_LINE = 64 * 1024;

bool IsOk(const std::string& reply) { return reply.rfind("+OK", 0) == 0; }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}

void CPop3Client::Login(const CPop3Options& options)
{
  Quit();
  m_Host = options.m_Host;
  m_TimeoutMs = options.m_TimeoutSeconds * 1000;
  // A name or password with a line break would end the command early.
  if (HasLineBreak(options.m_Username) || HasLineBreak(options.m_Password))
    throw CMailFailure(EMailErrorKind::Local, "The POP3 login name or password holds a line break");
  m_Log.Info("Connecting to " + m_Host + " port " + std::to_string(options.m_Port));
  m_Socket.Connect(options.m_Host, options.m_Port, CDeadline(std::chrono::milliseconds(m_TimeoutMs)));
  ExpectOk(ReadLine(), m_Host + " did not accept the connection");
  if (OffersStls()) {
    ExpectOk(Command("STLS"), m_Host + " refused STLS");
    m_Socket.StartTls(true, CDeadline(std::chrono::milliseconds(m_TimeoutMs)));
  }
  if (!m_Socket.IsTlsVerified() && !m_Socket.IsPeerLocal())
    throw CMailFailure(EMailErrorKind::Tls, "The password was not sent: " + m_Host + " offers no TLS (STLS) to protect it");
  const std::string failed = "POP3 login to " + m_Host + " failed";
  ExpectOk(Command("USER " + options.m_Username), failed);
  ExpectOk(Command("PASS " + options.m_Password), failed);
  m_Log.Info("Logged in as " + options.m_Username);
}

bool CPop3Client::OffersStls()
{
  // A server without CAPA answers -ERR and offers nothing.
  if (!IsOk(Command("CAPA")))
    return false;
  bool stls = false;
  for (std::size_t count = 0;; ++count) {
    const std::string line = ReadLine();
    if (line == ".")
      return stls;
    if (count > MAX_CAPABILITY_LINES)
      throw CMailFailure(EMailErrorKind::Protocol, m_Host + " sent a capability list without end");
    stls = stls || line == "STLS" || line.rfind("STLS ", 0) == 0;
  }
}

void CPop3Client::Quit()
{
  m_Socket.CloseAfter([this] { Command("QUIT"); });
}

std::string CPop3Client::Command(const std::string& line)
{
  m_Socket.Write(line + "\r\n", m_TimeoutMs);
  return ReadLine();
}

std::string CPop3Client::ReadLine() { return m_Socket.ReadLine(CDeadline(std::chrono::milliseconds(m_TimeoutMs)), MAX_LINE); }

void CPop3Client::ExpectOk(const std::string& reply, const std::string& what)
{
  if (!IsOk(reply))
    throw CMailFailure(EMailErrorKind::ServerRejected, what + ": " + reply.substr(0, 500), 0, reply.substr(0, 500));
}
