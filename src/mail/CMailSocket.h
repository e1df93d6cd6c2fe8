#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail/CDeadline.h"
#include "mail/CMailError.h"

typedef struct gnutls_session_int* gnutls_session_t;

// One TCP connection to a mail server, line by line, that can be wrapped in TLS at
// the start (implicit TLS) or later (STARTTLS, STLS). Every wait ends at a deadline
// the caller gives for the whole step, so a server that trickles its answer a byte
// at a time cannot hold the client beyond it. Every failure throws CMailFailure
// with its kind and a text that names the cause.
class CMailSocket
{
public:
  // The most a server's whole reply may hold: mail servers answer in a few lines,
  // and one that goes on is not answering.
  static constexpr std::size_t MAX_REPLY = 8 * 1024;

  CMailSocket() = default;
  ~CMailSocket();
  CMailSocket(const CMailSocket&) = delete;
  CMailSocket& operator=(const CMailSocket&) = delete;

  // Tries the host's addresses in turn within the deadline; each address gets its
  // share of the time left, so one that does not answer cannot use it all.
  void Connect(const std::string& host, int port, const CDeadline& deadline);
  // verify: the certificate must chain to a trusted CA and name the host.
  // Without it (a mail exchanger) any certificate is taken: encryption only.
  // TLS 1.2 is the lowest version accepted either way.
  void StartTls(bool verify, const CDeadline& deadline);
  void Close();
  // Ends a session politely: the farewell (a QUIT and its answer) is tried, and
  // the connection is closed whether or not it succeeds.
  void CloseAfter(const std::function<void()>& farewell);

  bool IsOpen() const { return m_Fd >= 0; }
  bool IsTls() const { return m_Session != nullptr; }
  bool IsTlsVerified() const { return m_bVerified; }
  // The peer is this computer (and the loopback counts as local).
  bool IsPeerLocal() const;
  // The numeric address of this end of the connection.
  const std::string& LocalAddress() const { return m_LocalAddress; }

  // Fails when the peer takes nothing for timeoutMs at a stretch: a large message
  // may take long as long as it keeps moving.
  void Write(std::string_view data, int timeoutMs);
  // One line without its CR LF; fails when it is not complete by the deadline or
  // grows beyond replyLeft bytes. replyLeft starts at MAX_REPLY for each reply and
  // shrinks by the line and its line end, so that one limit holds for all the lines
  // of a reply; below MAX_REPLY the reply has begun, and a time-out says that it
  // did not end rather than that nothing came.
  std::string ReadLine(const CDeadline& deadline, std::size_t& replyLeft);

private:
  // Waits until the socket is ready for events; false when the time ran out.
  bool WaitFor(short events, int timeoutMs);
  std::size_t ReadSome(char* buffer, std::size_t size, const CDeadline& deadline, bool replyBegun);
  [[noreturn]] void Fail(EMailErrorKind kind, const std::string& what);

  int m_Fd = -1;
  gnutls_session_t m_Session = nullptr;
  bool m_bVerified = false;
  std::string m_Host;
  std::string m_PeerAddress;
  std::string m_LocalAddress;
  std::string m_Buffer;
};
