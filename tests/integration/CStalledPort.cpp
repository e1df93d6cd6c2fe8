#include "CStalledPort.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// A listen queue of length 0 still holds one connection; a few more make sure.
const int FILLERS = 3;
}

CStalledPort::CStalledPort()
{
  m_ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (m_ListenFd < 0 || bind(m_ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_ListenFd, 0) != 0 || getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  for (int i = 0; i < FILLERS; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    m_Fillers.push_back(fd);
  }
  // The fillers' handshakes settle before anyone else knocks.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  m_Port = ntohs(address.sin_port);
}

CStalledPort::~CStalledPort()
{
  for (const int fd : m_Fillers)
    close(fd);
  if (m_ListenFd >= 0)
    close(m_ListenFd);
}
