#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "CScriptedServer.h"
#include "mail/CkMailMan.h"

namespace {

const std::string MIME = "From: ann@example.org\r\nTo: bob@example.org\r\nSubject: Hi\r\n\r\nHello\r\n";

// A server without pipelining that answers each command in turn: `answers` holds
// the answer to the greeting and to each command after it, from EHLO on, until it
// runs out; then it closes. It counts the commands that might carry a message.
void Play(CScriptedConnection& c, const std::vector<std::string>& answers, std::atomic<int>& mailCommands)
{
  std::string line;
  // The answer after a 354 is the one to the end of the message.
  bool bMessageRead = false;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0 && !bMessageRead) {
      if (!c.ReadLine(line))
        return;
      if (line.rfind("MAIL", 0) == 0)
        ++mailCommands;
    }
    c.Send(answers[i] + "\r\n");
    bMessageRead = answers[i].rfind("354", 0) == 0;
    if (bMessageRead && !c.ReadUntilDot())
      return;
  }
}

void PointAt(CkMailMan& client, const CScriptedServer& server)
{
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(server.Port());
  client.put_ConnectTimeout(10);
}

struct ClosingCase
{
  const char* m_Name;
  std::vector<std::string> m_Answers;
  std::string m_Text;
};

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.m_Name; }

class SmtpClosingTest : public ::testing::TestWithParam<ClosingCase>
{
};

// A 421 says that the server is closing the channel, whatever step it answers; other
// refusals keep their kind.
TEST_P(SmtpClosingTest, A421AtAnyStepSaysTheServerIsClosing)
{
  const ClosingCase& c = GetParam();
  std::atomic<int> mailCommands{0};
  CScriptedServer server([&](CScriptedConnection& connection) { Play(connection, c.m_Answers, mailCommands); });
  ASSERT_GT(server.Port(), 0);
  CkMailMan client;
  PointAt(client, server);
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME));
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::ServerClosing);
  EXPECT_EQ(client.LastError().m_ReplyCode, 421);
  EXPECT_EQ(client.LastError().m_Text, c.m_Text);
}

const std::string EHLO = "250-scripted\r\n250 8BITMIME";

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpClosingTest,
    ::testing::Values(
        ClosingCase{"AtTheGreeting",
                    {"421 4.7.0 too many connections"},
                    "127.0.0.1 did not accept the connection: 421 4.7.0 too many connections"},
        ClosingCase{"AtTheSender",
                    {"220 scripted", EHLO, "421 4.7.0 closing"},
                    "127.0.0.1 refused the sender <ann@example.org>: 421 4.7.0 closing"},
        ClosingCase{"AtTheRecipient",
                    {"220 scripted", EHLO, "250 ok", "421 4.7.0 too many recipients, closing"},
                    "127.0.0.1 refused the recipient <bob@example.org>: 421 4.7.0 too many recipients, closing"},
        ClosingCase{"AtTheEndOfTheMessage",
                    {"220 scripted", EHLO, "250 ok", "250 ok", "354 go on", "421 4.3.2 shutting down"},
                    "127.0.0.1 refused the message: 421 4.3.2 shutting down"}),
    [](const auto& param) { return std::string(param.param.m_Name); });

TEST(SmtpClosing, OtherTemporaryRefusalsStayRefusalsOfTheMessage)
{
  std::atomic<int> mailCommands{0};
  CScriptedServer server([&](CScriptedConnection& connection) {
    Play(connection, {"220 scripted", EHLO, "450 4.7.1 slow down", "221 bye"}, mailCommands);
  });
  ASSERT_GT(server.Port(), 0);
  CkMailMan client;
  PointAt(client, server);
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME));
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::ServerRejected);
  EXPECT_EQ(client.LastError().m_ReplyCode, 450);
}

struct LoginCase
{
  const char* m_Name;
  std::string m_Ehlo;
  bool m_bRequired;  // the user chose the login
  bool m_bSent;
  std::string m_Text;
};

void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.m_Name; }

class SmtpRequiredLoginTest : public ::testing::TestWithParam<LoginCase>
{
};

TEST_P(SmtpRequiredLoginTest, ALoginTheUserSetIsNeverSkipped)
{
  const LoginCase& c = GetParam();
  std::atomic<int> mailCommands{0};
  CScriptedServer server([&](CScriptedConnection& connection) {
    Play(connection, {"220 scripted", c.m_Ehlo, "250 ok", "250 ok", "354 go on", "250 queued", "221 bye"},
         mailCommands);
  });
  ASSERT_GT(server.Port(), 0);
  CkMailMan client;
  PointAt(client, server);
  client.put_SmtpUsername("ann");
  client.put_SmtpPassword("right horse");
  client.put_SmtpLoginRequired(c.m_bRequired);
  EXPECT_EQ(client.SendMime("ann@example.org", {"bob@example.org"}, MIME), c.m_bSent);
  EXPECT_EQ(client.LastError().m_Text, c.m_Text);
  EXPECT_EQ(client.LastError().m_Kind, c.m_bSent ? EMailErrorKind::None : EMailErrorKind::LoginUnavailable);
  client.CloseSmtpConnection();
  EXPECT_EQ(mailCommands.load(), c.m_bSent ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpRequiredLoginTest,
    ::testing::Values(
        LoginCase{"NoAuthOffered", EHLO, true, false,
                  "127.0.0.1 offers no login on this connection, so nothing was sent without the login that is set"},
        LoginCase{"NoAuthBeforeStartTls", "250-scripted\r\n250 STARTTLS", true, false,
                  "127.0.0.1 offers no login on this connection, so nothing was sent without the login that is set; "
                  "it offers STARTTLS, so Start TLS may be needed for the login"},
        // A name that only goes along (no login chosen) is used where a login is
        // offered, and the message goes without one where none is.
        LoginCase{"NotChosen", EHLO, false, true, ""}),
    [](const auto& param) { return std::string(param.param.m_Name); });

}  // namespace
