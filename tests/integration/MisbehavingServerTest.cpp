/*
 * Runs the mail client against scripted servers that stall, trickle, flood, contradict themselves
 * or echo hostile text. It checks that each attempt fails in bounded time with the expected error
 * kind, reply code and text. Each case builds a CScriptedServer from a script lambda, points a
 * fresh CkMailMan at its loopback port with PointAt, makes one SMTP or POP3 attempt and reads
 * LastError. TakeMessage and Trickle are building blocks for the scripts. ExpectEachFailsInTime
 * runs a table of stall cases through one attempt function and also times each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "CScriptedServer.h"
#include "mail/CkMailMan.h"

namespace {

using Clock = std::chrono::steady_clock;

// The message of every SMTP case; the scripted server only reads it up to the end-of-data dot.
const std::string MIME = "From: ann@example.org\r\nTo: bob@example.org\r\nSubject: Hi\r\n\r\nHello\r\n";

// A well-behaved SMTP server up to the end of the message data; what it answers
// to EHLO can be changed. False when the client went away before.
bool TakeMessage(CScriptedConnection& c, const std::string& ehloReply = "250-scripted\r\n250 8BITMIME\r\n")
{
  std::string line;
  if (!c.Send("220 scripted ESMTP\r\n"))
    return false;
  while (c.ReadLine(line)) {
    // Commands are told apart by their first four characters, so "EHLO x" and "MAIL FROM:<...>"
    // both match, while an unknown verb, or a line shorter than four characters, gets a 500.
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO")
      c.Send(ehloReply);
    else if (verb == "MAIL" || verb == "RCPT")
      c.Send("250 OK\r\n");
    else if (verb == "DATA")
      return c.Send("354 go on\r\n") && c.ReadUntilDot();
    else if (verb == "QUIT")
      return !c.Send("221 bye\r\n");
    else
      c.Send("500 what\r\n");
  }
  // Reached when ReadLine fails, that is, when the client went away before DATA.
  return false;
}

// Sends the text a byte at a time until the server stops.
void Trickle(CScriptedConnection& c, const std::string& text, int everyMs)
{
  // The text is never sent at once: the greeting below is 206 bytes at 100 ms each, about 20.6
  // seconds, so the client's deadline must cover the whole reply, not each read. The loop stops as
  // soon as Send or Pause fails.
  for (const char byte : text)
    if (!c.Send(std::string(1, byte)) || !c.Pause(everyMs))
      return;
}

// A client of the scripted server for SMTP and POP3, with a time-out of a second.
void PointAt(CkMailMan& client, const CScriptedServer& server)
{
  // SMTP and POP3 both point at the same port, so one script serves whichever protocol the attempt
  // uses.
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(server.Port());
  client.put_MailHost("127.0.0.1");
  client.put_MailPort(server.Port());
  client.put_PopUsername("ann");
  client.put_PopPassword("right horse");
  // One second is the time-out the expected texts quote ("within 1 second"); ExpectEachFailsInTime
  // allows three seconds in all.
  client.put_ConnectTimeout(1);
}

// One row of a stall table: a name for failure messages, the server's script, and the error kind
// and text the client must report.
struct CStallCase
{
  const char* m_Name;
  CScriptedServer::Script m_Script;
  EMailErrorKind m_Kind;
  std::string m_Text;
};

// Each server of the cases must make the attempt fail within the time-out (and a
// little), with the case's kind and text.
void ExpectEachFailsInTime(const std::vector<CStallCase>& cases, const std::function<bool(CkMailMan&)>& attempt)
{
  // Each case gets its own server and client, so no connection or error state carries over to the
  // next case.
  for (const CStallCase& c : cases) {
    CScriptedServer server(c.m_Script);
    // A port of 0 or less means the scripted server did not start listening, and the case stops
    // there.
    ASSERT_GT(server.Port(), 0);
    CkMailMan client;
    PointAt(client, server);
    const auto start = Clock::now();
    EXPECT_FALSE(attempt(client)) << c.m_Name;
    // Three seconds is the one-second deadline plus slack, and well short of the 10-second pauses
    // and the trickles in the scripts.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << c.m_Name;
    EXPECT_EQ(client.LastError().m_Kind, c.m_Kind) << c.m_Name;
    EXPECT_EQ(client.LastError().m_Text, c.m_Text) << c.m_Name;
  }
}

// Expected when part of a reply arrived but its last line did not; NO_ANSWER is for when nothing
// at all arrived after the last complete reply.
const std::string NEVER_ENDED = "The reply from 127.0.0.1 did not end within 1 second (time-out)";
const std::string NO_ANSWER = "No answer from 127.0.0.1 within 1 second (time-out)";

TEST(MisbehavingServerTest, AReplyHasOneDeadlineAndABoundedSize)
{
  // Every case here stalls or floods the SMTP session; the attempt for all of them is the SendMime
  // at the end.
  const std::vector<CStallCase> cases = {
      {"greeting a byte at a time",
       [](CScriptedConnection& c) { Trickle(c, "220 " + std::string(200, 'x') + "\r\n", 100); },
       EMailErrorKind::TimedOut, NEVER_ENDED},
      {"a continuation line at a time",
       [](CScriptedConnection& c) {
         std::string line;
         c.Send("220 scripted\r\n");
         // After the first command, sends an endless multi-line reply, one "250-" line every 200
         // ms, so lines keep coming but the final line never does; the loop ends once Send or
         // Pause fails.
         if (c.ReadLine(line))
           while (c.Send("250-more to come\r\n") && c.Pause(200)) {
           }
       },
       EMailErrorKind::TimedOut, NEVER_ENDED},
      {"continuation lines, then silence",
       [](CScriptedConnection& c) {
         std::string line;
         // Two continuation lines and never the final one, then silence: the reply has begun,
         // hence NEVER_ENDED rather than NO_ANSWER.
         if (c.Send("220 scripted\r\n") && c.ReadLine(line) && c.Send("250-scripted\r\n250-8BITMIME\r\n"))
           c.Pause(10000);
       },
       EMailErrorKind::TimedOut, NEVER_ENDED},
      {"silence after the greeting",
       [](CScriptedConnection& c) {
         // The greeting is complete and nothing answers the next command, so no reply is under
         // way, which gives NO_ANSWER.
         if (c.Send("220 scripted\r\n"))
           c.Pause(10000);
       },
       EMailErrorKind::TimedOut, NO_ANSWER},
      {"a reply of 100 kilobytes",
       [](CScriptedConnection& c) {
         std::string reply;
         // The EHLO reply is 100 lines of 1,006 bytes each ("250-", 1,000 x's, CRLF) plus "250
         // OK", about 100,600 bytes; the client must give up with a Protocol error.
         for (int i = 0; i < 100; ++i)
           reply += "250-" + std::string(1000, 'x') + "\r\n";
         if (TakeMessage(c, reply + "250 OK\r\n"))
           c.Send("250 queued\r\n");
       },
       EMailErrorKind::Protocol, "127.0.0.1 sent a reply too long for a mail server"},
  };
  // The same attempt for every case: one SendMime from ann to bob with MIME.
  ExpectEachFailsInTime(cases, [](CkMailMan& client) {
    return client.SendMime("ann@example.org", {"bob@example.org"}, MIME);
  });
}

TEST(MisbehavingServerTest, APop3ServerHasTheSameDeadline)
{
  // The POP3 counterparts, with the same texts as SMTP: a greeting trickled without any line end,
  // a capability list that never reaches its closing dot, and silence after the greeting.
  const std::vector<CStallCase> cases = {
      {"greeting a byte at a time", [](CScriptedConnection& c) { Trickle(c, "+OK " + std::string(200, 'x'), 100); },
       EMailErrorKind::TimedOut, NEVER_ENDED},
      {"a capability at a time",
       [](CScriptedConnection& c) {
         std::string line;
         c.Send("+OK ready\r\n");
         // The client's first command is read but not checked; the answer continues with one
         // capability every 200 ms and no closing dot.
         if (c.ReadLine(line) && c.Send("+OK capabilities follow\r\n"))
           while (c.Send("X-MORE\r\n") && c.Pause(200)) {
           }
       },
       EMailErrorKind::TimedOut, NEVER_ENDED},
      {"silence after the greeting",
       [](CScriptedConnection& c) {
         if (c.Send("+OK ready\r\n"))
           c.Pause(10000);
       },
       EMailErrorKind::TimedOut, NO_ANSWER},
  };
  // VerifyPopLogin is the attempt; PointAt has already set the POP3 host, port and login.
  ExpectEachFailsInTime(cases, [](CkMailMan& client) { return client.VerifyPopLogin(); });
}

TEST(MisbehavingServerTest, TheReplyToTheMessageMayTakeLongerThanTheTimeOut)
{
  // A server that checks the message before it answers, for longer than the
  // time-out the user set for everything else.
  CScriptedServer slow([](CScriptedConnection& c) {
    // Pauses 1.5 seconds after the end of the message, longer than the one-second time-out, and
    // the send must still succeed.
    if (TakeMessage(c) && c.Pause(1500))
      c.Send("250 queued after a long look\r\n");
  });
  ASSERT_GT(slow.Port(), 0);
  CkMailMan client;
  PointAt(client, slow);
  EXPECT_TRUE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME)) << client.LastError().m_Text;

  // One that never answers: the wait ends (shortened here), and the text says the
  // message may have arrived all the same.
  CScriptedServer mute([](CScriptedConnection& c) {
    if (TakeMessage(c))
      c.Pause(10000);
  });
  ASSERT_GT(mute.Port(), 0);
  // Ends the session with the slow server before the client is pointed at the next one.
  client.CloseSmtpConnection();
  PointAt(client, mute);
  // Shortens only the wait after the end of the message, to 500 ms, which the text reports as 0.5
  // seconds; ConnectTimeout stays at one second.
  client.put_DataEndTimeoutMs(500);
  const auto start = Clock::now();
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME));
  // Three seconds covers the 500 ms wait with slack and is well short of the script's 10-second
  // pause.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::TimedOut);
  EXPECT_EQ(client.LastError().m_Text,
            "No answer from 127.0.0.1 within 0.5 seconds after the end of the message: timed out after the message "
            "was sent, so it may have arrived");

  // One that hangs up instead: the same doubt, in the same words.
  CScriptedServer gone([](CScriptedConnection& c) { TakeMessage(c); });
  ASSERT_GT(gone.Port(), 0);
  client.CloseSmtpConnection();
  PointAt(client, gone);
  EXPECT_FALSE(client.SendMime("ann@example.org", {"bob@example.org"}, MIME));
  // The script returns after reading the message, so the connection is lost rather than timed out,
  // yet the text keeps the warning that the message may have arrived.
  EXPECT_EQ(client.LastError().m_Kind, EMailErrorKind::ConnectionLost);
  EXPECT_EQ(client.LastError().m_Text,
            "No answer from 127.0.0.1 after the end of the message: the connection was lost after the message was "
            "sent, so it may have arrived");
}

TEST(MisbehavingServerTest, AMultiLineReplyCountsOnlyWhenAllItsCodesAgree)
{
  struct Case
  {
    std::string m_Reply; // to the end of the message
    EMailErrorKind m_Kind;
    int m_ReplyCode;
  };
  // m_ReplyCode is 550 when both lines say 550. It is 0 both on success and when the codes
  // contradict, where no single code can be reported.
  const Case cases[] = {
      {"250-queued\r\n250 as 12\r\n", EMailErrorKind::None, 0},
      {"550-5.7.1 refused\r\n550 5.7.1 see the policy\r\n", EMailErrorKind::ServerRejected, 550},
      // Success on the first line, refusal on the last: nobody can say which holds.
      {"250-queued\r\n550 rejected\r\n", EMailErrorKind::Protocol, 0},
      {"550-rejected\r\n250 queued\r\n", EMailErrorKind::Protocol, 0},
  };
  for (const Case& c : cases) {
    // Answers the message with the case's reply, then runs TakeMessage again on the same
    // connection, so the client's later commands are still read.
    CScriptedServer server([&c](CScriptedConnection& connection) {
      if (TakeMessage(connection))
        connection.Send(c.m_Reply);
      TakeMessage(connection);
    });
    ASSERT_GT(server.Port(), 0);
    CkMailMan client;
    PointAt(client, server);
    // SendMime must return true exactly for the None case.
    EXPECT_EQ(client.SendMime("ann@example.org", {"bob@example.org"}, MIME), c.m_Kind == EMailErrorKind::None)
        << c.m_Reply;
    EXPECT_EQ(client.LastError().m_Kind, c.m_Kind) << c.m_Reply << client.LastError().m_Text;
    EXPECT_EQ(client.LastError().m_ReplyCode, c.m_ReplyCode) << c.m_Reply;
    if (c.m_Kind == EMailErrorKind::Protocol) {
      // rfind with position 0 matches only at the start, so this checks that the text begins with
      // the fixed prefix; the rest of the text is left open.
      EXPECT_EQ(client.LastError().m_Text.rfind("127.0.0.1 sent a reply whose lines contradict each other: ", 0), 0u)
          << client.LastError().m_Text;
    }
  }
}

TEST(MisbehavingServerTest, AServerThatEchoesThePasswordDoesNotPutItIntoTheError)
{
  CScriptedServer server([](CScriptedConnection& c) {
    std::string line;
    // Offers AUTH PLAIN, reads the client's AUTH line and answers 535 with it echoed twice. The
    // first line echoes the whole line; the second echoes from index 11 on, which skips the 11
    // characters of "AUTH PLAIN " and leaves only the credentials.
    if (c.Send("220 scripted\r\n") && c.ReadLine(line) && c.Send("250-scripted\r\n250 AUTH PLAIN\r\n") &&
        c.ReadLine(line))
      c.Send("535-you sent " + line + "\r\n535 that is " + line.substr(11) + "\r\n");
  });
  ASSERT_GT(server.Port(), 0);
  CkMailMan client;
  PointAt(client, server);
  client.put_SmtpUsername("ann");
  client.put_SmtpPassword("right horse");
  EXPECT_FALSE(client.OpenSmtpConnection());
  const CMailError& error = client.LastError();
  EXPECT_EQ(error.m_Kind, EMailErrorKind::AuthenticationFailed);
  EXPECT_EQ(error.m_ReplyCode, 535);
  // Both echoes are masked with eight asterisks, and the two 535 lines are joined into one text
  // with the code given once.
  EXPECT_EQ(error.m_Text, "Login to 127.0.0.1 failed: 535 you sent AUTH PLAIN ******** that is ********");
  EXPECT_EQ(error.m_ReplyText, "you sent AUTH PLAIN ******** that is ********");
  // The longer lastErrorText of the call must not hold the plain password either.
  EXPECT_EQ(client.lastErrorText().find("right horse"), std::string::npos);
}

TEST(MisbehavingServerTest, ControlCharactersInAServersWordsDoNotReachTheError)
{
  using namespace std::string_literals;
  // Escape sequences that retitle and recolour a terminal, a bell, a NUL, a C1
  // control and a byte that is not UTF-8.
  const std::string hostile = "\x1B]0;owned\x07\x1B[31mred"s + '\0' + " \xC2\x9B" "2J \xFF!";
  const std::string R = "\xEF\xBF\xBD";
  // In shown, each control character of hostile, the two-byte C1 control and the byte that is not
  // UTF-8 each become one R. Printable text such as "]0;owned" and "[31mred" stays as it was.
  const std::string shown = R + "]0;owned" + R + R + "[31mred" + R + " " + R + "2J " + R + "!";
  struct Case
  {
    const char* m_Name;
    CScriptedServer::Script m_Script;
    bool m_bPop3;
    std::string m_Text;
    std::string m_ReplyText;
  };
  const Case cases[] = {
      {"SMTP refusal",
       [&hostile](CScriptedConnection& c) {
         std::string line;
         c.Send("220 scripted\r\n");
         // Answers every command with 250 except RCPT, which gets 550 followed by the hostile
         // text.
         while (c.ReadLine(line))
           c.Send(line.rfind("RCPT", 0) == 0 ? "550 5.1.1 " + hostile + "\r\n" : "250 OK\r\n");
       },
       false, "127.0.0.1 refused the recipient <bob@example.org>: 550 5.1.1 " + shown, "5.1.1 " + shown},
      {"not a mail server", [&hostile](CScriptedConnection& c) { c.Send(hostile + "\r\n"); }, false,
       "127.0.0.1 does not answer as a mail server: " + shown, ""},
      {"POP3 refusal",
       [&hostile](CScriptedConnection& c) {
         std::string line;
         c.Send("+OK ready\r\n");
         // USER gets -ERR with the hostile text; every other command gets a bare -ERR.
         while (c.ReadLine(line))
           c.Send(line.rfind("USER", 0) == 0 ? "-ERR " + hostile + "\r\n" : "-ERR\r\n");
       },
       true, "POP3 login to 127.0.0.1 failed: -ERR " + shown, "-ERR " + shown},
  };
  for (const Case& c : cases) {
    CScriptedServer server(c.m_Script);
    ASSERT_GT(server.Port(), 0);
    CkMailMan client;
    PointAt(client, server);
    // m_bPop3 picks the attempt: VerifyPopLogin for POP3, SendMime otherwise.
    EXPECT_FALSE(c.m_bPop3 ? client.VerifyPopLogin() : client.SendMime("ann@example.org", {"bob@example.org"}, MIME))
        << c.m_Name;
    EXPECT_EQ(client.LastError().m_Text, c.m_Text) << c.m_Name;
    EXPECT_EQ(client.LastError().m_ReplyText, c.m_ReplyText) << c.m_Name;
  }
}

TEST(MisbehavingServerTest, APop3CapabilityIsReadWhateverItsCase)
{
  // A server that offers STLS in small letters; what the client says next shows
  // whether it saw the offer.
  std::string afterCapabilities;
  CScriptedServer server([&afterCapabilities](CScriptedConnection& c) {
    std::string line;
    // The first command is answered with a capability list naming USER and "stls" in small letters
    // and ending with the dot. The client's next command is kept to show what it made of the
    // offer.
    if (c.Send("+OK ready\r\n") && c.ReadLine(line) && c.Send("+OK\r\nUSER\r\nstls\r\n.\r\n") && c.ReadLine(line))
      afterCapabilities = line;
    // Whatever the client sent next is refused, so VerifyPopLogin fails and the error names what
    // was refused.
    c.Send("-ERR not today\r\n");
  });
  ASSERT_GT(server.Port(), 0);
  CkMailMan client;
  PointAt(client, server);
  EXPECT_FALSE(client.VerifyPopLogin());
  // The client must ask for STLS in capitals, though it was offered in small letters.
  EXPECT_EQ(afterCapabilities, "STLS");
  EXPECT_EQ(client.LastError().m_Text, "127.0.0.1 refused STLS: -ERR not today");
}

}  // namespace
