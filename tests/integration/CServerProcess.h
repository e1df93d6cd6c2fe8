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

  // Starts the program and waits for the line "PORT <n>" that it prints once it
  // listens on a port of its own choosing. False when it does not start or report.
  bool StartReportingPort(const std::vector<std::string>& argv);
  // Starts the program and waits until a line holding readyText appears in
  // readyLog (the program's own output when empty). False when the program ends
  // first (its port was taken meanwhile) or the line does not come in time.
  bool StartUntil(const std::vector<std::string>& argv, const std::string& readyText,
                  const std::string& readyLog = "");
  void Stop() { m_Process.Stop(); }
  int Port() const { return m_Port; }

private:
  bool Launch(const std::vector<std::string>& argv);

  CTestProcess m_Process;
  std::string m_LogPath;
  int m_Port = 0;
};

// A port on 127.0.0.1 held bound by this object, never listening and never read:
// a TCP connection to it is refused and a UDP query to it goes unanswered, and
// no other program can take it while the object lives.
class CHeldPort
{
public:
  explicit CHeldPort(bool udp);
  ~CHeldPort();
  CHeldPort(const CHeldPort&) = delete;
  CHeldPort& operator=(const CHeldPort&) = delete;
  int Port() const { return m_Port; }
  // Lets the port go, for a server that is about to bind it.
  void Release();

private:
  int m_Fd = -1;
  int m_Port = 0;
};

// Runs a program to its end; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv);
