// Sends a project of 2000 recipients from the command line (`ravenquill -send
// <project> -exit`, Delay 0) to a local SMTP sink (postfix's smtp-sink), and has
// postfix's smtp-source send the same number of messages of about the same size,
// one connection each, to the same sink. The sink and each sender run on the same
// single CPU. Prints the median rate of three runs of each and their ratio.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "BenchList.h"
#include "BenchProcess.h"
#include "settings/ProfileStore.h"

namespace {

const int RECIPIENTS = 2000;
const int BODY_BYTES = 3000;
const int RUNS = 3;

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Seconds the program took, or a negative number when it failed.
double TimeRun(pid_t pid)
{
  const auto start = std::chrono::steady_clock::now();
  const bool ok = WaitForSuccess(pid);
  return ok ? Seconds(std::chrono::steady_clock::now() - start) : -1;
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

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
  const int cpu = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - 1;
  const pid_t sinkPid = StartSmtpSink(port, cpu);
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

  std::vector<double> ours;
  std::vector<double> theirs;
  bool sent = true;
  bool sourceOk = true;
  for (int run = 0; run < RUNS; ++run) {
    // The project's run ends complete, so each run sends everyone again.
    const double our =
        TimeRun(SpawnProgram(PinnedTo(cpu, {RQ_RAVENQUILL, "-send", folder + "/Bench.prj", "-exit"}), true));
    const double their = TimeRun(StartSmtpSource(port, RECIPIENTS, BODY_BYTES, cpu));
    sent = sent && our > 0;
    sourceOk = sourceOk && their > 0;
    ours.push_back(our);
    theirs.push_back(their);
  }
  const double our = Median(ours);
  const double their = Median(theirs);

  kill(sinkPid, SIGTERM);
  waitpid(sinkPid, nullptr, 0);
  std::filesystem::remove_all(home);

  std::printf("recipients: %d, messages of about %d bytes, one connection each; sink and senders on CPU %d; "
              "median of %d runs\n",
              RECIPIENTS, BODY_BYTES, cpu, RUNS);
  std::printf("ravenquill -send: %8.1f messages/s (%.2f s)%s\n", RECIPIENTS / our, our,
              sent ? "" : " -- the run did not go through");
  if (!sourceOk) {
    std::printf("smtp-source: did not finish\n");
    return 1;
  }
  std::printf("smtp-source:      %8.1f messages/s (%.2f s)\n", RECIPIENTS / their, their);
  std::printf("ratio:            %8.2f (goal: at least 1.1)\n", their / our);
  return sent ? 0 : 1;
}
