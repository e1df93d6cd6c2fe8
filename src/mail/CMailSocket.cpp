/*
 * Runs one client connection to a mail server: Connect resolves the host and tries its addresses,
 * StartTls wraps the open socket in a GnuTLS session, and Write and ReadLine move bytes through
 * the session when there is one and through the plain socket otherwise. All waits go through
 * WaitFor, which polls the socket together with the abort descriptor, so a halted send ends any
 * wait at once. Every failure after connecting goes through Fail, which closes the socket and
 * session before throwing, so after any CMailFailure the object is closed. m_Buffer holds bytes
 * read past the last line and feeds the next ReadLine.
 */
#include "mail/CMailSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gnutls/gnutls.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "mail/CMailFailure.h"
#include "mail/HostAddresses.h"
#include "mail/LoopbackAddress.h"
#include "mail/MailAbort.h"
#include "mail/TlsTrust.h"

namespace {

// Versions before TLS 1.2 are broken; a server that offers nothing newer is not
// talked to, whatever the system's own settings allow.
const char* const OLD_TLS_VERSIONS = "-VERS-SSL3.0:-VERS-TLS1.0:-VERS-TLS1.1";
const char* const HALTED = "the send was halted";

std::string ErrnoText(int error)
{
  // A refused connection gets a short fixed text; any other error takes the system's text.
  if (error == ECONNREFUSED)
    return "connection refused";
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

bool IsNumericHost(const std::string& host)
{
  // An in6_addr is large enough to hold either an IPv4 or an IPv6 result.
  in6_addr address {};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

std::string NumericLocalAddress(int fd)
{
  sockaddr_storage local {};
  socklen_t length = sizeof local;
  char numeric[NI_MAXHOST] = "";
  // An empty result means the local address could not be read; Connect stores it as it is.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
      getnameinfo(reinterpret_cast<sockaddr*>(&local), length, numeric, sizeof numeric, nullptr, 0, NI_NUMERICHOST) != 0)
    return "";
  return numeric;
}

bool Poll(int fd, short events, int timeoutMs)
{
  // No time left counts as a time-out without polling at all.
  if (timeoutMs <= 0)
    return false;
  // The abort descriptor wakes the wait too (a negative one is left alone).
  pollfd waits[2] = {{fd, events, 0}, {MailAbortFd(), POLLIN, 0}};
  const int ready = poll(waits, 2, timeoutMs);
  // Interrupted: the caller tries again and comes back with the time then left.
  return ready != 0;
}

// Connects one address within timeoutMs, its share of the deadline, which a time-out
// names; the socket, or -1 with the reason.
int ConnectOne(const CHostAddress& address, int timeoutMs, std::string& error, EMailErrorKind& kind,
               const CDeadline& deadline)
{
  const auto* target = reinterpret_cast<const sockaddr*>(&address.m_Address);
  // The socket is non-blocking, so connect returns at once with EINPROGRESS, and the wait for it
  // below can be bounded.
  const int fd = socket(target->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = ErrnoText(errno);
    kind = EMailErrorKind::ConnectFailed;
    return -1;
  }
  if (connect(fd, target, address.m_Length) != 0) {
    if (errno != EINPROGRESS) {
      error = ErrnoText(errno);
      kind = EMailErrorKind::ConnectFailed;
      close(fd);
      return -1;
    }
    pollfd waits[2] = {{fd, POLLOUT, 0}, {MailAbortFd(), POLLIN, 0}};
    int ready;
    do {
      // An abort raised before or during the wait skips or ends the poll; EINTR retries with the
      // same timeoutMs.
      ready = IsMailAborted() ? 0 : poll(waits, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (IsMailAborted()) {
      error = HALTED;
      kind = EMailErrorKind::ConnectionLost;
      close(fd);
      return -1;
    }
    if (ready == 0) {
      error = "no answer within " + deadline.SpanText() + " (time-out)";
      kind = EMailErrorKind::TimedOut;
      close(fd);
      return -1;
    }
    int result = 0;
    socklen_t length = sizeof result;
    // Writability alone does not mean the connection succeeded: SO_ERROR carries the outcome of
    // the asynchronous connect, for example a refusal.
    if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0 || result != 0) {
      error = ErrnoText(ready < 0 ? errno : result);
      kind = EMailErrorKind::ConnectFailed;
      close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace

CMailSocket::~CMailSocket() { Close(); }

void CMailSocket::Connect(const std::string& host, int port, const CDeadline& deadline)
{
  // A second Connect drops any earlier connection, its TLS session and its buffered bytes first.
  Close();
  m_Host = host;
  m_PeerAddress.clear();
  m_LocalAddress.clear();
  if (host.empty())
    throw CMailFailure(EMailErrorKind::Local, "No mail server name is set");
  const std::vector<CHostAddress> addresses = ResolveHost(host, port);

  std::string error = "no address";
  EMailErrorKind kind = EMailErrorKind::ConnectFailed;
  // The loop stops at the first address that connects; the error and kind kept are those of the
  // last address tried.
  for (std::size_t i = 0; i < addresses.size() && m_Fd < 0; ++i) {
    const int left = deadline.LeftMs();
    if (left == 0) {
      error = "no answer within " + deadline.SpanText() + " (time-out)";
      kind = EMailErrorKind::TimedOut;
      break;
    }
    // Each address gets its share of the time left; the last one gets all of it.
    const int share = std::max(1, left / static_cast<int>(addresses.size() - i));
    m_Fd = ConnectOne(addresses[i], share, error, kind, deadline);
    if (m_Fd >= 0)
      m_PeerAddress = addresses[i].m_Numeric;
  }
  if (m_Fd < 0)
    throw CMailFailure(kind, "Cannot connect to " + host + " port " + std::to_string(port) + ": " + error);
  m_LocalAddress = NumericLocalAddress(m_Fd);
  const int on = 1;
  // Commands are written as whole lines, so small writes are sent at once rather than held back; a
  // failure here is ignored.
  setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void CMailSocket::StartTls(bool verify, const CDeadline& deadline)
{
  // Bytes that came before the handshake were not protected by it; taking them as
  // replies would let someone on the way inject them.
  if (!m_Buffer.empty())
    Fail(EMailErrorKind::Protocol, m_Host + " sent data ahead of the TLS handshake");
  gnutls_session_t session = nullptr;
  if (gnutls_init(&session, GNUTLS_CLIENT | GNUTLS_NO_SIGNAL) < 0)
    Fail(EMailErrorKind::Tls, "TLS cannot be set up (out of memory)");
  // The session is stored before any step that can fail, so Fail's Close deinitialises it and
  // nothing leaks.
  m_Session = session;
  if (gnutls_set_default_priority_append(session, OLD_TLS_VERSIONS, nullptr, 0) < 0)
    Fail(EMailErrorKind::Tls, "TLS cannot be set up (the system's TLS settings cannot be read)");
  gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, GetTlsCredentials());
  // Server name indication carries only DNS names, so a numeric host is not sent as one.
  if (!IsNumericHost(m_Host))
    gnutls_server_name_set(session, GNUTLS_NAME_DNS, m_Host.data(), m_Host.size());
  if (verify)
    gnutls_session_set_verify_cert(session, m_Host.c_str(), 0);
  gnutls_transport_set_int(session, m_Fd);
  int rc;
  for (;;) {
    rc = gnutls_handshake(session);
    if (rc == GNUTLS_E_AGAIN || rc == GNUTLS_E_INTERRUPTED) {
      // The direction GnuTLS reports tells whether it waits to send or to receive; the wait uses
      // what is left of the whole deadline, not a fresh span.
      if (!WaitFor(gnutls_record_get_direction(session) != 0 ? POLLOUT : POLLIN, deadline.LeftMs()))
        Fail(EMailErrorKind::TimedOut,
             "TLS with " + m_Host + " failed: no answer within " + deadline.SpanText() + " (time-out)");
      continue;
    }
    // A non-fatal error, such as a warning alert, does not end the handshake; it is simply
    // retried.
    if (rc < 0 && gnutls_error_is_fatal(rc) == 0)
      continue;
    break;
  }
  if (rc == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
    gnutls_datum_t text {};
    gnutls_certificate_verification_status_print(gnutls_session_get_verify_cert_status(session), GNUTLS_CRT_X509,
                                                 &text, 0);
    // The status text is copied before gnutls_free releases it; trailing blanks are trimmed so the
    // message ends cleanly.
    std::string reason(reinterpret_cast<const char*>(text.data), text.size);
    gnutls_free(text.data);
    while (!reason.empty() && reason.back() == ' ')
      reason.pop_back();
    Fail(EMailErrorKind::Tls, "The certificate of " + m_Host + " is not accepted: " + reason);
  }
  if (rc < 0)
    Fail(EMailErrorKind::Tls, "TLS with " + m_Host + " failed: " + gnutls_strerror(rc));
  // Set only after a successful handshake, so IsTlsVerified stays false on any failure.
  m_bVerified = verify;
}

void CMailSocket::Close()
{
  if (m_Session != nullptr) {
    // The session is ended before the descriptor it writes to is closed.
    gnutls_bye(m_Session, GNUTLS_SHUT_WR);
    gnutls_deinit(m_Session);
    m_Session = nullptr;
  }
  if (m_Fd >= 0)
    close(m_Fd);
  m_Fd = -1;
  m_bVerified = false;
  // Close can be called again safely: the handles are reset, so repeated calls do nothing more.
  m_Buffer.clear();
}

void CMailSocket::CloseAfter(const std::function<void()>& farewell)
{
  if (m_Fd < 0)
    return;
  try {
    // A failing farewell has already closed through Fail; Close after it then finds nothing left
    // to release.
    farewell();
  } catch (const CMailFailure&) {
    // The session ends either way.
  }
  Close();
}

bool CMailSocket::IsPeerLocal() const { return LoopbackCountsAsLocal() && IsLoopbackAddress(m_PeerAddress); }

bool CMailSocket::WaitFor(short events, int timeoutMs)
{
  // The abort is checked both before and after the wait, so an abort raised while waiting wins
  // over a ready socket.
  const bool bReady = !IsMailAborted() && Poll(m_Fd, events, timeoutMs);
  if (IsMailAborted())
    Fail(EMailErrorKind::ConnectionLost, "Connection to " + m_Host + " closed: " + HALTED);
  return bReady;
}

void CMailSocket::Write(std::string_view data, int timeoutMs)
{
  if (m_Fd < 0)
    throw CMailFailure(EMailErrorKind::ConnectionLost, "Not connected to a mail server");
  const auto stalled = [&] {
    // timeoutMs is renewed for each wait, so a slow but steady upload never times out; only a
    // stretch with no progress does.
    Fail(EMailErrorKind::TimedOut,
         m_Host + " took nothing for " + CDeadline(std::chrono::milliseconds(timeoutMs)).SpanText() + " (time-out)");
  };
  while (!data.empty()) {
    ssize_t sent;
    if (m_Session != nullptr) {
      sent = gnutls_record_send(m_Session, data.data(), data.size());
      if (sent == GNUTLS_E_AGAIN || sent == GNUTLS_E_INTERRUPTED) {
        // GnuTLS keeps the record it has begun and wants the same call again.
        if (!WaitFor(gnutls_record_get_direction(m_Session) != 0 ? POLLOUT : POLLIN, timeoutMs))
          stalled();
        continue;
      }
      if (sent < 0)
        Fail(EMailErrorKind::ConnectionLost,
             "Connection to " + m_Host + " broken: " + gnutls_strerror(static_cast<int>(sent)));
    } else {
      // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a signal that would end
      // the process.
      sent = send(m_Fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR)
        continue;
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitFor(POLLOUT, timeoutMs))
          stalled();
        continue;
      }
      if (sent < 0 && errno == EPIPE)
        Fail(EMailErrorKind::ConnectionLost, m_Host + " closed the connection");
      if (sent < 0)
        Fail(EMailErrorKind::ConnectionLost, "Connection to " + m_Host + " broken: " + ErrnoText(errno));
    }
    // A partial send leaves the rest of the data for the next turn of the loop.
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::size_t CMailSocket::ReadSome(char* buffer, std::size_t size, const CDeadline& deadline, bool replyBegun)
{
  // A server that said nothing and one whose reply went on without end fail in
  // different ways; the person reading the status must be able to tell them apart.
  const auto wait = [&](short events) {
    if (!WaitFor(events, deadline.LeftMs()))
      Fail(EMailErrorKind::TimedOut, replyBegun ? "The reply from " + m_Host + " did not end within " +
                                                      deadline.SpanText() + " (time-out)"
                                                : "No answer from " + m_Host + " within " + deadline.SpanText() +
                                                      " (time-out)");
  };
  for (;;) {
    ssize_t got;
    if (m_Session != nullptr) {
      got = gnutls_record_recv(m_Session, buffer, size);
      // TLS may take a record that carries no data (a session ticket) and ask to be
      // called again; the deadline holds for all of it.
      if (got == GNUTLS_E_AGAIN || got == GNUTLS_E_INTERRUPTED) {
        wait(gnutls_record_get_direction(m_Session) != 0 ? POLLOUT : POLLIN);
        continue;
      }
      // A renegotiation request is not acted on; the read is just tried again.
      if (got == GNUTLS_E_REHANDSHAKE)
        continue;
      // A peer that closes without a TLS close notice is treated like a plain close: it is
      // reported below as a closed connection.
      if (got == GNUTLS_E_PREMATURE_TERMINATION)
        got = 0;
      else if (got < 0)
        Fail(EMailErrorKind::ConnectionLost,
             "Connection to " + m_Host + " broken: " + gnutls_strerror(static_cast<int>(got)));
    } else {
      // A reply is rarely there the moment it is asked for: waiting first spares
      // a read that would only say "not yet".
      wait(POLLIN);
      got = recv(m_Fd, buffer, size, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        continue;
      if (got < 0)
        Fail(EMailErrorKind::ConnectionLost, "Connection to " + m_Host + " broken: " + ErrnoText(errno));
    }
    if (got == 0)
      Fail(EMailErrorKind::ConnectionLost, m_Host + " closed the connection");
    return static_cast<std::size_t>(got);
  }
}

std::string CMailSocket::ReadLine(const CDeadline& deadline, std::size_t& replyLeft)
{
  if (m_Fd < 0)
    throw CMailFailure(EMailErrorKind::ConnectionLost, "Not connected to a mail server");
  std::size_t end;
  // Reading stops at a line end, or once the buffer holds more bytes than the reply may still
  // take.
  while ((end = m_Buffer.find('\n')) == std::string::npos && m_Buffer.size() <= replyLeft) {
    char chunk[16384];
    // Example: the second line of a reply is read with replyLeft below 8192, so a time-out reports
    // an unfinished reply rather than no answer.
    const bool replyBegun = replyLeft < MAX_REPLY || !m_Buffer.empty();
    m_Buffer.append(chunk, ReadSome(chunk, sizeof chunk, deadline, replyBegun));
  }
  // The line end must fall within replyLeft. Example: with replyLeft at 8192, a 100-byte line plus
  // CR LF has its newline at 101, leaving 8192 - 102 = 8090 for the rest of the reply.
  if (end == std::string::npos || end > replyLeft)
    Fail(EMailErrorKind::Protocol, m_Host + " sent a reply too long for a mail server");
  replyLeft -= std::min(replyLeft, end + 1);
  std::string line = m_Buffer.substr(0, end);
  // Bytes after the line stay in m_Buffer for the next call; this is why StartTls refuses to start
  // while any are left.
  m_Buffer.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void CMailSocket::Fail(EMailErrorKind kind, const std::string& what)
{
  // Closing before the throw keeps a failed connection from being used again by mistake.
  Close();
  throw CMailFailure(kind, what);
}
