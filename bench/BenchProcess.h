#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Starting the programs a benchmark compares with, and finding them a port.

// Starts a program from an argument list; with quiet its output goes nowhere.
inline pid_t SpawnProgram(const std::vector<std::string>& argv, bool quiet = false)
{
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The argument list run on one CPU only, so that programs compared with each other
// share it with the peer they talk to instead of counting wake-ups across CPUs.
inline std::vector<std::string> PinnedTo(int cpu, std::vector<std::string> argv)
{
  argv.insert(argv.begin(), {"/usr/bin/taskset", "-c", std::to_string(cpu)});
  return argv;
}

// Waits for the program; true when it ended with status 0.
inline bool WaitForSuccess(pid_t pid)
{
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline int FreeTcpPort()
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

// Waits until a server listens on 127.0.0.1:port.
inline bool WaitForTcpPort(int port)
{
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (up)
      return true;
    usleep(25000);
  }
  return false;
}

// The start of the argument list that runs one of postfix's test programs: the copy
// scripts/setup unpacked (with the libraries it came with), else an installed one.
inline std::vector<std::string> PostfixTool(const std::string& name)
{
  const std::string unpacked = std::string(RQ_SMTP_TOOLS_DIR) + "/" + name;
  if (access(unpacked.c_str(), X_OK) != 0)
    return {"/usr/sbin/" + name};
  return {"/usr/bin/env", "LD_LIBRARY_PATH=" + std::string(RQ_SMTP_TOOLS_DIR) + "/lib", unpacked};
}

// postfix's smtp-sink on 127.0.0.1:port (as nobody when run as root, which it wants).
inline pid_t StartSmtpSink(int port, int cpu = -1)
{
  std::vector<std::string> sink = PostfixTool("smtp-sink");
  if (getuid() == 0)
    sink.insert(sink.end(), {"-u", "nobody"});
  sink.insert(sink.end(), {"127.0.0.1:" + std::to_string(port), "256"});
  return SpawnProgram(cpu < 0 ? sink : PinnedTo(cpu, sink));
}

// postfix's smtp-source: messages of about bodyBytes each, one connection each.
inline pid_t StartSmtpSource(int port, int messages, int bodyBytes, int cpu = -1)
{
  std::vector<std::string> source = PostfixTool("smtp-source");
  source.insert(source.end(), {"-s", "1", "-m", std::to_string(messages), "-l", std::to_string(bodyBytes), "-M",
                               "bench.example.org", "-f", "ann@example.org", "-t", "bob@example.org",
                               "127.0.0.1:" + std::to_string(port)});
  return SpawnProgram(cpu < 0 ? source : PinnedTo(cpu, source));
}
