/*
 * Logs in to a POP3 server over a CMailSocket and leaves the session open. Login connects, reads
 * the greeting, asks CAPA whether STLS is offered, upgrades to TLS when it is, then sends USER and
 * PASS. Every command goes through Command, which writes one CR LF line and reads one reply line
 * with a fresh deadline and byte budget. ExpectOk turns any reply not starting with +OK into a
 * ServerRejected CMailFailure. Login calls Quit first, so an earlier session on the same client is
 * ended before the new connection.
 */
#include "mail/CPop3Client.h"

#include "mail/CMailFailure.h"
#include "mail/CMailLog.h"
#include "platform/TextTools.h"

namespace {

// Only a reply that begins exactly with "+OK" counts; rfind at position 0 tests the prefix alone,
// so "-ERR" and " +OK" both fail.
bool IsOk(const std::string& reply) { return reply.rfind("+OK", 0) == 0; }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}

void CPop3Client::Login(const CPop3Options& options)
{
  Quit();
  m_Host = options.m_Host;
  // Each later step makes its own deadline of this length, so 30 seconds gives every step 30000 ms
  // rather than the whole login.
  m_TimeoutMs = options.m_TimeoutSeconds * 1000;
  // A name or password with a line break would end the command early.
  if (HasLineBreak(options.m_Username) || HasLineBreak(options.m_Password))
    throw CMailFailure(EMailErrorKind::Local, "The POP3 login name or password holds a line break");
  m_Log.Info("Connecting to " + m_Host + " port " + std::to_string(options.m_Port) +
             (options.m_bImplicitTls ? " with TLS" : ""));
  m_Socket.Connect(options.m_Host, options.m_Port, CDeadline::AfterMs(m_TimeoutMs));
  if (options.m_bImplicitTls)
    m_Socket.StartTls(true, CDeadline::AfterMs(m_TimeoutMs));
  ExpectOk(ReadReplyLine(), m_Host + " did not accept the connection");
  // With implicit TLS the channel is already encrypted and CAPA is never sent; otherwise STLS is
  // taken whenever the server lists it, though no option asks for it.
  if (!options.m_bImplicitTls && OffersStls()) {
    ExpectOk(Command("STLS"), m_Host + " refused STLS");
    m_Socket.StartTls(true, CDeadline::AfterMs(m_TimeoutMs));
  }
  // Past this point the socket has TLS with a verified certificate or a peer on this computer; any
  // other case, including a server listing no STLS, stops before USER.
  if (!m_Socket.IsTlsVerified() && !m_Socket.IsPeerLocal())
    throw CMailFailure(EMailErrorKind::Tls, "The password was not sent: " + m_Host + " offers no TLS (STLS) to protect it");
  const std::string failed = "POP3 login to " + m_Host + " failed";
  ExpectOk(Command("USER " + options.m_Username), failed);
  ExpectOk(Command("PASS " + options.m_Password), failed);
  m_Log.Info("Logged in as " + options.m_Username);
}

bool CPop3Client::OffersStls()
{
  m_Socket.Write("CAPA\r\n", m_TimeoutMs);
  // The answer and its list are one reply, with one deadline and one size limit.
  const CDeadline deadline = CDeadline::AfterMs(m_TimeoutMs);
  std::size_t left = CMailSocket::MAX_REPLY;
  // A server without CAPA answers -ERR and offers nothing.
  if (!IsOk(m_Socket.ReadLine(deadline, left)))
    return false;
  // The list ends at a lone "."; each ReadLine gets the same deadline and the shared budget in
  // left, which is all that bounds a list that never ends.
  bool stls = false;
  for (;;) {
    const std::string line = m_Socket.ReadLine(deadline, left);
    if (line == ".")
      return stls;
    // Capability names are case-blind (RFC 2449).
    const std::string_view name = std::string_view(line).substr(0, line.find(' '));
    // The name is the text before the first blank, or the whole line when there is none; once STLS
    // is seen the flag stays set for the rest of the list.
    stls = stls || EqualsIgnoringCase(name, "STLS");
  }
}

void CPop3Client::Quit()
{
  m_Socket.CloseAfter([this] { Command("QUIT"); });
}

std::string CPop3Client::Command(const std::string& line)
{
  m_Socket.Write(line + "\r\n", m_TimeoutMs);
  return ReadReplyLine();
}

std::string CPop3Client::ReadReplyLine()
{
  // Unlike the CAPA list, each one-line reply starts over with the full MAX_REPLY budget.
  std::size_t left = CMailSocket::MAX_REPLY;
  return m_Socket.ReadLine(CDeadline::AfterMs(m_TimeoutMs), left);
}

void CPop3Client::ExpectOk(const std::string& reply, const std::string& what)
{
  // The reply is cut to 500 characters both in the message and in the kept server text; POP3
  // replies carry no numeric code, hence the 0.
  if (!IsOk(reply))
    throw CMailFailure(EMailErrorKind::ServerRejected, what + ": " + reply.substr(0, 500), 0, reply.substr(0, 500));
}
