#include "mail/CPop3Client.h"

#include "mail/CMailError.h"
#include "mail/CMailLog.h"

namespace {

const std::size_t MAX_CAPABILITY_LINES = 1000;

bool IsOk(const std::string& reply) { return reply.rfind("+OK", 0) == 0; }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}

void CPop3Client::Login(const CPop3Options& options)
{
  Quit();
  m_Host = options.m_Host;
  // A name or password with a line break would end the command early.
  if (HasLineBreak(options.m_Username) || HasLineBreak(options.m_Password))
    throw CMailError("The POP3 login name or password holds a line break");
  m_Log.Info("Connecting to " + m_Host + " port " + std::to_string(options.m_Port));
  m_Socket.Connect(options.m_Host, options.m_Port, options.m_TimeoutSeconds);
  ExpectOk(m_Socket.ReadLine(), m_Host + " did not accept the connection");
  if (OffersStls()) {
    ExpectOk(Command("STLS"), m_Host + " refused STLS");
    m_Socket.StartTls(true);
  }
  if (!m_Socket.IsTlsVerified() && !m_Socket.IsPeerLocal())
    throw CMailError("The password was not sent: " + m_Host + " offers no TLS (STLS) to protect it");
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
    const std::string line = m_Socket.ReadLine();
    if (line == ".")
      return stls;
    if (count > MAX_CAPABILITY_LINES)
      throw CMailError(m_Host + " sent a capability list without end");
    stls = stls || line == "STLS" || line.rfind("STLS ", 0) == 0;
  }
}

void CPop3Client::Quit()
{
  m_Socket.CloseAfter([this] { Command("QUIT"); });
}

std::string CPop3Client::Command(const std::string& line)
{
  m_Socket.Write(line + "\r\n");
  return m_Socket.ReadLine();
}

void CPop3Client::ExpectOk(const std::string& reply, const std::string& what)
{
  if (!IsOk(reply))
    throw CMailError(what + ": " + reply.substr(0, 500));
}
