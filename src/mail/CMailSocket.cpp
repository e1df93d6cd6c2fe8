#include "mail/CMailSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "mail/CMailError.h"
#include "mail/LoopbackAddress.h"
#include "mail/TlsTrust.h"

namespace {

// A reply line longer than this is not a mail server talking.
const std::size_t MAX_LINE = 64 * 1024;

std::string ErrnoText(int error)
{
  if (error == ECONNREFUSED)
    return "connection refused";
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

bool IsNumericHost(const std::string& host)
{
  in6_addr address {};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

std::string LookupFailure(const std::string& host, int rc)
{
  if (rc == EAI_NONAME || rc == EAI_NODATA)
    return "The host name " + host + " was not found (DNS)";
  if (rc == EAI_AGAIN)
    return "The host name " + host + " cannot be looked up now (DNS failure, temporary)";
  if (rc == EAI_SYSTEM)
    return "The host name " + host + " cannot be looked up (DNS failure: " + ErrnoText(errno) + ")";
  return "The host name " + host + " cannot be looked up (DNS failure: " + gai_strerror(rc) + ")";
}

// Connects one address within the time left; returns the socket or -1 with the
// reason in error.
int ConnectOne(const addrinfo& address, int timeoutMs, std::string& error, int timeoutSeconds)
{
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
  if (fd < 0) {
    error = ErrnoText(errno);
    return -1;
  }
  if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      error = ErrnoText(errno);
      close(fd);
      return -1;
    }
    pollfd wait {fd, POLLOUT, 0};
    int ready;
    do {
      ready = poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
      error = "no answer within " + std::to_string(timeoutSeconds) + " seconds (time-out)";
      close(fd);
      return -1;
    }
    int result = 0;
    socklen_t length = sizeof result;
    if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0 || result != 0) {
      error = ErrnoText(ready < 0 ? errno : result);
      close(fd);
      return -1;
    }
  }
  return fd;
}

}

CMailSocket::~CMailSocket() { Close(); }

