/*
 * Opens a listening TCP socket on loopback through BindLoopback, which fills m_Port, and closes it
 * on Release or destruction.
 */
#include "helpers/CSilentPort.h"

#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"

CSilentPort::CSilentPort() { m_ListenFd = BindLoopback(SOCK_STREAM, 16, m_Port); }

CSilentPort::~CSilentPort() { Release(); }

void CSilentPort::Release()
{
  if (m_ListenFd >= 0)
    close(m_ListenFd);
  // Setting -1 makes a second Release, including the destructor's, close nothing.
  m_ListenFd = -1;
}
