#pragma once

#include <string>
#include <vector>

#include "CTestProcess.h"

// A server program that a test starts on 127.0.0.1 and stops again: started from
// an argument list (no shell), its output in a log file of its own, ended with
// SIGTERM (SIGKILL if it lingers) when the object goes.
class CServerProcess
{
public:
  CServerProcess() = default;
  ~CServerProcess();
  CServerProcess(const CServerProcess&) = delete;
  CServerProcess& operator=(const CServerProcess&) = delete;

  // Starts the program; with waitForPortLine it waits for the line "PORT <n>" that
  // the program prints when it listens. False when it does not start or report.
  bool Start(const std::vector<std::string>& argv, bool waitForPortLine);
  void Stop() { m_Process.Stop(); }
  bool HasEnded() { return m_Process.HasEnded(); }
  int Port() const { return m_Port; }

private:
  CTestProcess m_Process;
  std::string m_LogPath;
  int m_Port = 0;
};

// Runs a program to its end; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv);

// A port on 127.0.0.1 that nothing uses at this moment (TCP or UDP).
int FreePort(bool udp);

// Waits until a TCP connection to 127.0.0.1:port is taken.
bool WaitForTcpPort(int port, int timeoutMs);
// Waits until some program has bound UDP port 127.0.0.1:port.
bool WaitForUdpPort(int port, int timeoutMs);
