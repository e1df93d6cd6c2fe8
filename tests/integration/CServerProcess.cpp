#include "CServerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

sockaddr_in Loopback(int port)
{
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

CServerProcess::~CServerProcess()
{
  Stop();
  if (!m_LogPath.empty())
    unlink(m_LogPath.c_str());
}

bool CServerProcess::Start(const std::vector<std::string>& argv, bool waitForPortLine)
{
  char logPath[] = "/tmp/rq-server-XXXXXX";
  const int fd = mkstemp(logPath);
  if (fd < 0)
    return false;
  close(fd);
  m_LogPath = logPath;
  if (!m_Process.Start(argv, "", m_LogPath))
    return false;
  if (!waitForPortLine)
    return true;
  const std::string line = m_Process.WaitForLine("PORT ", 20000);
  return std::sscanf(line.c_str(), "PORT %d", &m_Port) == 1;
}

int RunProgram(const std::vector<std::string>& argv)
{
  int exitCode = -1;
  RunTestProgram(argv, "/dev/null", exitCode);
  return exitCode;
}

int FreePort(bool udp)
{
  const int fd = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

bool WaitForTcpPort(int port, int timeoutMs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (up)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool WaitForUdpPort(int port, int timeoutMs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback(port);
    const bool taken = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    close(fd);
    if (taken)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
