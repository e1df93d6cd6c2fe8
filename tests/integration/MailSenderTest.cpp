/*
 * Drives CMailSender end to end against local SMTP, POP3 and name servers, checking result codes,
 * status texts, error kinds and what each server recorded. Tests set the sender's public fields,
 * often through UseServer, build messages with MakeEmail and pass them through SendAsTheRunDoes,
 * which connects, delivers and disconnects once per message. For direct send,
 * CkMailMan::SetTestHost points exchanger names at loopback ports while a CTestNameServer runs.
 * CStartTlsFailingServer and TakeWithoutLogin script SMTP dialogues that the test server does not
 * produce: a failing STARTTLS, no login offer, and a 421 at one recipient.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "CScriptedServer.h"
#include "CServerProcess.h"
#include "CSmtpTestServer.h"
#include "CTestNameServer.h"
#include "CTestPop3Server.h"
#include "MailServerTest.h"
#include "delivery/CMailSender.h"
#include "mail/CkEmail.h"
#include "support/CParsedMessage.h"

namespace {

std::unique_ptr<CkEmail> MakeEmail(const std::string& to, const std::string& cc = "", const std::string& bcc = "")
{
  auto email = std::make_unique<CkEmail>();
  email->put_Charset("utf-8");
  email->put_From("\"Ann\" <ann@example.org>");
  email->AddTo("", to);
  email->AddCC("", cc);
  email->AddBcc("", bcc);
  email->put_Subject("Hello");
  email->SetMbPlainTextBody("utf-8", "Hello there\r\n");
  return email;
}

class MailSenderTest : public MailServerTest
{
protected:
  // The host and port are padded with spaces and a tab, so every test also needs the sender to
  // trim them; the first test sees m_SmtpServer become exactly localhost after Connect.
  static void UseServer(CMailSender& sender, int port)
  {
    sender.m_MailServerType = MST_ISP_SERVER;
    sender.m_SmtpServer = "  localhost ";
    sender.m_SmtpPort = " " + std::to_string(port) + "\t";
    sender.m_Timeout = 5;
  }

  // One message as the send run hands it over: a connection of its own, and no
  // delivery when it cannot be made.
  static int SendAsTheRunDoes(CMailSender& sender, const CkEmail& email, std::string& text)
  {
    // A failed Connect skips delivery and turns the sender's last error into the outcome;
    // Disconnect runs either way, so the next message starts without an open connection.
    const CSendOutcome outcome =
        sender.Connect() ? sender.DeliverEmail(email) : CSendOutcome::Failed(sender.GetLastError());
    sender.Disconnect();
    text = outcome.StatusText();
    return outcome.m_Result;
  }
};

TEST_F(MailSenderTest, TheUsersServerTakesMessagesAndTheConnectionLimitHolds)
{
  CSmtpTestServer server(m_Home.Path("smtp"));
  ASSERT_TRUE(server.Started());
  // 0 comes from an imported profile; it must not keep one connection for ever.
  for (const int limit : {2, 0}) {
    CMailSender sender;
    UseServer(sender, server.Port());
    // As the loop below checks, this is how many messages one connection carries before the sender
    // closes it.
    sender.m_Connections = limit;
    ASSERT_TRUE(sender.Connect()) << sender.GetLastError().m_Text;
    EXPECT_EQ(sender.m_SmtpServer, "localhost");
    for (int i = 1; i <= 3; ++i) {
      const CSendOutcome outcome = sender.DeliverEmail(*MakeEmail("bob@example.org"));
      EXPECT_EQ(outcome.m_Result, SR_SENT) << outcome.StatusText();
      EXPECT_EQ(outcome.StatusText(), "Success");
      EXPECT_FALSE(outcome.m_Error.Failed());
      // With limit 2 the connection is open after messages 1 and 3 and closed after 2, the third
      // reopening it; with limit 0 it closes after every message.
      const bool closes = limit == 0 || i % limit == 0;
      EXPECT_EQ(sender.m_bConnected, !closes) << "limit " << limit << ", message " << i;
      EXPECT_EQ(sender.m_MailMan.IsSmtpConnected(), !closes);
    }
  }
  // Three messages for each of the two limits.
  EXPECT_EQ(server.MessageCount(), 6);
  // The envelope lists the sender first, then the recipient.
  EXPECT_EQ(server.Envelope(1), (std::vector<std::string>{"ann@example.org", "bob@example.org"}));
}

TEST_F(MailSenderTest, EveryFailureIsAFailedResultWithItsCauseAndTheNextMessageGoesThrough)
{
  CSmtpTestServer server(m_Home.Path("smtp"));
  ASSERT_TRUE(server.Started());
  // The test server answers according to the recipient's local part; each expected text is a
  // prefix naming the server, what it refused and its reply.
  const std::pair<std::string, std::string> cases[] = {
      {"fail-rcpt-550@example.org",
       "localhost refused the recipient <fail-rcpt-550@example.org>: 550 5.1.1 <fail-rcpt-550@example.org>: recipient unknown"},
      {"fail-data-554@example.org", "localhost refused the message: 554 5.6.0 message refused for the test"},
      {"fail-rcpt-421@example.org", "localhost refused the recipient <fail-rcpt-421@example.org>: 421"},
  };
  CMailSender sender;
  UseServer(sender, server.Port());
  std::string text;
  for (const auto& [to, cause] : cases) {
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail(to), text), SR_FAILED);
    // rfind at position 0 matches only at the start, so the cause must open the text; anything may
    // follow it.
    EXPECT_EQ(text.rfind(cause, 0), 0u) << text;
    // A good message after each failure shows that one refusal leaves the sender usable.
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_SENT) << text;
    EXPECT_EQ(text, "Success");
  }
  // For drop-data the wording is left open; the text only has to name the host.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("drop-data@example.org"), text), SR_FAILED);
  EXPECT_NE(text.find("localhost"), std::string::npos) << text;
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_SENT) << text;
  // Three good messages from the loop plus one after drop-data; none of the refused ones is
  // counted.
  EXPECT_EQ(server.MessageCount(), 4);
}

TEST_F(MailSenderTest, ServersThatCannotBeUsedFailTheMessageAndTheSenderRecovers)
{
  CSmtpServerSetup silentSetup;
  silentSetup.m_bSilent = true;
  CSmtpTestServer silent(m_Home.Path("silent"), silentSetup);
  CSmtpServerSetup wrongHostSetup;
  wrongHostSetup.m_Tls = "implicit";
  wrongHostSetup.m_Cert = CTestCertificates::Get().WrongHostCert();
  wrongHostSetup.m_Key = CTestCertificates::Get().WrongHostKey();
  CSmtpTestServer wrongHost(m_Home.Path("wronghost"), wrongHostSetup);
  CSmtpTestServer good(m_Home.Path("good"));
  ASSERT_TRUE(silent.Started() && wrongHost.Started() && good.Started());

  struct Case
  {
    int m_Port;
    bool m_bSsl;
    std::string m_Cause;
    EMailErrorKind m_Kind;
    // Only the silent server waits it out; a TLS handshake with a busy server may
    // take longer than a second.
    int m_Timeout;
  };
  // Its port is expected to refuse connections, as the first case's cause shows.
  const CHeldPort closed(false);
  // Time-outs are in seconds, as the silent case's text shows for 1.
  const Case cases[] = {
      {closed.Port(), false, "Cannot connect to localhost port", EMailErrorKind::ConnectFailed, 10},
      {silent.Port(), false, "No answer from localhost within 1 second (time-out)", EMailErrorKind::TimedOut, 1},
      {wrongHost.Port(), true, "The certificate of localhost is not accepted", EMailErrorKind::Tls, 10},
  };
  CMailSender sender;
  std::string text;
  for (const Case& c : cases) {
    UseServer(sender, c.m_Port);
    sender.m_SSL = c.m_bSsl;
    sender.m_Timeout = c.m_Timeout;
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_FAILED);
    EXPECT_EQ(text.rfind(c.m_Cause, 0), 0u) << text;
    EXPECT_EQ(sender.GetLastError().m_Kind, c.m_Kind) << text;
    EXPECT_EQ(sender.GetLastError().m_Text, text);
    EXPECT_FALSE(sender.m_bConnected);
    // A message handed over without a Connect first makes the connection itself.
    const CSendOutcome outcome = sender.DeliverEmail(*MakeEmail("bob@example.org"));
    EXPECT_EQ(outcome.m_Result, SR_FAILED);
    // DeliverEmail on its own reports the same text as the failed Connect before it.
    EXPECT_EQ(outcome.StatusText(), text);
    EXPECT_EQ(outcome.m_Error.m_Kind, c.m_Kind);

    // The same sender, switched to the good server with TLS off, must succeed, so nothing from the
    // failure carries over.
    UseServer(sender, good.Port());
    sender.m_SSL = false;
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_SENT) << text;
    EXPECT_FALSE(sender.GetLastError().Failed());
  }
  // One good message per case.
  EXPECT_EQ(good.MessageCount(), 3);
}

TEST_F(MailSenderTest, AWrongPasswordIsAFailureThatNeverShowsThePassword)
{
  CSmtpServerSetup setup;
  setup.m_Auth = "any";
  setup.m_User = "ann";
  setup.m_Password = "right horse";
  CSmtpTestServer server(m_Home.Path("smtp"), setup);
  ASSERT_TRUE(server.Started());
  CMailSender sender;
  UseServer(sender, server.Port());
  // With the name padded like this, the later login with the right password still succeeds.
  sender.m_Username = " ann ";
  sender.m_Password = "wrong battery";
  std::string text;
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_FAILED);
  // The exact text leaves no room for the password to appear in it.
  EXPECT_EQ(text, "Login to localhost failed: 535 5.7.8 Authentication credentials invalid");
  // A refused login, told apart from other refusals: the same one fails every message.
  const IMailSender& asTheRunSeesIt = sender;
  EXPECT_EQ(asTheRunSeesIt.GetLastError().m_Kind, EMailErrorKind::AuthenticationFailed);
  // The SMTP reply is kept split into its code and its text.
  EXPECT_EQ(sender.GetLastError().m_ReplyCode, 535);
  EXPECT_EQ(sender.GetLastError().m_ReplyText, "5.7.8 Authentication credentials invalid");
  // The right password padded with spaces is accepted, as the name was.
  sender.m_Password = " right horse ";
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.org"), text), SR_SENT) << text;
  // Only the second message counts; the refused login sent nothing.
  EXPECT_EQ(server.MessageCount(), 1);
}

TEST_F(MailSenderTest, DirectSendDeliversToTheExchangerOfEachRecipientsDomain)
{
  CTestNameServer dns;
  CSmtpServerSetup setup;
  // The first exchanger offers STARTTLS with a certificate nobody vouches for, and a login.
  setup.m_Tls = "starttls";
  setup.m_Cert = CTestCertificates::Get().StrangerCert();
  setup.m_Key = CTestCertificates::Get().StrangerKey();
  setup.m_Auth = "any";
  // The login is offered but not required; auth.log staying empty shows that direct send does not
  // log in even with a name and password set.
  setup.m_bAuthOptional = true;
  setup.m_User = "ann";
  setup.m_Password = "right horse";
  CSmtpTestServer first(m_Home.Path("first"), setup);
  CSmtpTestServer second(m_Home.Path("second"));
  ASSERT_TRUE(dns.Started() && first.Started() && second.Started());
  // Both exchanger names resolve to loopback ports of the two test servers.
  CkMailMan::SetTestHost("mx.first.test", {{"127.0.0.1", first.Port()}});
  CkMailMan::SetTestHost("mx.second.test", {{"127.0.0.1", second.Port()}});

  CMailSender sender;
  sender.m_MailServerType = MST_DIRECT_SEND;
  // This is the name the exchangers see in EHLO, checked through helo.log below.
  sender.m_HeloHostname = "merge.example.org";
  // Settings of the user's server play no part, the password least of all.
  sender.m_SmtpServer = "smtp.invalid";
  sender.m_Username = "ann";
  sender.m_Password = "right horse";
  std::string text;
  // bob and dan go to first.test, carol and erin to second.test: domains are grouped regardless of
  // case, and cc and bcc join the envelope of their domain.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@first.test, carol@Second.test", "dan@first.test", "erin@second.test"),
                             text),
            SR_SENT)
      << text;
  EXPECT_EQ(text, "Success");
  ASSERT_EQ(first.MessageCount(), 1);
  ASSERT_EQ(second.MessageCount(), 1);
  EXPECT_EQ(first.Envelope(1), (std::vector<std::string>{"ann@example.org", "bob@first.test", "dan@first.test"}));
  EXPECT_EQ(second.Envelope(1), (std::vector<std::string>{"ann@example.org", "carol@Second.test", "erin@second.test"}));
  // Both exchangers receive identical message data.
  EXPECT_EQ(first.Message(1), second.Message(1));
  EXPECT_TRUE(first.Log("auth.log").empty());
  // Greeted twice: before and after STARTTLS.
  EXPECT_EQ(first.Log("helo.log"), (std::vector<std::string>{"merge.example.org", "merge.example.org"}));
  // Direct send leaves no SMTP connection open after the message.
  EXPECT_FALSE(sender.m_MailMan.IsSmtpConnected());

  // One domain refuses: the others still get the message, and the record fails
  // naming the recipients that did not.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@first.test, fail-rcpt-550@second.test", "", "fay@missing.first.test"),
                             text),
            SR_FAILED);
  EXPECT_EQ(first.MessageCount(), 2);
  // One "Not delivered to" prefix, then each failed recipient with its cause in parentheses,
  // joined by "; ".
  EXPECT_EQ(text, "Not delivered to fail-rcpt-550@second.test (mx.second.test refused the recipient "
                  "<fail-rcpt-550@second.test>: 550 5.1.1 <fail-rcpt-550@second.test>: recipient unknown); "
                  "fay@missing.first.test (The domain missing.first.test does not exist (DNS))");
  // With several failures the kind is ServerRejected, even though one of them was a DNS failure.
  EXPECT_EQ(sender.GetLastError().m_Kind, EMailErrorKind::ServerRejected);
  EXPECT_EQ(sender.GetLastError().m_Text, text);

  // With one domain only, the cause alone.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("fay@missing.first.test"), text), SR_FAILED);
  // With a single failed domain its cause is the whole text and the kind is Dns.
  EXPECT_EQ(text, "The domain missing.first.test does not exist (DNS)");
  EXPECT_EQ(sender.GetLastError().m_Kind, EMailErrorKind::Dns);
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("gil@second.test"), text), SR_SENT) << text;
  EXPECT_EQ(second.MessageCount(), 2);
}

TEST_F(MailSenderTest, DirectSendTriesTheNextExchangerWhenOneCannotBeReached)
{
  CTestNameServer dns;
  CSmtpTestServer backup(m_Home.Path("mx2"));
  ASSERT_TRUE(dns.Started() && backup.Started());
  const CHeldPort down(false);
  // The first exchanger points at a port nothing serves, the second at the backup.
  CkMailMan::SetTestHost("mx1.two.test", {{"127.0.0.1", down.Port()}});
  CkMailMan::SetTestHost("mx2.two.test", {{"127.0.0.1", backup.Port()}});

  CMailSender sender;
  sender.m_MailServerType = MST_DIRECT_SEND;
  sender.m_Timeout = 2;
  std::string text;
  // Sent through mx2 after mx1 cannot be reached.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@two.test"), text), SR_SENT) << text;
  EXPECT_EQ(backup.MessageCount(), 1);

  // When none can be reached, the text says so and gives the last one's cause.
  CkMailMan::SetTestHost("mx2.two.test", {{"127.0.0.1", down.Port()}});
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@two.test"), text), SR_FAILED);
  // The text counts the exchangers tried and quotes the last one's cause, which names port 25.
  EXPECT_EQ(text, "None of the 2 mail exchangers of two.test could be used; the last one: Cannot connect to "
                  "mx2.two.test port 25: connection refused");
  // The kind is that of the last exchanger's failure.
  EXPECT_EQ(sender.GetLastError().m_Kind, EMailErrorKind::ConnectFailed);
}

// An SMTP server that offers STARTTLS and cannot go through with it: it answers the
// command with its reply and, when that is 220, hangs up in the handshake. It
// counts the STARTTLS commands and the messages it takes.
class CStartTlsFailingServer
{
public:
  // m_StartTls, m_Messages and m_Reply are declared before m_Server, so they are constructed
  // before the server whose script uses them.
  explicit CStartTlsFailingServer(std::string startTlsReply)
      : m_Reply(std::move(startTlsReply)), m_Server([this](CScriptedConnection& c) { Serve(c); })
  {
  }
  int Port() const { return m_Server.Port(); }
  int Connections() const { return m_Server.Connections(); }

  std::atomic<int> m_StartTls {0};
  std::atomic<int> m_Messages {0};

private:
  // Called once per connection; it returns when the client stops sending lines, when a send fails,
  // or when the STARTTLS reply starts with 220.
  void Serve(CScriptedConnection& c)
  {
    std::string line;
    c.Send("220 scripted ESMTP\r\n");
    while (c.ReadLine(line)) {
      // Commands are told apart by their first four characters; STARTTLS is compared whole because
      // it is longer.
      const std::string verb = line.substr(0, 4);
      if (verb == "EHLO") {
        // Every EHLO offers STARTTLS, including one sent after a refused STARTTLS.
        c.Send("250-scripted\r\n250 STARTTLS\r\n");
      } else if (line == "STARTTLS") {
        ++m_StartTls;
        // Returning ends the connection, which the client sees as a hang-up in the TLS handshake;
        // after any other reply the dialogue goes on in the clear.
        if (!c.Send(m_Reply + "\r\n") || m_Reply.rfind("220", 0) == 0)
          return;
      } else if (verb == "DATA") {
        // Counted before the answer, which the test may look at as soon as it has it.
        if (c.Send("354 go on\r\n") && c.ReadUntilDot()) {
          ++m_Messages;
          c.Send("250 queued\r\n");
        }
      } else {
        // MAIL, RCPT and every other command get 250.
        c.Send(verb == "QUIT" ? "221 bye\r\n" : "250 OK\r\n");
      }
    }
  }

  std::string m_Reply;
  CScriptedServer m_Server;
};

TEST_F(MailSenderTest, DirectSendGoesInTheClearWhenAnExchangersTlsFailsAndARelaySetForTlsNever)
{
  CTestNameServer dns;
  CSmtpServerSetup oldSetup;
  oldSetup.m_Tls = "starttls";
  // This server is capped at TLS 1.1, which the sender does not accept: a relay then fails with a
  // TLS error, while an exchanger still gets the message.
  oldSetup.m_MaxTls = "1.1";
  oldSetup.m_Cert = CTestCertificates::Get().LocalhostCert();
  oldSetup.m_Key = CTestCertificates::Get().LocalhostKey();
  ASSERT_TRUE(dns.Started());

  enum EServer { OLD_TLS, BROKEN_HANDSHAKE, REFUSED };
  struct Case
  {
    const char* m_Name;
    EServer m_Server;
    bool m_bDirect;
    int m_Result;
    EMailErrorKind m_Kind;
    int m_Connections; // of the scripted servers
  };
  // A hang-up in the handshake costs direct send a second connection, which does not try STARTTLS
  // again since m_StartTls stays 1; a refused STARTTLS goes on over the same connection.
  const Case cases[] = {
      {"exchanger offering TLS 1.1 only", OLD_TLS, true, SR_SENT, EMailErrorKind::None, 0},
      {"exchanger hanging up in the handshake", BROKEN_HANDSHAKE, true, SR_SENT, EMailErrorKind::None, 2},
      {"exchanger refusing STARTTLS", REFUSED, true, SR_SENT, EMailErrorKind::None, 1},
      {"relay offering TLS 1.1 only", OLD_TLS, false, SR_FAILED, EMailErrorKind::Tls, 0},
      {"relay hanging up in the handshake", BROKEN_HANDSHAKE, false, SR_FAILED, EMailErrorKind::Tls, 1},
      {"relay refusing STARTTLS", REFUSED, false, SR_FAILED, EMailErrorKind::ServerRejected, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Fresh servers for each case, in directories old1 to old6, so all counts start at zero.
    CSmtpTestServer old(m_Home.Path("old" + std::to_string(++n)), oldSetup);
    // 454 refuses STARTTLS; 220 accepts it and then hangs up.
    CStartTlsFailingServer scripted(c.m_Server == REFUSED ? "454 4.7.0 TLS not available" : "220 go ahead");
    ASSERT_TRUE(old.Started() && scripted.Port() > 0);
    const int port = c.m_Server == OLD_TLS ? old.Port() : scripted.Port();
    CkMailMan::SetTestHost("mx.first.test", {{"127.0.0.1", port}});

    CMailSender sender;
    if (c.m_bDirect) {
      sender.m_MailServerType = MST_DIRECT_SEND;
    } else {
      UseServer(sender, port);
      // For a relay STARTTLS is required, so a failed TLS means no message.
      sender.m_StartTLS = true;
    }
    std::string text;
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@first.test"), text), c.m_Result) << c.m_Name << ": " << text;
    EXPECT_EQ(sender.GetLastError().m_Kind, c.m_Kind) << c.m_Name << ": " << text;
    const int taken = c.m_Result == SR_SENT ? 1 : 0;
    if (c.m_Server == OLD_TLS) {
      EXPECT_EQ(old.MessageCount(), taken) << c.m_Name;
      // The scripted server took no part, so its counters are not checked.
      continue;
    }
    EXPECT_EQ(scripted.m_Messages, taken) << c.m_Name;
    EXPECT_EQ(scripted.m_StartTls, 1) << c.m_Name;
    EXPECT_EQ(scripted.Connections(), c.m_Connections) << c.m_Name;
  }
}

// A server that offers no login and takes every message, counting them; it closes
// its channel (421) at a recipient named "closing".
void TakeWithoutLogin(CScriptedConnection& c, std::atomic<int>& messages)
{
  std::string line;
  c.Send("220 scripted ESMTP\r\n");
  while (c.ReadLine(line)) {
    // Commands are told apart by their first four characters.
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO") {
      // The EHLO reply lists no AUTH, so no login is offered.
      c.Send("250-scripted\r\n250 8BITMIME\r\n");
    } else if (verb == "RCPT" && line.find("<closing@") != std::string::npos) {
      // The 421 answers only that RCPT; the loop keeps reading.
      c.Send("421 4.7.0 closing\r\n");
    } else if (verb == "DATA") {
      if (c.Send("354 go on\r\n") && c.ReadUntilDot()) {
        ++messages;
        c.Send("250 queued\r\n");
      }
    } else {
      c.Send(verb == "QUIT" ? "221 bye\r\n" : "250 OK\r\n");
    }
  }
}

TEST_F(MailSenderTest, OnlyTheLoginChosenInTheSettingsMustBeOffered)
{
  std::atomic<int> messages{0};
  CScriptedServer server([&](CScriptedConnection& c) { TakeWithoutLogin(c, messages); });
  ASSERT_GT(server.Port(), 0);
  // Only AUTH_SMTP needs a login offer; AUTH_NONE and AUTH_POP deliver without one.
  const std::pair<int, int> cases[] = {{AUTH_SMTP, SR_FAILED}, {AUTH_NONE, SR_SENT}, {AUTH_POP, SR_SENT}};
  for (const auto& [authentication, result] : cases) {
    CMailSender sender;
    UseServer(sender, server.Port());
    // The name and password go along whatever the authentication type.
    sender.m_Username = "ann";
    sender.m_Password = "right horse";
    sender.m_AuthenticationType = authentication;
    std::string text;
    EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.com"), text), result) << authentication << ": " << text;
    // The failure is LoginUnavailable, distinct from a refused login.
    EXPECT_EQ(sender.GetLastError().m_Kind, result == SR_FAILED ? EMailErrorKind::LoginUnavailable : EMailErrorKind::None)
        << text;
  }
  // Two deliveries: one for AUTH_NONE and one for AUTH_POP.
  EXPECT_EQ(messages.load(), 2);
}

TEST_F(MailSenderTest, AnExchangerClosingItsChannelFailsOnlyItsMessage)
{
  // One domain's exchanger says nothing of the next record's: the run goes on.
  CTestNameServer dns;
  std::atomic<int> messages{0};
  CScriptedServer exchanger([&](CScriptedConnection& c) { TakeWithoutLogin(c, messages); });
  ASSERT_TRUE(dns.Started() && exchanger.Port() > 0);
  // Both domains lead to the same scripted server.
  CkMailMan::SetTestHost("mx.first.test", {{"127.0.0.1", exchanger.Port()}});
  CkMailMan::SetTestHost("mx.second.test", {{"127.0.0.1", exchanger.Port()}});
  CMailSender sender;
  sender.m_MailServerType = MST_DIRECT_SEND;
  std::string text;
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@first.test", "closing@second.test"), text), SR_FAILED);
  EXPECT_EQ(sender.GetLastError().m_ReplyCode, 421) << text;
  EXPECT_EQ(sender.GetLastError().m_Kind, EMailErrorKind::ServerRejected) << text;
  // Only first.test's message was taken; the 421 failed the record without stopping the other
  // domain's delivery.
  EXPECT_EQ(messages.load(), 1);
}

TEST_F(MailSenderTest, InternationalDomainNamesGoOutInAscii)
{
  CTestNameServer dns;
  // A server that takes nothing but ASCII in the envelope and the header.
  CSmtpServerSetup setup;
  setup.m_bSmtpUtf8 = false;
  CSmtpTestServer exchanger(m_Home.Path("mx"), setup);
  ASSERT_TRUE(dns.Started() && exchanger.Started());
  CkMailMan::SetTestHost("mx.first.test", {{"127.0.0.1", exchanger.Port()}});

  CMailSender sender;
  sender.m_MailServerType = MST_DIRECT_SEND;
  // The non-ASCII domains in To and Cc differ in case; both must reach the server in one ASCII
  // form.
  auto email = MakeEmail("B\xC3\xB6" "b <bob@b\xC3\xBC" "cher.test>", "carol@B\xC3\x9C" "CHER.test");
  email->put_From("Ann <ann@b\xC3\xBC" "cher.test>");
  std::string text;
  EXPECT_EQ(SendAsTheRunDoes(sender, *email, text), SR_SENT) << text;
  ASSERT_EQ(exchanger.MessageCount(), 1);
  // The envelope carries every domain in its ASCII form, the same for both spellings.
  EXPECT_EQ(exchanger.Envelope(1), (std::vector<std::string>{"ann@xn--bcher-kva.test", "bob@xn--bcher-kva.test",
                                                             "carol@xn--bcher-kva.test"}));
  const CParsedMessage parsed = CParsedMessage::Parse(exchanger.Message(1));
  EXPECT_EQ(parsed.All("address:from"), (std::vector<std::string>{"ann@xn--bcher-kva.test"}));
  EXPECT_EQ(parsed.All("address:to"), (std::vector<std::string>{"bob@xn--bcher-kva.test"}));
  // The display name stays as given; only the addresses are converted.
  EXPECT_EQ(parsed.All("name:to"), (std::vector<std::string>{"B\xC3\xB6" "b"}));
  EXPECT_EQ(parsed.All("address:cc"), (std::vector<std::string>{"carol@xn--bcher-kva.test"}));
  // The parser found no defects in the header.
  EXPECT_TRUE(parsed.All("defect").empty());
}

TEST_F(MailSenderTest, PopBeforeSmtpLogin)
{
  const CTestCertificates& certs = CTestCertificates::Get();
  CTestPop3Server pop3(certs.LocalhostCert(), certs.LocalhostKey());
  ASSERT_TRUE(pop3.Started());
  const std::string port = std::to_string(pop3.Port());
  // The arguments are host, user, password, port as text and time-out; the result is true only for
  // a login the POP3 server accepts.
  EXPECT_TRUE(CMailSender::PopBeforeSmtpLogin("localhost", "ann", "right horse", port, 5));
  EXPECT_FALSE(CMailSender::PopBeforeSmtpLogin("localhost", "ann", "wrong battery", port, 5));
  const CHeldPort closed(false);
  // A port nothing listens on gives false as well.
  EXPECT_FALSE(CMailSender::PopBeforeSmtpLogin("localhost", "ann", "right horse", std::to_string(closed.Port()), 5));
}

TEST_F(MailSenderTest, AFailedPopLoginIsNamedByTheMessagesThatThenFail)
{
  CSmtpTestServer server(m_Home.Path("smtp"));
  ASSERT_TRUE(server.Started());
  const CHeldPort closed(false);
  CMailSender sender;
  UseServer(sender, server.Port());
  // AUTH_POP has the sender log in at the POP server before sending; this one points at a closed
  // port.
  sender.m_AuthenticationType = AUTH_POP;
  sender.m_PopServer = "127.0.0.1";
  sender.m_PopPort = std::to_string(closed.Port());
  std::string text;
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("fail-rcpt-550@example.com"), text), SR_FAILED);
  // GetPopLoginFailure still holds the POP error text after the send.
  const std::string popFailure = sender.GetPopLoginFailure();
  EXPECT_EQ(popFailure.rfind("Cannot connect to 127.0.0.1 port " + std::to_string(closed.Port()), 0), 0u)
      << popFailure;
  // The SMTP failure comes first, followed by the POP failure after "; the POP login before it
  // failed: ".
  EXPECT_EQ(text, "localhost refused the recipient <fail-rcpt-550@example.com>: 550 5.1.1 "
                  "<fail-rcpt-550@example.com>: recipient unknown; the POP login before it failed: " + popFailure);
  // The login is not judged: a message the server takes went through.
  EXPECT_EQ(SendAsTheRunDoes(sender, *MakeEmail("bob@example.com"), text), SR_SENT);
  EXPECT_EQ(text, "Success");
  EXPECT_EQ(server.MessageCount(), 1);
}

TEST_F(MailSenderTest, PopBeforeSmtpWaitsForAServerThatFallsSilentOnlyAsLongAsTheUsersTimeOut)
{
  // The first script never greets.
  const CScriptedServer::Script scripts[] = {
      [](CScriptedConnection& c) { c.Pause(10000); },
      // Greets, then never answers.
      [](CScriptedConnection& c) {
        if (c.Send("+OK ready\r\n"))
          c.Pause(10000);
      },
  };
  for (const CScriptedServer::Script& script : scripts) {
    CScriptedServer server(script);
    ASSERT_GT(server.Port(), 0);
    // The login comes with the sender's first connection, bounded by its time-out.
    CMailSender sender;
    // Direct send, so no SMTP server has to be set.
    sender.m_MailServerType = MST_DIRECT_SEND;
    sender.m_AuthenticationType = AUTH_POP;
    sender.m_PopServer = "127.0.0.1";
    sender.m_PopPort = std::to_string(server.Port());
    sender.m_Timeout = 1;
    const auto start = std::chrono::steady_clock::now();
    // Connect succeeds although the POP server hangs, within 3 seconds for a 1-second time-out.
    EXPECT_TRUE(sender.Connect());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
}

TEST_F(MailSenderTest, ASenderForPopBeforeSmtpLogsInOnceBeforeItsFirstConnection)
{
  const CTestCertificates& certs = CTestCertificates::Get();
  CTestPop3Server pop3(certs.LocalhostCert(), certs.LocalhostKey());
  ASSERT_TRUE(pop3.Started());
  CSmtpTestServer server(m_Home.Path("smtp"));
  ASSERT_TRUE(server.Started());
  CMailSender sender;
  UseServer(sender, server.Port());
  sender.m_AuthenticationType = AUTH_POP;
  sender.m_PopServer = "localhost";
  sender.m_PopPort = std::to_string(pop3.Port());
  sender.m_Username = "ann";
  sender.m_Password = "right horse";
  const auto email = MakeEmail("bob@example.com");
  std::string text;
  // Whatever the SMTP server makes of the login that goes with every connection.
  for (int i = 0; i < 2; ++i)
    SendAsTheRunDoes(sender, *email, text);
  // The lines of the POP3 server's log that record ann's login.
  const std::string logins = pop3.LogLinesWith("Login: user=<ann>", 1);
  // Counting newlines counts those lines: one login for two messages.
  EXPECT_EQ(std::count(logins.begin(), logins.end(), '\n'), 1) << logins;
}

}
