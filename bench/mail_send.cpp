// Delivers 2000 messages of about 3 KB to a local SMTP sink (postfix's smtp-sink)
// with one connection per message, as a send run does, and has postfix's
// smtp-source send the same number of messages of the same size, one connection
// each, to the same sink. Prints both rates and their ratio.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "mail/CkMailMan.h"

extern char** environ;

namespace {

const int MESSAGES = 2000;
const int BODY_BYTES = 3000;

pid_t Spawn(const std::vector<std::string>& argv)
{
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
}

int FreeTcpPort()
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// The sink takes a moment to listen; the first connection tells when it does.
bool WaitUntilListening(CkMailMan& client)
{
  for (int i = 0; i < 100; ++i) {
    if (client.OpenSmtpConnection())
      return client.CloseSmtpConnection();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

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
  std::vector<std::string> sink = {"/usr/sbin/smtp-sink", "127.0.0.1:" + std::to_string(port), "256"};
  if (getuid() == 0)
    sink.insert(sink.begin() + 1, {"-u", "nobody"});
  const pid_t sinkPid = Spawn(sink);
  CkMailMan client;
  client.put_SmtpHost("127.0.0.1");
  client.put_SmtpPort(port);
  client.put_HeloHostname("bench.example.org");
  if (sinkPid < 0 || !WaitUntilListening(client)) {
    std::fprintf(stderr, "cannot start smtp-sink\n");
    return 1;
  }

  const std::string mime = Message();
  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < MESSAGES; ++i) {
    if (!client.OpenSmtpConnection() || !client.SendMime("ann@example.org", {"bob@example.org"}, mime))
      ++failed;
    client.CloseSmtpConnection();
  }
  const double ours = Seconds(std::chrono::steady_clock::now() - start);

  const auto sourceStart = std::chrono::steady_clock::now();
  const pid_t sourcePid = Spawn({"/usr/sbin/smtp-source", "-s", "1", "-m", std::to_string(MESSAGES), "-l",
                                 std::to_string(BODY_BYTES), "-M", "bench.example.org", "-f", "ann@example.org", "-t",
                                 "bob@example.org", "127.0.0.1:" + std::to_string(port)});
  int status = 0;
  const bool sourceOk = sourcePid > 0 && waitpid(sourcePid, &status, 0) == sourcePid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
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