void CMailSocket::Connect(const std::string& host, int port, int timeoutSeconds)
{
  Close();
  m_Host = host;
  m_PeerAddress.clear();
  m_TimeoutSeconds = timeoutSeconds;
  if (host.empty())
    throw CMailError("No mail server name is set");
  addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (rc != 0)
    throw CMailError(LookupFailure(host, rc));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::string error = "no address";
  for (const addrinfo* address = list; address != nullptr && m_Fd < 0; address = address->ai_next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    m_Fd = ConnectOne(*address, static_cast<int>(left.count()), error, timeoutSeconds);
    if (m_Fd < 0)
      continue;
    char numeric[NI_MAXHOST] = "";
    getnameinfo(address->ai_addr, address->ai_addrlen, numeric, sizeof numeric, nullptr, 0, NI_NUMERICHOST);
    m_PeerAddress = numeric;
  }
  freeaddrinfo(list);
  if (m_Fd < 0)
    throw CMailError("Cannot connect to " + host + " port " + service + ": " + error);

  // From here on the socket blocks, and every wait ends after the time-out.
  fcntl(m_Fd, F_SETFL, fcntl(m_Fd, F_GETFL) & ~O_NONBLOCK);
  timeval limit {timeoutSeconds, 0};
  setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(m_Fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const int on = 1;
  setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void CMailSocket::StartTls(bool verify)
{
  // Bytes that came before the handshake were not protected by it; taking them as
  // replies would let someone on the way inject them.
  if (!m_Buffer.empty())
    Fail(m_Host + " sent data ahead of the TLS handshake");
  gnutls_session_t session = nullptr;
  if (gnutls_init(&session, GNUTLS_CLIENT | GNUTLS_NO_SIGNAL) < 0)
    Fail("TLS cannot be set up (out of memory)");
  m_Session = session;
  gnutls_set_default_priority(session);
  gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, GetTlsCredentials());
  if (!IsNumericHost(m_Host))
    gnutls_server_name_set(session, GNUTLS_NAME_DNS, m_Host.data(), m_Host.size());
  if (verify)
    gnutls_session_set_verify_cert(session, m_Host.c_str(), 0);
  gnutls_transport_set_int(session, m_Fd);
  gnutls_handshake_set_timeout(session, static_cast<unsigned>(m_TimeoutSeconds) * 1000u);
  int rc;
  do {
    rc = gnutls_handshake(session);
  } while (rc < 0 && rc != GNUTLS_E_AGAIN && gnutls_error_is_fatal(rc) == 0);
  if (rc == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
    gnutls_datum_t text {};
    gnutls_certificate_verification_status_print(gnutls_session_get_verify_cert_status(session), GNUTLS_CRT_X509,
                                                 &text, 0);
    std::string reason(reinterpret_cast<const char*>(text.data), text.size);
    gnutls_free(text.data);
    while (!reason.empty() && reason.back() == ' ')
      reason.pop_back();
    Fail("The certificate of " + m_Host + " is not accepted: " + reason);
  }
  if (rc == GNUTLS_E_AGAIN || rc == GNUTLS_E_TIMEDOUT)
    Fail("TLS with " + m_Host + " failed: no answer within " + std::to_string(m_TimeoutSeconds) +
         " seconds (time-out)");
  if (rc < 0)
    Fail("TLS with " + m_Host + " failed: " + gnutls_strerror(rc));
  m_bVerified = verify;
}

void CMailSocket::Close()
{
  if (m_Session != nullptr) {
    gnutls_bye(m_Session, GNUTLS_SHUT_WR);
    gnutls_deinit(m_Session);
    m_Session = nullptr;
  }
  if (m_Fd >= 0)
    close(m_Fd);
  m_Fd = -1;
  m_bVerified = false;
  m_Buffer.clear();
}

void CMailSocket::CloseAfter(const std::function<void()>& farewell)
{
  if (m_Fd < 0)
    return;
  try {
    farewell();
  } catch (const CMailError&) {
    // The session ends either way.
  }
  Close();
}

bool CMailSocket::IsPeerLocal() const { return LoopbackCountsAsLocal() && IsLoopbackAddress(m_PeerAddress); }

void CMailSocket::Write(std::string_view data)
{
  if (m_Fd < 0)
    throw CMailError("Not connected to a mail server");
  while (!data.empty()) {
    ssize_t sent;
    if (m_Session != nullptr) {
      sent = gnutls_record_send(m_Session, data.data(), data.size());
      if (sent == GNUTLS_E_INTERRUPTED)
        continue;
      if (sent == GNUTLS_E_AGAIN)
        Fail(m_Host + " took nothing for " + std::to_string(m_TimeoutSeconds) + " seconds (time-out)");
      if (sent < 0)
        Fail("Connection to " + m_Host + " broken: " + gnutls_strerror(static_cast<int>(sent)));
    } else {
      sent = send(m_Fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR)
        continue;
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        Fail(m_Host + " took nothing for " + std::to_string(m_TimeoutSeconds) + " seconds (time-out)");
      if (sent < 0 && errno == EPIPE)
        Fail(m_Host + " closed the connection");
      if (sent < 0)
        Fail("Connection to " + m_Host + " broken: " + ErrnoText(errno));
    }
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::size_t CMailSocket::ReadSome(char* buffer, std::size_t size)
{
  // TLS may take a record that carries no data (a session ticket) and ask to be
  // called again, so the time-out is kept by a deadline, not by each read.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_TimeoutSeconds);
  for (;;) {
    if (m_Session == nullptr || gnutls_record_check_pending(m_Session) == 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd wait {m_Fd, POLLIN, 0};
      const int ready = left > 0 ? poll(&wait, 1, static_cast<int>(left)) : 0;
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready == 0)
        Fail("No answer from " + m_Host + " within " + std::to_string(m_TimeoutSeconds) + " seconds (time-out)");
    }
    ssize_t got;
    if (m_Session != nullptr) {
      got = gnutls_record_recv(m_Session, buffer, size);
      if (got == GNUTLS_E_INTERRUPTED || got == GNUTLS_E_AGAIN || got == GNUTLS_E_REHANDSHAKE)
        continue;
      if (got == GNUTLS_E_PREMATURE_TERMINATION)
        got = 0;
      else if (got < 0)
        Fail("Connection to " + m_Host + " broken: " + gnutls_strerror(static_cast<int>(got)));
    } else {
      got = recv(m_Fd, buffer, size, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        continue;
      if (got < 0)
        Fail("Connection to " + m_Host + " broken: " + ErrnoText(errno));
    }
    if (got == 0)
      Fail(m_Host + " closed the connection");
    return static_cast<std::size_t>(got);
  }
}

std::string CMailSocket::ReadLine()
{
  if (m_Fd < 0)
    throw CMailError("Not connected to a mail server");
  std::size_t end;
  while ((end = m_Buffer.find('\n')) == std::string::npos) {
    if (m_Buffer.size() > MAX_LINE)
      Fail(m_Host + " sent a line too long for a mail server's reply");
    char chunk[16384];
    m_Buffer.append(chunk, ReadSome(chunk, sizeof chunk));
  }
  std::string line = m_Buffer.substr(0, end);
  m_Buffer.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void CMailSocket::Fail(const std::string& what)
{
  Close();
  throw CMailError(what);
}
