#pragma once

#include <functional>
#include <string>
#include <string_view>

typedef struct gnutls_session_int* gnutls_session_t;

// One TCP connection to a mail server, line by line, with a time-out on every
// wait, that can be wrapped in TLS at the start (implicit TLS) or later (STARTTLS,
// STLS). Every failure throws CMailError with a text that names the cause:
// a host that is not found, a refused connection, a time-out, a TLS or
// certificate failure, a connection the server closed.
class CMailSocket
{
public:
  CMailSocket() = default;
  ~CMailSocket();
  CMailSocket(const CMailSocket&) = delete;
  CMailSocket& operator=(const CMailSocket&) = delete;

  void Connect(const std::string& host, int port, int timeoutSeconds);
  // verify: the certificate must chain to a trusted CA and name the host.
  // Without it (a mail exchanger) any certificate is taken: encryption only.
  void StartTls(bool verify);
  void Close();
  // Ends a session politely: the farewell (a QUIT and its answer) is tried, and
  // the connection is closed whether or not it succeeds.
  void CloseAfter(const std::function<void()>& farewell);

  bool IsOpen() const { return m_Fd >= 0; }
  bool IsTls() const { return m_Session != nullptr; }
  bool IsTlsVerified() const { return m_bVerified; }
  // The peer is this computer (and the loopback counts as local).
  bool IsPeerLocal() const;

  void Write(std::string_view data);
  // One line without its CR LF.
  std::string ReadLine();

private:
  std::size_t ReadSome(char* buffer, std::size_t size);
  [[noreturn]] void Fail(const std::string& what);

  int m_Fd = -1;
  gnutls_session_t m_Session = nullptr;
  bool m_bVerified = false;
  std::string m_Host;
  std::string m_PeerAddress;
  int m_TimeoutSeconds = 30;
  std::string m_Buffer;
};
