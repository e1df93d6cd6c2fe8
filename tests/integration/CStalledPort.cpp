#include "CStalledPort.h"

#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace {
// A listen queue of length 0 still holds one connection; a few more make sure.
const int FILLERS = 3;
}

CStalledPort::CStalledPort()
{
  int port = 0;
  m_ListenFd = BindLoopback(SOCK_STREAM, 0, port);
  if (m_ListenFd < 0)
    return;
  const sockaddr_in address = LoopbackAddress(port);
  for (int i = 0; i < FILLERS; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    m_Fillers.push_back(fd);
  }
  // The fillers' handshakes settle before anyone else knocks.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  m_Port = port;
}

CStalledPort::~CStalledPort()
{
  for (const int fd : m_Fillers)
    close(fd);
  if (m_ListenFd >= 0)
    close(m_ListenFd);
}
