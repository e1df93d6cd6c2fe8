#include "mail/CSmtpClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "mail/Base64.h"
#include "mail/CMailFailure.h"
#include "mail/CMailLog.h"
#include "mail/DomainName.h"
#include "mail/GreetingName.h"
#include "mail/MailAbort.h"
#include "mail/SmtpData.h"
#include "platform/TextEncoding.h"

namespace {

const char* const MAY_HAVE_ARRIVED = " after the message was sent, so it may have arrived";

std::string Upper(std::string_view word)
{
  std::string text(word);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The code of a reply line that starts with three digits.
int CodeOf(const std::string& line) { return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0'); }

// Takes the next blank-separated word off the front of text; empty when none is left.
std::string_view NextWord(std::string_view& text)
{
  static const char BLANKS[] = " \t\r\n\v\f";
  const std::size_t start = text.find_first_not_of(BLANKS);
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  const std::size_t end = std::min(text.find_first_of(BLANKS, start), text.size());
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

}

std::string CSmtpClient::CReply::Body() const
{
  std::string text;
  for (const std::string& line : m_Lines)
    if (line.size() > 4)
      text += (text.empty() ? "" : " ") + line.substr(4);
  return text;
}

std::string CSmtpClient::CReply::Text() const
{
  const std::string body = Body();
  return std::to_string(m_Code) + (body.empty() ? "" : " " + body);
}

void CSmtpClient::Open(const CSmtpOptions& options)
{
  Quit();
  m_Host = options.m_Host;
  m_TimeoutMs = options.m_TimeoutSeconds * 1000;
  m_DataEndTimeoutMs = options.m_DataEndTimeoutMs;
  Greet(options);
  if (!options.m_bImplicitTls && (options.m_bStartTls || options.m_bOpportunisticTls)) {
    if (Offers("STARTTLS"))
      StartTls(options);
    else if (options.m_bStartTls)
      throw CMailFailure(EMailErrorKind::Tls,
                         m_Host + " does not offer STARTTLS; nothing was sent without encryption");
  }
  Login(options);
}

void CSmtpClient::Greet(const CSmtpOptions& options)
{
  m_Log.Info("Connecting to " + m_Host + " port " + std::to_string(options.m_Port) +
             (options.m_bImplicitTls ? " with TLS" : ""));
  m_Socket.Connect(options.m_Host, options.m_Port, CDeadline::AfterMs(m_TimeoutMs));
  if (options.m_bImplicitTls)
    m_Socket.StartTls(true, CDeadline::AfterMs(m_TimeoutMs));
  Expect(ReadReply(m_TimeoutMs), 220, m_Host + " did not accept the connection");
  Hello(options);
}

void CSmtpClient::StartTls(const CSmtpOptions& options)
{
  // A mail exchanger's TLS is opportunistic, as between mail servers: when it
  // cannot be had, the message goes in the clear rather than not at all. It gets
  // no password either way. A server the user set up for TLS never goes without.
  const bool opportunistic = options.m_bOpportunisticTls && !options.m_bStartTls;
  const CReply reply = Command("STARTTLS");
  if (reply.m_Code != 220) {
    if (!opportunistic)
      Refused(reply, m_Host + " refused STARTTLS");
    m_Log.Info(m_Host + " refused STARTTLS (" + reply.Text() + "); going on without encryption");
    return;
  }
  try {
    m_Socket.StartTls(!opportunistic, CDeadline::AfterMs(m_TimeoutMs));
  } catch (const CMailFailure& failure) {
    if (!opportunistic || failure.Error().m_Kind != EMailErrorKind::Tls)
      throw;
    // The failed handshake left the session in no state to go on; a new one
    // stays in the clear.
    m_Log.Info(failure.Error().m_Text + "; connecting again without encryption");
    Greet(options);
    return;
  }
  // What the server said before TLS may have been changed on the way.
  Hello(options);
}

void CSmtpClient::Hello(const CSmtpOptions& options)
{
  const std::string name = GreetingName(options.m_HeloName, FullyQualifiedHostName(), m_Socket.LocalAddress());
  m_Extensions.clear();
  m_AuthMechanisms.clear();
  m_SizeLimit = 0;
  const CReply reply = Command("EHLO " + name);
  if (reply.m_Code / 100 == 5) {
    // A server from before ESMTP: no extensions.
    Expect(Command("HELO " + name), 250, m_Host + " refused the greeting");
    return;
  }
  Expect(reply, 250, m_Host + " refused the greeting");
  // Read in place, every connection: only the words kept are copied.
  for (std::size_t i = 1; i < reply.m_Lines.size(); ++i) {
    std::string_view rest = reply.m_Lines[i];
    rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
    const std::string_view first = NextWord(rest);
    if (first.empty())
      continue;
    std::string keyword = Upper(first);
    // Some servers still write "AUTH=LOGIN PLAIN".
    if (keyword.rfind("AUTH=", 0) == 0) {
      m_AuthMechanisms.push_back(keyword.substr(5));
      keyword = "AUTH";
    }
    if (keyword == "AUTH") {
      for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest))
        m_AuthMechanisms.push_back(Upper(word));
    }
    // "SIZE" alone or "SIZE 0" names no limit; so does a number that cannot be read.
    if (const std::string_view number = keyword == "SIZE" ? NextWord(rest) : std::string_view(); !number.empty()) {
      if (std::from_chars(number.data(), number.data() + number.size(), m_SizeLimit).ec != std::errc())
        m_SizeLimit = 0;
    }
    m_Extensions.insert(std::move(keyword));
  }
}

void CSmtpClient::Login(const CSmtpOptions& options)
{
  if (options.m_Username.empty())
    return;
  if (!Offers("AUTH")) {
    if (!options.m_bLoginRequired) {
      m_Log.Info(m_Host + " offers no login (AUTH); sending without one");
      return;
    }
    // A server that relays anyway would take the mail without the login the user
    // asked for; one that does not would refuse every message as if the login were
    // wrong.
    const bool bTlsWouldHelp = Offers("STARTTLS") && !m_Socket.IsTls();
    throw CMailFailure(EMailErrorKind::LoginUnavailable,
                       m_Host + " offers no login on this connection, so nothing was sent without the login that "
                                "is set" +
                           (bTlsWouldHelp ? "; it offers STARTTLS, so Start TLS may be needed for the login" : ""));
  }
  if (!m_Socket.IsTlsVerified() && !m_Socket.IsPeerLocal())
    throw CMailFailure(EMailErrorKind::Tls, "The password was not sent: the connection to " + m_Host +
                                                " is not protected by TLS. Turn on SSL or STARTTLS for this server.");
  const auto offered = [this](const char* name) {
    return std::find(m_AuthMechanisms.begin(), m_AuthMechanisms.end(), name) != m_AuthMechanisms.end();
  };
  const std::string failed = "Login to " + m_Host + " failed";
  const auto step = [&](const std::string& line, int code) {
    const CReply reply = Command(line);
    if (reply.m_Code == code)
      return;
    // These refuse the login itself; any other refusal (454, try later; 504, an
    // unknown method) says nothing of the name and password.
    const bool loginRefused = reply.m_Code == 530 || reply.m_Code == 534 || reply.m_Code == 535;
    Refused(reply, failed, loginRefused ? EMailErrorKind::AuthenticationFailed : EMailErrorKind::ServerRejected);
  };
  if (offered("PLAIN")) {
    step("AUTH PLAIN " + Base64Encode(std::string(1, '\0') + options.m_Username + '\0' + options.m_Password), 235);
  } else if (offered("LOGIN")) {
    step("AUTH LOGIN", 334);
    step(Base64Encode(options.m_Username), 334);
    step(Base64Encode(options.m_Password), 235);
  } else {
    std::string list;
    for (const std::string& mechanism : m_AuthMechanisms)
      list += (list.empty() ? "" : " ") + mechanism;
    throw CMailFailure(EMailErrorKind::Local, m_Host + " offers no login method this program can use (" + list + ")");
  }
  m_Log.Info("Logged in as " + options.m_Username);
}

void CSmtpClient::Send(const std::string& utf8From, const std::vector<std::string>& utf8Recipients,
                       const std::string& mime, bool bLastOnSession)
{
  // International domain names go in their ASCII form; an address then needs
  // SMTPUTF8 only for a local part beyond ASCII.
  const auto envelope = [](const std::string& address, const char* role) {
    std::string ascii;
    if (!address.empty() && !AddressToAscii(address, ascii))
      throw CMailFailure(EMailErrorKind::Local, std::string("The ") + role + " address \"" + address +
                                                    "\" cannot be used: its domain is not a valid domain name");
    return address.empty() ? address : ascii;
  };
  const std::string from = envelope(utf8From, "sender");
  std::vector<std::string> recipients;
  for (const std::string& recipient : utf8Recipients)
    recipients.push_back(envelope(recipient, "recipient"));

  if (from.empty())
    throw CMailFailure(EMailErrorKind::Local, "The message has no sender address");
  if (!IsSafeEnvelopeAddress(from))
    throw CMailFailure(EMailErrorKind::Local, "The sender address \"" + from + "\" cannot be used");
  if (recipients.empty())
    throw CMailFailure(EMailErrorKind::Local, "The message has no recipient");
  // Text beyond ASCII in the envelope or anywhere in the header (an address, a
  // header read from a message file as it stood) is for servers that say they take it.
  bool utf8 = !IsAscii(from) || !IsAscii(HeaderSection(mime));
  for (const std::string& recipient : recipients) {
    if (!IsSafeEnvelopeAddress(recipient))
      throw CMailFailure(EMailErrorKind::Local, "The recipient address \"" + recipient + "\" cannot be used");
    utf8 = utf8 || !IsAscii(recipient);
  }
  std::string parameters;
  if (utf8) {
    if (!Offers("SMTPUTF8"))
      throw CMailFailure(EMailErrorKind::Local, m_Host +
                                                    " does not take addresses or header text with non-ASCII "
                                                    "characters (no SMTPUTF8); nothing was sent");
    parameters += " SMTPUTF8";
  }
  if (Offers("8BITMIME") && !IsAscii(mime))
    parameters += " BODY=8BITMIME";
  std::string data = EncodeSmtpData(mime);
  if (Offers("SIZE")) {
    // A message over the server's limit would be refused only after all of it went
    // up the line.
    const std::size_t size = SmtpMessageSize(data);
    if (m_SizeLimit > 0 && size > m_SizeLimit)
      throw CMailFailure(EMailErrorKind::Local, "The message (" + std::to_string(size) + " bytes) is larger than " +
                                                    m_Host + " takes (at most " + std::to_string(m_SizeLimit) +
                                                    " bytes); it was not sent");
    parameters += " SIZE=" + std::to_string(size);
  }

  StartTransaction(from, parameters, recipients);
  // The end of the message may be followed by QUIT in the same go (RFC 2920), which
  // saves the session's last round trip; the message's fate is still the reply to
  // its end, read before the one to QUIT.
  const bool bQuitToo = bLastOnSession && Offers("PIPELINING");
  if (bQuitToo)
    data += "QUIT\r\n";
  m_Socket.Write(data, m_TimeoutMs);
  CReply reply;
  try {
    reply = ReadReply(m_DataEndTimeoutMs);
  } catch (const CMailFailure& failure) {
    if (bQuitToo)
      m_Socket.Close();
    if (IsMailAborted())
      throw CMailFailure(EMailErrorKind::ConnectionLost,
                         "The send was halted while waiting for " + m_Host +
                             " to answer the end of the message, so it may have arrived");
    // The whole message went out, and the server may have kept it whether it fell
    // silent or hung up: a person must know it may be there.
    const EMailErrorKind kind = failure.Error().m_Kind;
    if (kind == EMailErrorKind::TimedOut)
      throw CMailFailure(kind, "No answer from " + m_Host + " within " +
                                   CDeadline::AfterMs(m_DataEndTimeoutMs).SpanText() +
                                   " after the end of the message: timed out" + MAY_HAVE_ARRIVED);
    if (kind == EMailErrorKind::ConnectionLost)
      throw CMailFailure(kind, "No answer from " + m_Host +
                                   " after the end of the message: the connection was lost" + MAY_HAVE_ARRIVED);
    throw;
  }
  if (bQuitToo)
    m_Socket.CloseAfter([this] { ReadReply(m_TimeoutMs); });
  Expect(reply, 250, m_Host + " refused the message");
}

void CSmtpClient::StartTransaction(const std::string& from, const std::string& parameters,
                                   const std::vector<std::string>& recipients)
{
  // Each command with the answer that takes it (0: any 2xx) and what its refusal says.
  struct CStep
  {
    std::string m_Command;
    int m_Accepted;
    std::string m_Refused;
  };
  std::vector<CStep> steps;
  steps.push_back({"MAIL FROM:<" + from + ">" + parameters, 250, m_Host + " refused the sender <" + from + ">"});
  for (const std::string& recipient : recipients)
    steps.push_back({"RCPT TO:<" + recipient + ">", 0, m_Host + " refused the recipient <" + recipient + ">"});
  steps.push_back({"DATA", 354, m_Host + " refused to take the message"});

  // A server that offers pipelining takes commands in batches (RFC 2920) and answers
  // each in turn; every answer of a batch is read, so that the first refusal is the
  // one reported. With one recipient, DATA goes in the same batch. With more, it
  // waits for their answers: a refused recipient must not leave the server waiting
  // for a message that will not come. Without pipelining each command waits for its
  // answer, and the first refusal ends the transaction.
  std::vector<std::size_t> batchEnds;
  if (!Offers("PIPELINING")) {
    for (std::size_t end = 1; end <= steps.size(); ++end)
      batchEnds.push_back(end);
  } else {
    if (recipients.size() > 1)
      batchEnds.push_back(steps.size() - 1);
    batchEnds.push_back(steps.size());
  }
  std::optional<CMailFailure> refusal;
  CReply reply;
  try {
    std::size_t begin = 0;
    for (const std::size_t end : batchEnds) {
      std::string commands;
      for (std::size_t i = begin; i < end; ++i)
        commands += steps[i].m_Command + "\r\n";
      m_Socket.Write(commands, m_TimeoutMs);
      for (std::size_t i = begin; i < end; ++i) {
        reply = ReadReply(m_TimeoutMs);
        const CStep& step = steps[i];
        const bool bAccepted = step.m_Accepted == 0 ? reply.m_Code / 100 == 2 : reply.m_Code == step.m_Accepted;
        if (!bAccepted && !refusal)
          refusal = Refusal(reply, step.m_Refused);
      }
      if (refusal)
        break;
      begin = end;
    }
  } catch (const CMailFailure&) {
    // A server that hangs up after refusing: the refusal is the cause.
    if (refusal)
      throw *refusal;
    throw;
  }
  if (!refusal)
    return;
  if (reply.m_Code == 354) {
    // The server took DATA although the envelope was refused, so none of the
    // recipients took it: the end of an empty message lets it drop the transaction
    // and keeps the session in step (RFC 2920).
    try {
      m_Socket.Write(".\r\n", m_TimeoutMs);
      ReadReply(m_TimeoutMs);
    } catch (const CMailFailure&) {
      m_Socket.Close();
    }
  }
  throw *refusal;
}

void CSmtpClient::Quit()
{
  m_Socket.CloseAfter([this] { Command("QUIT"); });
}

CSmtpClient::CReply CSmtpClient::Command(const std::string& line)
{
  m_Socket.Write(line + "\r\n", m_TimeoutMs);
  return ReadReply(m_TimeoutMs);
}

CSmtpClient::CReply CSmtpClient::ReadReply(int timeoutMs)
{
  // A server that sends a continuation line now and then, or one without end, is
  // not answering.
  const CDeadline deadline = CDeadline::AfterMs(timeoutMs);
  std::size_t left = CMailSocket::MAX_REPLY;
  CReply reply;
  for (;;) {
    std::string line = m_Socket.ReadLine(deadline, left);
    const bool wellFormed = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                            std::isdigit(static_cast<unsigned char>(line[1])) &&
                            std::isdigit(static_cast<unsigned char>(line[2])) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (!wellFormed) {
      m_Socket.Close();
      throw CMailFailure(EMailErrorKind::Protocol, m_Host + " does not answer as a mail server: " + line.substr(0, 200));
    }
    const bool more = line.size() > 3 && line[3] == '-';
    reply.m_Code = CodeOf(line);
    reply.m_Lines.push_back(std::move(line));
    if (!more)
      break;
  }
  // The last line's code is the reply's; a server whose lines say different things
  // ("250-queued" then "550 rejected") cannot be taken at its word either way.
  for (const std::string& line : reply.m_Lines) {
    if (CodeOf(line) != reply.m_Code) {
      std::string all;
      for (const std::string& each : reply.m_Lines)
        all += (all.empty() ? "" : " ") + each;
      m_Socket.Close();
      throw CMailFailure(EMailErrorKind::Protocol,
                         m_Host + " sent a reply whose lines contradict each other: " + all.substr(0, 200));
    }
  }
  return reply;
}

void CSmtpClient::Expect(const CReply& reply, int code, const std::string& what)
{
  if (reply.m_Code != code)
    Refused(reply, what);
}

CMailFailure CSmtpClient::Refusal(const CReply& reply, const std::string& what, EMailErrorKind kind)
{
  // Whatever the step, 421 says that the server is closing the channel, not that it
  // refuses this message (RFC 5321 3.8).
  if (reply.m_Code == 421)
    kind = EMailErrorKind::ServerClosing;
  return CMailFailure(kind, what + ": " + reply.Text(), reply.m_Code, reply.Body());
}

void CSmtpClient::Refused(const CReply& reply, const std::string& what, EMailErrorKind kind)
{
  throw Refusal(reply, what, kind);
}

bool CSmtpClient::Offers(const std::string& extension) const { return m_Extensions.count(extension) > 0; }
