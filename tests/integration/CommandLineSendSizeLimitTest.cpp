#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "CScriptedServer.h"
#include "CTestProcess.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

// A server that says it takes messages of at most 1000000 bytes, and takes them.
void TakeMessagesUpToTheLimit(CScriptedConnection& c, std::atomic<int>& messages)
{
  std::string line;
  if (!c.Send("220 scripted ESMTP\r\n"))
    return;
  while (c.ReadLine(line)) {
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO") {
      c.Send("250-scripted\r\n250-SIZE 1000000\r\n250 8BITMIME\r\n");
    } else if (verb == "MAIL" || verb == "RCPT" || verb == "RSET") {
      c.Send("250 OK\r\n");
    } else if (verb == "DATA") {
      if (!c.Send("354 go on\r\n") || !c.ReadUntilDot())
        return;
      ++messages;
      c.Send("250 queued\r\n");
    } else if (verb == "QUIT") {
      c.Send("221 bye\r\n");
      return;
    } else {
      c.Send("500 what\r\n");
    }
  }
}

// `ravenquill -send` with an attachment of gigabytes (sparse, so it costs the disk
// nothing) for a server that takes a megabyte: the record fails, naming the file,
// before the file is read, and the next record goes out.
TEST(CommandLineSendSizeLimitTest, AnAttachmentLargerThanTheServerTakesFailsBeforeItIsRead)
{
  CTestHome home;
  std::atomic<int> messages{0};
  CScriptedServer server([&](CScriptedConnection& c) { TakeMessagesUpToTheLimit(c, messages); });
  ASSERT_GT(server.Port(), 0);
  PutRegistryInt("Settings", "UseRegistry", 1);
  PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
  PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
  PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(server.Port()));
  PutRegistryInt("MailServerConfiguration", "Delay", 0);
  PutRegistryInt("MailServerConfiguration", "Timeout", 10);

  const std::string big = home.Path("project/big.bin");
  WriteTestFile(big, "");
  std::filesystem::resize_file(big, 3ull * 1024 * 1024 * 1024);
  WriteTestFile(home.Path("project/small.txt"), "a small file\r\n");
  WriteTestFile(home.Path("project/list.csv"),
                "Email,File\r\nbig@example.com,big.bin\r\nsmall@example.com,small.txt\r\n");
  WriteTestFile(home.Path("project/News.msg"),
                "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Hello\r\nAttach: [[File]]\r\nThe news.\r\n");
  const std::string project = home.Path("project/News.prj");
  WriteTestFile(project, "[Settings]\r\nMessageFile=News.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\n"
                         "HelperFile=News.prh\r\nLastIndexSent=0\r\n");

  std::vector<std::string> args = {RQ_RAVENQUILL, "-send", project, "-exit"};
#if !defined(__SANITIZE_ADDRESS__)
  // Reading the file whole would need gigabytes: with this limit it cannot happen
  // unnoticed. (The address sanitizer maps more than this for itself.)
  if (IsProgramInstalled("prlimit"))
    args.insert(args.begin(), {"prlimit", "--data=1073741824"});
#endif
  CTestProcess program;
  ASSERT_TRUE(program.Start(args, "", home.Path("run.log")));
  EXPECT_EQ(program.Wait(60000), 1) << ReadTestFile(home.Path("run.log"));

  const std::string log = ReadTestFile(home.Path("run.log"));
  EXPECT_NE(log.find("big@example.com: The attachment file " + big + " (3221225472 bytes"), std::string::npos)
      << log;
  EXPECT_NE(log.find("larger than the mail server takes in a message (1000000 bytes)"), std::string::npos) << log;
  EXPECT_NE(log.find("small@example.com: Success"), std::string::npos) << log;
  EXPECT_EQ(messages.load(), 1);
}

}  // namespace
