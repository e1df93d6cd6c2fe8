/*
 * Runs a TCP server on the loopback address that plays a test's script on each connection. The
 * constructor binds a port and starts an acceptor thread. Accept polls the listening socket and
 * gives every accepted connection a thread of its own, which runs the script through a
 * CScriptedConnection. That connection shares the server's m_Stopping flag. Every wait polls or
 * sleeps in 20 ms ticks, so when the destructor raises the flag, every thread leaves within about
 * one tick and can be joined.
 */
#include "CScriptedServer.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace {

// One tick for every poll and sleep: it bounds how long a wait takes to notice that the server is
// stopping.
const int TICK_MS = 20;

}  // namespace

bool CScriptedConnection::Send(const std::string& text)
{
  std::size_t done = 0;
  while (done < text.size()) {
    // send may write only part of the text, hence the loop; MSG_NOSIGNAL makes a vanished client
    // return an error instead of raising SIGPIPE in the test program.
    const ssize_t sent = send(m_Fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (sent <= 0)
      return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool CScriptedConnection::ReadLine(std::string& line)
{
  std::size_t end;
  // Bytes after the first newline stay in m_Buffer for the next call; with "EHLO a\r\nQUIT\r\n"
  // buffered, this returns "EHLO a" and keeps "QUIT\r\n".
  while ((end = m_Buffer.find('\n')) == std::string::npos) {
    if (m_Stopping)
      return false;
    pollfd wait {m_Fd, POLLIN, 0};
    // A timeout or a poll error both loop back, so the stop flag is checked again.
    if (poll(&wait, 1, TICK_MS) <= 0)
      continue;
    char chunk[4096];
    const ssize_t got = recv(m_Fd, chunk, sizeof chunk, 0);
    // 0 means the client closed its end.
    if (got <= 0)
      return false;
    m_Buffer.append(chunk, static_cast<std::size_t>(got));
  }
  line = m_Buffer.substr(0, end);
  m_Buffer.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return true;
}

bool CScriptedConnection::ReadUntilDot()
{
  std::string line;
  while (ReadLine(line))
    if (line == ".")
      return true;
  return false;
}

bool CScriptedConnection::Pause(int ms)
{
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (m_Stopping)
      return false;
    // Sleeps in steps of at most one tick, so Pause(50) sleeps 20+20+20 and returns after about 60
    // ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, TICK_MS)));
  }
  return !m_Stopping;
}

CScriptedServer::CScriptedServer(Script script) : m_Script(std::move(script))
{
  // If binding fails, no acceptor starts and the destructor has nothing to join.
  m_ListenFd = BindLoopback(SOCK_STREAM, 16, m_Port);
  if (m_ListenFd < 0)
    return;
  m_Acceptor = std::thread([this] { Accept(); });
}

CScriptedServer::~CScriptedServer()
{
  // The flag goes up first so that the acceptor and every script leave their loops; the acceptor
  // is joined before m_Threads is walked, so no thread is appended during that loop.
  m_Stopping = true;
  if (m_Acceptor.joinable())
    m_Acceptor.join();
  for (std::thread& thread : m_Threads)
    thread.join();
  // Descriptors are closed only after every script thread has ended.
  for (const int fd : m_Fds)
    close(fd);
  if (m_ListenFd >= 0)
    close(m_ListenFd);
}

void CScriptedServer::Accept()
{
  while (!m_Stopping) {
    pollfd wait {m_ListenFd, POLLIN, 0};
    if (poll(&wait, 1, TICK_MS) <= 0)
      continue;
    // SOCK_CLOEXEC keeps the connection out of programs that the test starts.
    const int fd = accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    // Counted before the script runs.
    ++m_Connections;
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Fds.push_back(fd);
    m_Threads.emplace_back([this, fd] {
      CScriptedConnection connection(fd, m_Stopping);
      // Afterwards shutdown ends the connection for the client, but the descriptor stays open in
      // m_Fds until the destructor closes it.
      m_Script(connection);
      // The script is done: the client sees the connection end.
      shutdown(fd, SHUT_RDWR);
    });
  }
}
