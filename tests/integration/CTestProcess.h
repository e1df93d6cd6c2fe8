#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program a test starts with an argument list (found on PATH), its standard
// output and error going to a log file. It is stopped when the object goes away.
class CTestProcess
{
public:
  CTestProcess() = default;
  ~CTestProcess();
  CTestProcess(const CTestProcess&) = delete;
  CTestProcess& operator=(const CTestProcess&) = delete;

  // Starts the program; input is written to its standard input, which is then
  // closed. False when it could not be started.
  bool Start(const std::vector<std::string>& args, const std::string& input, const std::string& logPath);
  // Waits up to timeoutMs for the program to print a line that starts with
  // prefix, and returns it without its line end ("" when none came).
  std::string WaitForLine(const std::string& prefix, int timeoutMs) const;
  // Waits up to timeoutMs for the program to end by itself and returns its exit
  // code; -1 when it had to be stopped or did not end normally.
  int Wait(int timeoutMs);
  // Ends it: SIGTERM, and SIGKILL when it lingers.
  void Stop();
  // Sends it a signal (SIGKILL to cut it short where it stands).
  void Signal(int signalNumber);
  bool IsRunning() const { return m_Pid > 0; }
  // True once the program has ended by itself (it is then reaped).
  bool HasEnded();

private:
  pid_t m_Pid = -1;
  std::string m_LogPath;
};

// Runs a program to its end; what it printed, and its exit code in exitCode.
std::string RunTestProgram(const std::vector<std::string>& args, const std::string& logPath, int& exitCode);

// True when the program can be found on PATH.
bool IsProgramInstalled(const std::string& name);
