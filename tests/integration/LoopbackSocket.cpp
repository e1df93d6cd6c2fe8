/*
 * Builds IPv4 loopback addresses and sockets on ports the system picks. BindLoopback binds to port
 * 0 through LoopbackAddress, then reads the chosen port back with getsockname.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

sockaddr_in LoopbackAddress(int port)
{
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int BindLoopback(int type, int backlog, int& port)
{
  // Set first so that port is 0 whenever -1 is returned.
  port = 0;
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (backlog >= 0 && listen(fd, backlog) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0)
      close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}
