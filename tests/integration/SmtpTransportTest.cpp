/*
 * Integration tests that drive CkMailMan against two kinds of local server. A CSmtpTestServer
 * keeps what it receives (messages, envelopes, logs such as helo.log, options.log and auth.log)
 * under a folder of the fixture's home. A CScriptedServer instead runs an inline script that
 * answers each line the client sends. Each test builds its own server and client, makes the client
 * send, and then checks the outcome on both sides: what arrived and which log lines were written,
 * and the kind, reply code and text of the client's CMailError. Some tests also change
 * process-wide client settings through static CkMailMan calls before they start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "CScriptedServer.h"
#include "CServerProcess.h"
#include "CSmtpTestServer.h"
#include "CStalledPort.h"
#include "CTestCertificates.h"
#include "MailServerTest.h"
#include "mail/GreetingName.h"

namespace {

// The lone "." line and the line that starts with ".." test dot-stuffing in both directions. The
// server must store this text byte for byte (see the Message check below), so the client has to
// double the leading dots and the server has to strip them again.
const std::string MIME = "From: Ann <ann@example.org>\r\n"
                         "To: bob@example.org\r\n"
                         "Subject: Hello\r\n"
                         "\r\n"
                         "Hello Bob,\r\n"
                         ".\r\n"
                         "..a line that starts with dots\r\n";

// Fixture for the tests below; m_Home comes from MailServerTest and supplies a folder for each
// server.
class SmtpTransportTest : public MailServerTest
{
protected:
  // Uses the name "localhost" rather than an address, so that the localhost test certificate
  // matches the host the client connects to. The 5-second connect time-out keeps a broken server
  // from stalling the suite.
  static void PointAt(CkMailMan& client, const CSmtpTestServer& server)
  {
    client.put_SmtpHost("localhost");
    client.put_SmtpPort(server.Port());
    client.put_ConnectTimeout(5);
  }

  // Sends the fixed MIME from ann to one recipient without opening a connection first. This relies
  // on SendMime connecting on its own, which SendEmailOpensAConnectionWhenNoneIsOpen checks.
  static bool SendOne(CkMailMan& client, const std::string& to = "bob@example.org")
  {
    return client.SendMime("ann@example.org", {to}, MIME);
  }

  // Loops give each server a fresh name such as "tls3", so that the logs and messages of earlier
  // cases do not mix into the counts of later ones.
  std::string Folder(const std::string& name) const { return m_Home.Path(name); }
};

// Two messages go over one explicitly opened connection. Message and Envelope are indexed from 1.
// Envelope lists the sender first and then every recipient. helo.log holds a single name because
// the client greets only once per connection. After a success, lastErrorText contains no "<error>"
// entry.
TEST_F(SmtpTransportTest, DeliversTheMessageWithItsEnvelopeAndGreetingName)
{
  CSmtpTestServer server(Folder("smtp"));
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  PointAt(client, server);
  client.put_HeloHostname("merge.example.org");
  ASSERT_TRUE(client.OpenSmtpConnection()) << client.LastError().m_Text;
  ASSERT_TRUE(client.SendMime("ann@example.org", {"bob@example.org", "carol@example.net"}, MIME))
      << client.LastError().m_Text;
  // A second message on the same connection.
  ASSERT_TRUE(SendOne(client)) << client.LastError().m_Text;
  EXPECT_TRUE(client.CloseSmtpConnection());

  ASSERT_EQ(server.MessageCount(), 2);
  EXPECT_EQ(server.Message(1), MIME);
  EXPECT_EQ(server.Envelope(1), (std::vector<std::string>{"ann@example.org", "bob@example.org", "carol@example.net"}));
  EXPECT_EQ(server.Log("helo.log"), (std::vector<std::string>{"merge.example.org"}));
  EXPECT_FALSE(client.LastError().Failed());
  EXPECT_EQ(client.lastErrorText().find("<error>"), std::string::npos);
}

TEST_F(SmtpTransportTest, WithoutAGreetingNameTheClientGivesItsFullNameOrItsAddress)
{
  CSmtpTestServer server(Folder("smtp"));
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(server.Port());
  ASSERT_TRUE(SendOne(client)) << client.LastError().m_Text;
  const std::string fullName = FullyQualifiedHostName();
  EXPECT_EQ(server.Log("helo.log"), (std::vector<std::string>{fullName.empty() ? "[127.0.0.1]" : fullName}));
}

// Sending with no open connection makes the client connect by itself, and the connection stays
// open after the message has gone.
TEST_F(SmtpTransportTest, SendEmailOpensAConnectionWhenNoneIsOpen)
{
  CSmtpTestServer server(Folder("smtp"));
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  PointAt(client, server);
  ASSERT_TRUE(SendOne(client)) << client.LastError().m_Text;
  EXPECT_TRUE(client.IsSmtpConnected());
  EXPECT_EQ(server.MessageCount(), 1);
}

// The special sender and recipient addresses make CSmtpTestServer refuse at MAIL, at RCPT or at
// DATA, or drop the connection after the data. After each refusal the connection is closed, so the
// SendOne that follows must reconnect on the same client object. delivered counts the messages
// that really arrived, one per case.
TEST_F(SmtpTransportTest, EveryRefusalCarriesTheServersReplyAndTheNextMessageGoesThrough)
{
  struct Case
  {
    std::string m_From;
    std::vector<std::string> m_To;
    std::vector<std::string> m_Fragments; // the error holds one of them
    EMailErrorKind m_Kind;
    int m_ReplyCode;
  };
  const EMailErrorKind REJECTED = EMailErrorKind::ServerRejected;
  const Case cases[] = {
      {"fail-mail-451@example.org", {"bob@example.org"}, {"refused the sender <fail-mail-451@example.org>: 451 4.3.0"}, REJECTED, 451},
      {"fail-mail-550@example.org", {"bob@example.org"}, {": 550 4.3.0 sender fail-mail-550@example.org turned away"}, REJECTED, 550},
      {"ann@example.org", {"fail-rcpt-550@example.org"}, {"refused the recipient <fail-rcpt-550@example.org>: 550 5.1.1"}, REJECTED, 550},
      // All recipients or none: one refusal stops the message for the others too.
      {"ann@example.org", {"bob@example.org", "fail-rcpt-450@example.org"}, {"<fail-rcpt-450@example.org>: 450"}, REJECTED, 450},
      {"ann@example.org", {"fail-data-554@example.org"}, {"refused the message: 554 5.6.0 message refused"}, REJECTED, 554},
      {"ann@example.org", {"fail-data-452@example.org"}, {"refused the message: 452"}, REJECTED, 452},
      // The whole message may be out before the server hangs up: the client cannot
      // tell that it did not keep it.
      {"ann@example.org",
       {"drop-data@example.org"},
       {"the connection was lost after the message was sent, so it may have arrived", "localhost closed the connection",
        "Connection to localhost broken"},
       EMailErrorKind::ConnectionLost,
       0},
  };
  CSmtpTestServer server(Folder("smtp"));
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  PointAt(client, server);
  int delivered = 0;
  for (const Case& c : cases) {
    // Stream the first recipient so that a failing case can be identified in the output.
    EXPECT_FALSE(client.SendMime(c.m_From, c.m_To, MIME)) << c.m_To[0];
    const CMailError& error = client.LastError();
    bool named = false;
    // Any one fragment is enough. In the dropped-connection case the wording depends on the moment
    // the loss is noticed.
    for (const std::string& fragment : c.m_Fragments)
      named = named || error.m_Text.find(fragment) != std::string::npos;
    EXPECT_TRUE(named) << error.m_Text;
    EXPECT_EQ(error.m_Kind, c.m_Kind) << error.m_Text;
    EXPECT_EQ(error.m_ReplyCode, c.m_ReplyCode) << error.m_Text;
    // Skipped when the reply code is 0, as in the lost-connection case, where there is no server
    // reply to check.
    if (c.m_ReplyCode != 0) {
      // The text ends with the server's own reply.
      EXPECT_EQ(error.m_Text.find(error.m_ReplyText), error.m_Text.size() - error.m_ReplyText.size()) << error.m_Text;
    }
    // The log still records the failure for a person tracing the conversation.
    EXPECT_NE(client.lastErrorText().find("<error>"), std::string::npos) << client.lastErrorText();
    // Every refusal leaves the client disconnected.
    EXPECT_FALSE(client.IsSmtpConnected());
    EXPECT_EQ(server.MessageCount(), delivered);

    ASSERT_TRUE(SendOne(client)) << client.LastError().m_Text;
    EXPECT_EQ(server.MessageCount(), ++delivered);
  }
}

// An address containing CR LF would smuggle in a second RCPT command, and an empty sender has no
// address to give. Both are turned away locally with kind Local. Because the server's message
// count stays 0, nothing reached it in either case.
TEST_F(SmtpTransportTest, AddressesThatWouldAddCommandsAreNotSent)
{
  CSmtpTestServer server(Folder("smtp"));
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  PointAt(client, server);
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org>\r\nRCPT TO:<eve@example.org"}, MIME));
  EXPECT_NE(client.LastError().m_Text.find("cannot be used"), std::string::npos) << client.LastError().m_Text;
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Local);
  EXPECT_FALSE(client.SendMime("", {"bob@example.org"}, MIME));
  EXPECT_NE(client.LastError().m_Text.find("no sender address"), std::string::npos);
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Local);
  EXPECT_EQ(server.MessageCount(), 0);
}

// Runs every case once against a server without SMTPUTF8 and once against a server that offers it.
// Each pass has its own folder, utf8-1 or utf8-2, so the message counts start over.
TEST_F(SmtpTransportTest, TextBeyondAsciiInTheEnvelopeOrTheHeaderNeedsSmtpUtf8)
{
  struct Case
  {
    const char* m_Name;
    std::string m_From;
    std::string m_Header;
    bool m_bNeedsUtf8;
  };
  const Case cases[] = {
      {"ASCII", "ann@example.org", "Subject: Hello\r\n", false},
      // An 8-bit body goes as 8BITMIME; only the header and the envelope count.
      {"8-bit body only", "ann@example.org", "Subject: Hello\r\nContent-Type: text/plain; charset=utf-8\r\n", false},
      {"8-bit subject", "ann@example.org", "Subject: Gr\xC3\xBC\xC3\x9F" "e\r\n", true},
      {"8-bit address in a header", "ann@example.org", "Reply-To: j\xC3\xB6rg@example.org\r\n", true},
      {"8-bit sender address", "j\xC3\xB6rg@example.org", "Subject: Hello\r\n", true},
  };
  int n = 0;
  for (const bool offered : {false, true}) {
    CSmtpServerSetup setup;
    setup.m_bSmtpUtf8 = offered;
    CSmtpTestServer server(Folder("utf8-" + std::to_string(++n)), setup);
    ASSERT_TRUE(server.Started());
    CkMailMan client;
    PointAt(client, server);
    int sent = 0;
    for (const Case& c : cases) {
      // Every body carries non-ASCII bytes, so only the header and the sender decide whether
      // SMTPUTF8 is needed.
      const std::string mime = "From: " + c.m_From + "\r\nTo: bob@example.org\r\n" + c.m_Header + "\r\nGr\xC3\xBC\xC3\x9F\r\n";
      // Example: when the extension is not offered, the "8-bit subject" case gives false for goes.
      // SendMime must then fail locally with the fixed text, and the server's count does not
      // change.
      const bool goes = offered || !c.m_bNeedsUtf8;
      EXPECT_EQ(client.SendMime(c.m_From, {"bob@example.org"}, mime), goes) << c.m_Name << client.LastError().m_Text;
      if (!goes) {
        EXPECT_EQ(client.LastError().m_Text,
                  "localhost does not take addresses or header text with non-ASCII characters (no SMTPUTF8); "
                  "nothing was sent");
        EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Local);
        continue;
      }
      ASSERT_EQ(server.MessageCount(), ++sent) << c.m_Name;
      EXPECT_EQ(server.Message(sent), mime) << c.m_Name;
      // The last options.log entry must name SMTPUTF8 exactly when the case needs it. The
      // parameter is therefore not requested for pure-ASCII mail, even when the server offers it.
      const std::string options = server.Log("options.log").back();
      EXPECT_EQ(options.find("SMTPUTF8") != std::string::npos, c.m_bNeedsUtf8) << c.m_Name << ": " << options;
    }
  }
}

// The client counts the message as it will go on the wire and compares that with the limit the
// server gives after SIZE in its EHLO answer. A message over the limit is refused locally, before
// MAIL is sent.
TEST_F(SmtpTransportTest, TheMessageSizeIsDeclaredAndAMessageOverTheServersLimitIsNotUploaded)
{
  // 33 bytes as it goes: the line ends count as CR LF, the doubled dot does not.
  const std::string mime = "Subject: Hi\n\n.hidden dot\nend";
  struct Case
  {
    std::string m_Extension; // in the answer to EHLO
    std::string m_MailCommand;
    bool m_bSent;
  };
  const std::string mail = "MAIL FROM:<ann@example.org>";
  // SIZE with no number, with 0 or with text that is not a number still makes the client declare
  // SIZE=33, and the message is sent. A limit of 32, even after a tab, means no MAIL command (an
  // empty string) and no upload.
  const Case cases[] = {
      {"8BITMIME", mail, true},
      {"SIZE", mail + " SIZE=33", true},
      {"SIZE 0", mail + " SIZE=33", true},
      {"SIZE 33", mail + " SIZE=33", true},
      {"SIZE lots", mail + " SIZE=33", true},
      {"SIZE\t 32", "", false},
      {"SIZE 32", "", false},
  };
  for (const Case& c : cases) {
    std::string mailCommand;
    std::atomic<bool> uploaded {false};
    // The script answers EHLO with the case's extension and takes the upload after DATA. Every
    // other line gets 250 OK, and the MAIL line is kept so that its SIZE parameter can be
    // compared.
    CScriptedServer server([&](CScriptedConnection& connection) {
      std::string line;
      connection.Send("220 scripted\r\n");
      while (connection.ReadLine(line)) {
        if (line.rfind("EHLO", 0) == 0) {
          connection.Send("250-scripted\r\n250 " + c.m_Extension + "\r\n");
        } else if (line == "DATA") {
          uploaded = connection.Send("354 go on\r\n") && connection.ReadUntilDot();
          connection.Send("250 queued\r\n");
        } else {
          if (line.rfind("MAIL", 0) == 0)
            mailCommand = line;
          connection.Send("250 OK\r\n");
        }
      }
    });
    // A port of 0 would mean that the scripted server is not listening.
    ASSERT_GT(server.Port(), 0);
    CkMailMan client;
    client.put_SmtpHost("127.0.0.1");
    client.put_SmtpPort(server.Port());
    client.put_ConnectTimeout(5);
    EXPECT_EQ(client.SendMime("ann@example.org", {"bob@example.org"}, mime), c.m_bSent)
        << c.m_Extension << ": " << client.LastError().m_Text;
    EXPECT_EQ(mailCommand, c.m_MailCommand) << c.m_Extension;
    EXPECT_EQ(uploaded, c.m_bSent) << c.m_Extension;
    if (!c.m_bSent) {
      EXPECT_EQ(client.LastError().m_Text,
                "The message (33 bytes) is larger than 127.0.0.1 takes (at most 32 bytes); it was not sent");
      EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Local);
    }
  }
}

// A held port that is closed gives ConnectFailed with "connection refused". A silent server
// accepts the connection but never greets, which gives TimedOut with a message naming the
// one-second limit. The upper bound of 5 seconds shows that the client does not wait much beyond
// its time-out.
TEST_F(SmtpTransportTest, ARefusedConnectionAndATimeOutAreToldApart)
{
  const CHeldPort closed(false);
  CkMailMan refused;
  refused.put_SmtpHost("127.0.0.1");
  refused.put_SmtpPort(closed.Port());
  EXPECT_FALSE(refused.OpenSmtpConnection());
  EXPECT_EQ(refused.LastError().m_Text,
            "Cannot connect to 127.0.0.1 port " + std::to_string(closed.Port()) + ": connection refused");
  EXPECT_EQ(refused.LastError().m_Kind, EMailErrorKind::ConnectFailed);

  CSmtpServerSetup silent;
  silent.m_bSilent = true;
  CSmtpTestServer server(Folder("silent"), silent);
  ASSERT_TRUE(server.Started());
  CkMailMan waiting;
  waiting.put_SmtpHost("127.0.0.1");
  waiting.put_SmtpPort(server.Port());
  waiting.put_ConnectTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendOne(waiting));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(waiting.LastError().m_Text, "No answer from 127.0.0.1 within 1 second (time-out)");
  EXPECT_EQ(waiting.LastError().m_Kind, EMailErrorKind::TimedOut);
}

// SetTestHost makes "twice.test" resolve to the given address and port pairs in order. The first
// pair is a stalled port.
TEST_F(SmtpTransportTest, AnAddressThatDoesNotAnswerLeavesTimeForTheNext)
{
  CSmtpTestServer server(Folder("smtp"));
  const CStalledPort down;
  ASSERT_TRUE(server.Started() && down.Port() > 0);
  // A host with two addresses, the first of which is down.
  CkMailMan::SetTestHost("twice.test", {{"127.0.0.1", down.Port()}, {"127.0.0.1", server.Port()}});
  CkMailMan client;
  client.put_SmtpHost("twice.test");
  client.put_ConnectTimeout(2);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(SendOne(client)) << client.LastError().m_Text;
  // The connect time-out is 2 seconds, but the whole send must finish in under 1.9 seconds. The
  // stalled first address may therefore not use up the full time-out before the second address is
  // tried.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
  EXPECT_EQ(server.MessageCount(), 1);

  // Both down: the whole time-out is spent, and no more.
  CkMailMan::SetTestHost("twice.test", {{"127.0.0.1", down.Port()}, {"127.0.0.1", down.Port()}});
  // With both addresses stalled and a 1-second time-out, finishing in under 1.5 seconds shows that
  // the time-out covers the whole attempt rather than each address.
  CkMailMan lost;
  lost.put_SmtpHost("twice.test");
  lost.put_ConnectTimeout(1);
  const auto again = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendOne(lost));
  EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(1500));
  EXPECT_EQ(lost.LastError().m_Kind, EMailErrorKind::TimedOut);
}

// One TLS case. m_ServerTls is the server's mode ("implicit", "starttls" or "none"), m_bSsl asks
// for implicit TLS, and m_bStartTls demands STARTTLS. Every one of m_Fragments must appear in the
// error text.
struct TlsCase
{
  const char* m_Name;
  std::string m_ServerTls;
  int m_Cert; // 0 localhost, 1 wrong host, 2 unknown CA
  bool m_bSsl;
  bool m_bStartTls;
  bool m_bSent;
  std::vector<std::string> m_Fragments;
};

// Each failure, including a server that does not offer STARTTLS when it is demanded, must have
// kind Tls and must leave the server with no message. Each success must end with kind None.
TEST_F(SmtpTransportTest, TlsIsVerifiedAgainstTheTrustedCasAndTheHostName)
{
  const TlsCase cases[] = {
      {"implicit", "implicit", 0, true, false, true, {}},
      {"starttls", "starttls", 0, false, true, true, {}},
      {"implicit, wrong host", "implicit", 1, true, false, false,
       {"The certificate of localhost is not accepted", "does not match"}},
      {"starttls, wrong host", "starttls", 1, false, true, false, {"does not match"}},
      {"implicit, unknown CA", "implicit", 2, true, false, false,
       {"The certificate of localhost is not accepted", "issuer is unknown"}},
      {"starttls, unknown CA", "starttls", 2, false, true, false, {"issuer is unknown"}},
      {"starttls demanded, not offered", "none", 0, false, true, false,
       {"localhost does not offer STARTTLS; nothing was sent without encryption"}},
      {"implicit TLS to a plain server", "none", 0, true, false, false, {"TLS with localhost failed"}},
  };
  const CTestCertificates& certs = CTestCertificates::Get();
  const std::pair<std::string, std::string> pairs[] = {{certs.LocalhostCert(), certs.LocalhostKey()},
                                                        {certs.WrongHostCert(), certs.WrongHostKey()},
                                                        {certs.StrangerCert(), certs.StrangerKey()}};
  int n = 0;
  for (const TlsCase& c : cases) {
    CSmtpServerSetup setup;
    setup.m_Tls = c.m_ServerTls;
    // The index in m_Cert picks the certificate and key pair from the array above, in the order 0,
    // 1, 2 that its field comment gives.
    std::tie(setup.m_Cert, setup.m_Key) = pairs[c.m_Cert];
    CSmtpTestServer server(Folder("tls" + std::to_string(++n)), setup);
    ASSERT_TRUE(server.Started()) << c.m_Name;
    CkMailMan client;
    PointAt(client, server);
    client.put_SmtpSsl(c.m_bSsl);
    client.put_StartTLS(c.m_bStartTls);
    EXPECT_EQ(SendOne(client), c.m_bSent) << c.m_Name << "\n" << client.LastError().m_Text;
    EXPECT_EQ(server.MessageCount(), c.m_bSent ? 1 : 0) << c.m_Name;
    EXPECT_EQ(client.LastError().m_Kind, c.m_bSent ? EMailErrorKind::None : EMailErrorKind::Tls) << c.m_Name;
    for (const std::string& fragment : c.m_Fragments)
      EXPECT_NE(client.LastError().m_Text.find(fragment), std::string::npos) << c.m_Name << "\n" << client.LastError().m_Text;
  }
}

// The server is capped at TLS 1.1 or 1.2. With a 1.1 cap, a strict client fails and its error text
// begins with "TLS with localhost failed". An opportunistic client instead sends in the clear.
TEST_F(SmtpTransportTest, NoTlsVersionBefore12IsAccepted)
{
  struct Case
  {
    std::string m_ServerTls;
    std::string m_MaxTls;
    bool m_bOpportunistic;
    bool m_bSent;
  };
  const Case cases[] = {
      {"implicit", "1.1", false, false},
      {"starttls", "1.1", false, false},
      // An exchanger's encryption is taken without checks, but not an old version:
      // the message goes in the clear instead.
      {"starttls", "1.1", true, true},
      {"implicit", "1.2", false, true},
      {"starttls", "1.2", false, true},
  };
  const CTestCertificates& certs = CTestCertificates::Get();
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = c.m_ServerTls + " " + c.m_MaxTls + (c.m_bOpportunistic ? " opportunistic" : "");
    CSmtpServerSetup setup;
    setup.m_Tls = c.m_ServerTls;
    setup.m_MaxTls = c.m_MaxTls;
    setup.m_Cert = certs.LocalhostCert();
    setup.m_Key = certs.LocalhostKey();
    CSmtpTestServer server(Folder("version" + std::to_string(++n)), setup);
    ASSERT_TRUE(server.Started()) << name;
    CkMailMan client;
    PointAt(client, server);
    // Implicit cases use SmtpSsl. STARTTLS is demanded only in the strict starttls cases, while
    // the opportunistic case leaves the choice of TLS to OpportunisticTls.
    client.put_SmtpSsl(c.m_ServerTls == "implicit");
    client.put_StartTLS(c.m_ServerTls == "starttls" && !c.m_bOpportunistic);
    client.put_OpportunisticTls(c.m_bOpportunistic);
    EXPECT_EQ(SendOne(client), c.m_bSent) << name << "\n" << client.LastError().m_Text;
    EXPECT_EQ(server.MessageCount(), c.m_bSent ? 1 : 0) << name;
    if (!c.m_bSent) {
      EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::Tls) << name;
      EXPECT_EQ(client.LastError().m_Text.rfind("TLS with localhost failed", 0), 0u) << client.LastError().m_Text;
    }
  }
}

// SetExtraCaFile("") takes the test CA away, so the localhost certificate that the "implicit" TLS
// case accepts is now refused as "not accepted".
TEST_F(SmtpTransportTest, WithoutTheTestCaTheServerIsNotTrusted)
{
  CkMailMan::SetExtraCaFile("");
  CSmtpServerSetup setup;
  setup.m_Tls = "implicit";
  setup.m_Cert = CTestCertificates::Get().LocalhostCert();
  setup.m_Key = CTestCertificates::Get().LocalhostKey();
  CSmtpTestServer server(Folder("smtp"), setup);
  ASSERT_TRUE(server.Started());
  CkMailMan client;
  PointAt(client, server);
  client.put_SmtpSsl(true);
  EXPECT_FALSE(SendOne(client));
  EXPECT_NE(client.LastError().m_Text.find("not accepted"), std::string::npos) << client.LastError().m_Text;
}

// The server accepts only the password "right horse" for ann with the given mechanism. It writes
// one auth.log line per attempt, with the mechanism in capitals followed by "ok" or "refused".
TEST_F(SmtpTransportTest, LoginWithPlainAndLogin)
{
  struct Case
  {
    std::string m_Mechanism;
    std::string m_Password;
    bool m_bSent;
  };
  const Case cases[] = {
      {"plain", "right horse", true},
      {"login", "right horse", true},
      {"plain", "wrong battery", false},
      {"login", "wrong battery", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    CSmtpServerSetup setup;
    setup.m_Auth = c.m_Mechanism;
    setup.m_User = "ann";
    setup.m_Password = "right horse";
    CSmtpTestServer server(Folder("auth" + std::to_string(++n)), setup);
    ASSERT_TRUE(server.Started());
    CkMailMan client;
    PointAt(client, server);
    client.put_SmtpUsername("ann");
    client.put_SmtpPassword(c.m_Password);
    EXPECT_EQ(SendOne(client), c.m_bSent) << c.m_Mechanism << "\n" << client.LastError().m_Text;
    EXPECT_EQ(server.MessageCount(), c.m_bSent ? 1 : 0);
    const std::string mechanism = c.m_Mechanism == "plain" ? "PLAIN" : "LOGIN";
    EXPECT_EQ(server.Log("auth.log"), (std::vector<std::string>{mechanism + (c.m_bSent ? " ok" : " refused")}));
    if (!c.m_bSent) {
      EXPECT_EQ(client.LastError().m_Text.rfind("Login to localhost failed: 535", 0), 0u) << client.LastError().m_Text;
      EXPECT_EQ(client.LastError().m_ReplyCode, 535);
    }
    // The password must not appear in the error text or in the conversation log, whether the login
    // succeeds or fails.
    EXPECT_EQ(client.LastError().m_Text.find(c.m_Password), std::string::npos);
    EXPECT_EQ(client.lastErrorText().find(c.m_Password), std::string::npos);
  }
}

// The same refusal text is scripted either at the last step of the login or at MAIL. Only refusals
// that concern the credentials, here 535, 534 and 530, during the login count as
// AuthenticationFailed. A temporary failure, an unknown mechanism, or a 530 sent to MAIL without
// any login count as ServerRejected.
TEST_F(SmtpTransportTest, ARefusedLoginIsToldApartFromOtherRefusals)
{
  struct Case
  {
    std::string m_Mechanism; // offered in the answer to EHLO
    std::string m_Refusal;   // to the last step of the login, or to MAIL
    bool m_bLogin;
    EMailErrorKind m_Kind;
  };
  const EMailErrorKind REFUSED_LOGIN = EMailErrorKind::AuthenticationFailed;
  const EMailErrorKind REJECTED = EMailErrorKind::ServerRejected;
  const Case cases[] = {
      {"PLAIN", "535 5.7.8 Authentication credentials invalid", true, REFUSED_LOGIN},
      {"LOGIN", "535 5.7.8 Authentication credentials invalid", true, REFUSED_LOGIN},
      {"PLAIN", "534 5.7.9 Authentication mechanism is too weak", true, REFUSED_LOGIN},
      {"PLAIN", "530 5.7.0 Authentication required", true, REFUSED_LOGIN},
      // Refusals that say nothing of the name and password.
      {"PLAIN", "454 4.7.0 Temporary authentication failure", true, REJECTED},
      {"PLAIN", "504 5.5.4 Unrecognized authentication type", true, REJECTED},
      // Without a login, a server that wants one refuses the sender.
      {"PLAIN", "530 5.7.0 Authentication required", false, REJECTED},
  };
  for (const Case& c : cases) {
    CScriptedServer server([&c](CScriptedConnection& connection) {
      std::string line;
      connection.Send("220 scripted\r\n");
      while (connection.ReadLine(line)) {
        // The last step is either the AUTH PLAIN line or, for LOGIN, the encoded password line.
        // Either one is answered with the case's refusal.
        const bool lastStep = line.rfind("AUTH PLAIN", 0) == 0 || line == "cmlnaHQgaG9yc2U="; // "right horse"
        if (line.rfind("EHLO", 0) == 0)
          connection.Send("250-scripted\r\n250 AUTH " + c.m_Mechanism + "\r\n");
        else if (line == "AUTH LOGIN" || line == "YW5u") // "ann"
          connection.Send("334 go on\r\n");
        else
          connection.Send((lastStep || line.rfind("MAIL", 0) == 0 ? c.m_Refusal : "250 OK") + "\r\n");
      }
    });
    ASSERT_GT(server.Port(), 0);
    CkMailMan client;
    client.put_SmtpHost("127.0.0.1");
    client.put_SmtpPort(server.Port());
    client.put_ConnectTimeout(5);
    if (c.m_bLogin) {
      client.put_SmtpUsername("ann");
      client.put_SmtpPassword("right horse");
    }
    EXPECT_FALSE(SendOne(client)) << c.m_Refusal;
    EXPECT_EQ(client.LastError().m_Kind, c.m_Kind) << c.m_Mechanism << " " << c.m_Refusal;
    // The reply code must equal the first three digits of the scripted refusal, and the error text
    // must contain the refusal in full.
    EXPECT_EQ(client.LastError().m_ReplyCode, std::stoi(c.m_Refusal.substr(0, 3))) << c.m_Refusal;
    EXPECT_NE(client.LastError().m_Text.find(c.m_Refusal), std::string::npos) << client.LastError().m_Text;
  }
}

// Once the loopback no longer counts as this computer, a password on a plain connection is
// withheld before AUTH, so auth.log stays empty. Over verified STARTTLS the login is made, and one
// auth.log line is written.
TEST_F(SmtpTransportTest, APasswordCrossesTheNetworkOnlyInsideVerifiedTls)
{
  // As if the server were elsewhere: the loopback no longer counts as this computer.
  CkMailMan::SetLoopbackCountsAsLocal(false);
  const CTestCertificates& certs = CTestCertificates::Get();
  struct Case
  {
    const char* m_Name;
    std::string m_ServerTls;
    bool m_bStartTls;
    bool m_bSent;
  };
  const Case cases[] = {
      {"plain", "none", false, false},
      {"verified STARTTLS", "starttls", true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    CSmtpServerSetup setup;
    setup.m_Tls = c.m_ServerTls;
    setup.m_Cert = certs.LocalhostCert();
    setup.m_Key = certs.LocalhostKey();
    setup.m_Auth = "any";
    setup.m_User = "ann";
    setup.m_Password = "right horse";
    CSmtpTestServer server(Folder("policy" + std::to_string(++n)), setup);
    ASSERT_TRUE(server.Started());
    CkMailMan client;
    PointAt(client, server);
    client.put_StartTLS(c.m_bStartTls);
    client.put_SmtpUsername("ann");
    client.put_SmtpPassword("right horse");
    EXPECT_EQ(SendOne(client), c.m_bSent) << c.m_Name << "\n" << client.LastError().m_Text;
    EXPECT_EQ(server.Log("auth.log").size(), c.m_bSent ? 1u : 0u) << c.m_Name;
    if (!c.m_bSent) {
      EXPECT_EQ(client.LastError().m_Text.rfind("The password was not sent: the connection to localhost is not protected by TLS", 0),
                0u)
          << client.LastError().m_Text;
    }
  }
}

// With opportunistic TLS, the client uses STARTTLS when it is offered, even with a certificate
// from an unknown CA, and sends in the clear when it is not. Either way the message arrives.
TEST_F(SmtpTransportTest, AnExchangerIsReachedOverAnyTlsItOffersAndGetsNoLogin)
{
  CkMailMan::SetLoopbackCountsAsLocal(false);
  const CTestCertificates& certs = CTestCertificates::Get();
  // Each literal becomes a std::string named tls, which is then used in the folder name and in the
  // comparison below.
  for (const std::string tls : {"starttls", "none"}) {
    CSmtpServerSetup setup;
    setup.m_Tls = tls;
    // An exchanger's certificate need not chain to a trusted CA.
    setup.m_Cert = certs.StrangerCert();
    setup.m_Key = certs.StrangerKey();
    CSmtpTestServer server(Folder("mx-" + tls), setup);
    ASSERT_TRUE(server.Started());
    CkMailMan client;
    PointAt(client, server);
    client.put_OpportunisticTls(true);
    EXPECT_TRUE(SendOne(client)) << tls << "\n" << client.LastError().m_Text;
    EXPECT_EQ(server.MessageCount(), 1);
    // STARTTLS makes the client greet twice.
    EXPECT_EQ(server.Log("helo.log").size(), tls == "starttls" ? 2u : 1u);
  }
}

}
