// Sends a project of 2000 recipients from the command line (`ravenquill -send
// <project> -exit`, Delay 0) to a local SMTP sink (postfix's smtp-sink), and has
// postfix's smtp-source send the same number of messages of about the same size,
// one connection each, to the same sink. Prints both rates and their ratio.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "BenchList.h"
#include "BenchProcess.h"
#include "settings/ProfileStore.h"

namespace {

const int RECIPIENTS = 2000;
const int BODY_BYTES = 3000;

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void WriteProject(const std::string& folder)
{
  WriteBenchList(folder + "/list.csv", RECIPIENTS);
  std::string body = "Dear [[FirstName]] [[LastName]] of [[Company]],\r\n\r\n";
  const std::string line = "The quick brown fox jumps over the lazy dog in [[City]], again and again.\r\n";
  while (body.size() < BODY_BYTES)
    body += line;
  std::FILE* message = std::fopen((folder + "/Bench.msg").c_str(), "wb");
  std::fprintf(message, "RQ4\r\nTo: [[Email]]\r\nFrom: \r\nSubject: Offer for [[FirstName]]\r\nAttach: \r\n%s",
               body.c_str());
  std::fclose(message);
  std::FILE* project = std::fopen((folder + "/Bench.prj").c_str(), "wb");
  std::fputs("[Settings]\r\nMessageFile=Bench.msg\r\nDBFile=list.csv\r\nDBFileType=1\r\nLastIndexSent=0\r\n",
             project);
  std::fclose(project);
}

}  // namespace

int main()
{
  const std::string home = MakeBenchHome();
  const std::string folder = home + "/project";
  std::filesystem::create_directories(folder);
  WriteProject(folder);

  const int port = FreeTcpPort();
  const pid_t sinkPid = StartSmtpSink(port);
  if (sinkPid < 0 || !WaitForTcpPort(port)) {
    std::fprintf(stderr, "cannot start smtp-sink\n");
    return 1;
  }
  PutRegistryInt("Settings", "UseRegistry", 1);
  PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.org");
  PutRegistryString("IdentificationSettings", "Name", "Ann");
  PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
  PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(port));
  PutRegistryInt("MailServerConfiguration", "Delay", 0);

  const auto start = std::chrono::steady_clock::now();
  const bool sent = WaitForSuccess(SpawnProgram({RQ_RAVENQUILL, "-send", folder + "/Bench.prj", "-exit"}, true));
  const double ours = Seconds(std::chrono::steady_clock::now() - start);

  const auto sourceStart = std::chrono::steady_clock::now();
  const bool sourceOk = WaitForSuccess(StartSmtpSource(port, RECIPIENTS, BODY_BYTES));
  const double theirs = Seconds(std::chrono::steady_clock::now() - sourceStart);

  kill(sinkPid, SIGTERM);
  waitpid(sinkPid, nullptr, 0);
  std::filesystem::remove_all(home);

  std::printf("recipients: %d, messages of about %d bytes, one connection each\n", RECIPIENTS, BODY_BYTES);
  std::printf("ravenquill -send: %8.1f messages/s (%.2f s)%s\n", RECIPIENTS / ours, ours,
              sent ? "" : " -- the run did not go through");
  if (!sourceOk) {
    std::printf("smtp-source: did not finish\n");
    return 1;
  }
  std::printf("smtp-source:      %8.1f messages/s (%.2f s)\n", RECIPIENTS / theirs, theirs);
  std::printf("ratio:            %8.2f (goal: at least 0.5)\n", theirs / ours);
  return sent ? 0 : 1;
}
