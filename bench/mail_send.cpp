// Delivers 2000 messages of about 3 KB to a local SMTP sink (postfix's smtp-sink)
// with one connection per message, as a send run does, and has postfix's
// smtp-source send the same number of messages of the same size, one connection
// each, to the same sink. Prints both rates and their ratio.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "BenchProcess.h"
#include "mail/CkMailMan.h"

namespace {

const int MESSAGES = 2000;
const int BODY_BYTES = 3000;

std::string Message()
{
  std::string mime = "From: Ann <ann@example.org>\r\nTo: bob@example.org\r\nSubject: Benchmark\r\n"
                     "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n";
  const std::string line = "The quick brown fox jumps over the lazy dog, again and again.\r\n";
  while (mime.size() < BODY_BYTES + 150)
    mime += line;
  return mime;
}

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}

int main()
{
  const int port = FreeTcpPort();
  const pid_t sinkPid = StartSmtpSink(port);
  CkMailMan client;
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(port);
  client.put_HeloHostname("bench.example.org");
  if (sinkPid < 0 || !WaitForTcpPort(port)) {
    std::fprintf(stderr, "cannot start smtp-sink\n");
    return 1;
  }

  const std::string mime = Message();
  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < MESSAGES; ++i) {
    // As a run sends: the connection ends with its one message.
    if (!client.OpenSmtpConnection() || !client.SendMime("ann@example.org", {"bob@example.org"}, mime, true))
      ++failed;
    client.CloseSmtpConnection();
  }
  const double ours = Seconds(std::chrono::steady_clock::now() - start);

  const auto sourceStart = std::chrono::steady_clock::now();
  const bool sourceOk = WaitForSuccess(StartSmtpSource(port, MESSAGES, BODY_BYTES));
  const double theirs = Seconds(std::chrono::steady_clock::now() - sourceStart);

  kill(sinkPid, SIGTERM);
  waitpid(sinkPid, nullptr, 0);

  std::printf("messages: %d of %zu bytes, one connection each\n", MESSAGES, mime.size());
  std::printf("CkMailMan:   %8.1f messages/s (%.2f s, %d failed)\n", MESSAGES / ours, ours, failed);
  if (!sourceOk) {
    std::printf("smtp-source: did not finish\n");
    return 1;
  }
  std::printf("smtp-source: %8.1f messages/s (%.2f s)\n", MESSAGES / theirs, theirs);
  std::printf("ratio:       %8.2f (goal: at least 0.5)\n", theirs / ours);
  return failed == 0 ? 0 : 1;
}
