#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CScriptedServer.h"
#include "mail/CkMailMan.h"

namespace {

const std::string MIME = "From: ann@example.org\r\nTo: bob@example.org\r\nSubject: Hi\r\n\r\nHello\r\n";

// A server that offers pipelining answers the first batch of commands (MAIL, the
// RCPTs and, with one recipient, DATA) only once all of it has come: a client that
// waits for each answer before its next command never gets one. After the batch it
// answers DATA with m_DataAnswer, and notes every command up to the end.
struct PipelineCase
{
  const char* m_Name;
  std::vector<std::string> m_Recipients;
  std::vector<std::string> m_BatchAnswers;
  std::string m_DataAnswer;
  bool m_bSent;
  std::string m_Text;  // the client's error text when not sent
  bool m_bMessageTaken;  // the server got the message up to its end
  // The commands after the batch: never a hang-up in the middle of a transaction.
  std::vector<std::string> m_Session;
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.m_Name; }

// The greeting and the answer to EHLO of a server that offers pipelining.
bool GreetWithPipelining(CScriptedConnection& connection)
{
  std::string line;
  return connection.Send("220 scripted ESMTP\r\n") && connection.ReadLine(line) &&
         connection.Send("250-scripted\r\n250 PIPELINING\r\n");
}

// A client on the scripted server, connected.
void Connect(CkMailMan& client, const CScriptedServer& server)
{
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(server.Port());
  client.put_ConnectTimeout(2);
  ASSERT_TRUE(client.OpenSmtpConnection()) << client.LastError().m_Text;
}

class SmtpPipeliningTest : public ::testing::TestWithParam<PipelineCase>
{
};

TEST_P(SmtpPipeliningTest, TheEnvelopeGoesInBatchesAndEverySessionEndsWithQuit)
{
  const PipelineCase& c = GetParam();
  std::atomic<bool> bMessageTaken{false};
  std::mutex lock;
  std::vector<std::string> session;
  CScriptedServer server([&](CScriptedConnection& connection) {
    std::string line;
    if (!GreetWithPipelining(connection))
      return;
    for (std::size_t i = 0; i < c.m_BatchAnswers.size(); ++i) {
      if (!connection.ReadLine(line))
        return;
    }
    for (const std::string& answer : c.m_BatchAnswers)
      connection.Send(answer + "\r\n");
    const auto takeMessage = [&] {
      // A message, or the lone end of an empty one.
      bool bEmpty = true;
      while (connection.ReadLine(line) && line != ".")
        bEmpty = false;
      if (!bEmpty) {
        bMessageTaken = true;
        return connection.Send("250 queued\r\n");
      }
      {
        const std::lock_guard<std::mutex> guard(lock);
        session.push_back(".");
      }
      return connection.Send("554 5.5.1 no valid recipients\r\n");
    };
    if (c.m_BatchAnswers.back().rfind("354", 0) == 0 && !takeMessage())
      return;
    while (connection.ReadLine(line)) {
      const std::string verb = line.substr(0, 4);
      {
        // Noted before it is answered: the client has its answer only after this.
        const std::lock_guard<std::mutex> guard(lock);
        session.push_back(verb);
      }
      if (verb == "DATA") {
        connection.Send(c.m_DataAnswer + "\r\n");
        if (c.m_DataAnswer.rfind("354", 0) == 0)
          takeMessage();
      } else if (verb == "QUIT") {
        connection.Send("221 bye\r\n");
      } else {
        connection.Send("250 ok\r\n");
      }
    }
  });
  CkMailMan client;
  ASSERT_NO_FATAL_FAILURE(Connect(client, server));
  const bool sent = client.SendMime("ann@example.org", c.m_Recipients, MIME);
  const std::string text = client.LastError().m_Text;
  client.CloseSmtpConnection();
  EXPECT_EQ(sent, c.m_bSent);
  EXPECT_EQ(text, c.m_Text);
  EXPECT_EQ(bMessageTaken.load(), c.m_bMessageTaken);
  const std::lock_guard<std::mutex> guard(lock);
  EXPECT_EQ(session, c.m_Session);
}

const std::vector<std::string> TWO = {"bob@example.org", "carol@example.org"};
const std::vector<std::string> ONE = {"bob@example.org"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpPipeliningTest,
    ::testing::Values(
        PipelineCase{"AllTaken", TWO, {"250 ok", "250 ok", "250 ok"}, "354 go on", true, "", true, {"DATA", "QUIT"}},
        // DATA waits for the answers to the recipients: a server that would take it
        // although it refused one is never left waiting for a message.
        PipelineCase{"ARecipientRefused",
                     TWO,
                     {"250 ok", "550 5.1.1 no such user", "250 ok"},
                     "354 go on",
                     false,
                     "127.0.0.1 refused the recipient <bob@example.org>: 550 5.1.1 no such user",
                     false,
                     {"QUIT"}},
        PipelineCase{"TheSenderRefused",
                     TWO,
                     {"550 5.7.1 not you", "503 sender first", "503 sender first"},
                     "503 no valid recipients",
                     false,
                     "127.0.0.1 refused the sender <ann@example.org>: 550 5.7.1 not you",
                     false,
                     {"QUIT"}},
        PipelineCase{"DataRefused",
                     TWO,
                     {"250 ok", "250 ok", "250 ok"},
                     "554 no",
                     false,
                     "127.0.0.1 refused to take the message: 554 no",
                     false,
                     {"DATA", "QUIT"}},
        // One recipient keeps DATA in the batch. A server that takes DATA although
        // it refused the recipient gets the end of an empty message, which nobody
        // receives, and then QUIT.
        PipelineCase{"OneRecipientInOneBatch", ONE, {"250 ok", "250 ok", "354 go on"}, "", true, "", true, {"QUIT"}},
        PipelineCase{"OneRecipientRefusedButDataTaken",
                     ONE,
                     {"250 ok", "550 5.1.1 no such user", "354 go on"},
                     "",
                     false,
                     "127.0.0.1 refused the recipient <bob@example.org>: 550 5.1.1 no such user",
                     false,
                     {".", "QUIT"}}),
    [](const auto& param) { return std::string(param.param.m_Name); });

TEST(SmtpPipelining, AServerThatHangsUpAfterARefusalIsReportedByItsRefusal)
{
  CScriptedServer server([](CScriptedConnection& connection) {
    std::string line;
    if (!GreetWithPipelining(connection))
      return;
    if (connection.ReadLine(line))
      connection.Send("421 4.7.0 too busy, closing\r\n");
  });
  CkMailMan client;
  ASSERT_NO_FATAL_FAILURE(Connect(client, server));
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME));
  EXPECT_EQ(client.LastError().m_Text, "127.0.0.1 refused the sender <ann@example.org>: 421 4.7.0 too busy, closing");
  EXPECT_EQ(client.LastError().m_ReplyCode, 421);
}

