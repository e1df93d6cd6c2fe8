/*
 * Starts server programs for tests through CTestProcess and waits until they are ready. Launch
 * stops any earlier run and creates a log file on first use, which later runs of the same object
 * reuse. StartReportingPort reads a port number that the program prints. StartUntil polls a log
 * file for a ready line. CHeldPort keeps a loopback port bound without serving it. RunProgram runs
 * a program to its end.
 */
#include "CServerProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace {

// One limit for both start modes: 20 seconds.
const int START_TIMEOUT_MS = 20000;

// True when the file holds a complete line with the text.
bool HasLineWith(const std::string& path, const std::string& text)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  std::istringstream lines(content.str());
  std::string line;
  // The eof test skips a final piece with no newline yet, a line still being written:
  // "ready\nstart" matches "ready" but not "start".
  while (std::getline(lines, line))
    if (line.find(text) != std::string::npos && !lines.eof())
      return true;
  return false;
}

}  // namespace

CServerProcess::~CServerProcess()
{
  Stop();
  // The log is removed only after Stop has ended the process that writes it.
  if (!m_LogPath.empty())
    unlink(m_LogPath.c_str());
}

bool CServerProcess::Launch(const std::vector<std::string>& argv)
{
  Stop();
  if (m_LogPath.empty()) {
    char logPath[] = "/tmp/rq-server-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file; only its name is kept.
    const int fd = mkstemp(logPath);
    if (fd < 0)
      return false;
    close(fd);
    m_LogPath = logPath;
  }
  // Cleared so that Port() does not report a previous run's port when this run reports none.
  m_Port = 0;
  return m_Process.Start(argv, "", m_LogPath);
}

bool CServerProcess::StartReportingPort(const std::vector<std::string>& argv)
{
  if (!Launch(argv))
    return false;
  const std::string line = m_Process.WaitForLine("PORT ", START_TIMEOUT_MS);
  // An empty line after a timeout, or text without a number after "PORT ", makes sscanf return
  // less than 1, and the start fails.
  return std::sscanf(line.c_str(), "PORT %d", &m_Port) == 1;
}

bool CServerProcess::StartUntil(const std::vector<std::string>& argv, const std::string& readyText,
                                const std::string& readyLog)
{
  if (!Launch(argv))
    return false;
  // readyLog serves programs that write their own log file, as dovecot does in CTestPop3Server.
  const std::string& log = readyLog.empty() ? m_LogPath : readyLog;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasLineWith(log, readyText))
      return true;
    if (m_Process.HasEnded())
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // On timeout the program is stopped rather than left running.
  Stop();
  return false;
}

CHeldPort::CHeldPort(bool udp) { m_Fd = BindLoopback(udp ? SOCK_DGRAM : SOCK_STREAM, -1, m_Port); }

CHeldPort::~CHeldPort() { Release(); }

void CHeldPort::Release()
{
  if (m_Fd >= 0)
    close(m_Fd);
  // Reset so that a second Release, or the destructor after an explicit Release, closes nothing.
  m_Fd = -1;
}

int RunProgram(const std::vector<std::string>& argv)
{
  int exitCode = -1;
  // Output is thrown away; -1 stays if RunTestProgram does not set a status.
  RunTestProgram(argv, "/dev/null", exitCode);
  return exitCode;
}
