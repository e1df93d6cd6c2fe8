#pragma once

#include <string>

// What kind of step failed, so that a caller can act on the cause without reading
// the text: a refused connection may be tried at the next mail exchanger, a
// server's refusal is final.
enum class EMailErrorKind
{
  None,
  // Nothing listens there, or the network does not reach it.
  ConnectFailed,
  // No answer (or no complete answer) within the time allowed.
  TimedOut,
  // The TLS handshake failed, the certificate was not accepted, or TLS was needed
  // and not offered.
  Tls,
  // The host or domain name could not be looked up.
  Dns,
  // The server answered with a refusal; its reply is kept.
  ServerRejected,
  // The server refused the login itself (AUTH answered 535: wrong name or
  // password; 534: method too weak; 530: not allowed); its reply is kept. The same
  // login will be refused again, message after message.
  AuthenticationFailed,
  // A login is set, and the server offers none on this connection: nothing was sent
  // without it, and nothing will be until the settings change.
  LoginUnavailable,
  // The server is closing the channel (421): it takes nothing now, for this
  // message or the next; its reply is kept.
  ServerClosing,
  // The server does not talk the protocol: garbage, a reply without end, codes that
  // contradict each other.
  Protocol,
  // The connection broke or the server closed it.
  ConnectionLost,
  // Nothing was sent: the message, an address or the settings cannot be used.
  Local,
};

// The outcome of a failed mail call as a value. m_Text is what the user reads among
// the sent items: what went wrong in plain words, with the server's own reply where
// there is one. None of the texts ever holds a password.
struct CMailError
{
  EMailErrorKind m_Kind = EMailErrorKind::None;
  // The server's reply code and its text (lines joined with blanks); 0 and empty
  // when the server said nothing to the step that failed.
  int m_ReplyCode = 0;
  std::string m_ReplyText;
  std::string m_Text;

  bool Failed() const { return m_Kind != EMailErrorKind::None; }
};