// A server that answers the end of a message only once the QUIT after it has come:
// a client that waits for that answer before it says QUIT never gets one.
struct QuitCase
{
  const char* m_Name;
  std::string m_DataEndAnswer;
  bool m_bAnswersQuit;
  bool m_bSent;
  std::string m_Text;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.m_Name; }

class SmtpQuitAfterMessageTest : public ::testing::TestWithParam<QuitCase>
{
};

TEST_P(SmtpQuitAfterMessageTest, TheLastMessageOfASessionCarriesItsQuit)
{
  const QuitCase& c = GetParam();
  std::atomic<int> quits{0};
  CScriptedServer server([&](CScriptedConnection& connection) {
    std::string line;
    if (!GreetWithPipelining(connection))
      return;
    for (int i = 0; i < 3; ++i) {
      if (!connection.ReadLine(line))
        return;
    }
    connection.Send("250 ok\r\n250 ok\r\n354 go on\r\n");
    if (!connection.ReadUntilDot() || !connection.ReadLine(line) || line != "QUIT")
      return;
    ++quits;
    connection.Send(c.m_DataEndAnswer + "\r\n" + (c.m_bAnswersQuit ? "221 bye\r\n" : ""));
    if (!c.m_bAnswersQuit)
      return;
    while (connection.ReadLine(line))
      quits += line == "QUIT" ? 1 : 0;
  });
  CkMailMan client;
  ASSERT_NO_FATAL_FAILURE(Connect(client, server));
  EXPECT_EQ(client.SendMime("ann@example.org", {"bob@example.org"}, MIME, true), c.m_bSent);
  EXPECT_EQ(client.LastError().m_Text, c.m_Text);
  EXPECT_FALSE(client.IsSmtpConnected());
  client.CloseSmtpConnection();
  EXPECT_EQ(quits.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpQuitAfterMessageTest,
    ::testing::Values(QuitCase{"Taken", "250 queued", true, true, ""},
                      // The message's fate is the answer to its end, not to QUIT.
                      QuitCase{"Refused", "554 5.7.1 spam", true, false, "127.0.0.1 refused the message: 554 5.7.1 spam"},
                      QuitCase{"TakenAndHungUpWithoutAnsweringQuit", "250 queued", false, true, ""}),
    [](const auto& param) { return std::string(param.param.m_Name); });

}  // namespace
