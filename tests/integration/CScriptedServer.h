#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One connection to a CScriptedServer, as its script sees it. Every wait ends when
// the server stops, so no script can hold a test up.
class CScriptedConnection
{
public:
  CScriptedConnection(int fd, const std::atomic<bool>& stopping) : m_Fd(fd), m_Stopping(stopping) {}
  // False once the client has gone.
  bool Send(const std::string& text);
  // One line without its CR LF; false when the client closed or the server stops.
  bool ReadLine(std::string& line);
  // Reads lines up to and including one that is exactly "."; false as ReadLine.
  bool ReadUntilDot();
  // Waits; false when the server stops meanwhile.
  bool Pause(int ms);

private:
  int m_Fd;
  const std::atomic<bool>& m_Stopping;
  std::string m_Buffer;
};

// A server on 127.0.0.1, on a port of its own, that plays a script for each
// connection: for servers that misbehave in ways no real server program can be
// made to (stalling, trickling, lying). Stops and joins its threads when it goes.
class CScriptedServer
{
public:
  using Script = std::function<void(CScriptedConnection&)>;
  explicit CScriptedServer(Script script);
  ~CScriptedServer();
  CScriptedServer(const CScriptedServer&) = delete;
  CScriptedServer& operator=(const CScriptedServer&) = delete;

  int Port() const { return m_Port; }
  int Connections() const { return m_Connections; }

private:
  void Accept();

  Script m_Script;
  int m_ListenFd = -1;
  int m_Port = 0;
  std::atomic<bool> m_Stopping {false};
  std::atomic<int> m_Connections {0};
  std::thread m_Acceptor;
  std::mutex m_Lock;
  std::vector<std::thread> m_Threads;
  std::vector<int> m_Fds;
};
