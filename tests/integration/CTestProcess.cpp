/*
 * Runs a test's child programs through posix_spawnp and watches them from outside. Start hands the
 * child a pipe for its standard input and one log file for both output streams, and records the
 * log's path so that WaitForLine can poll that file. Wait, Stop, HasEnded and Signal all act on
 * m_Pid; each sets it to -1 once the child is reaped, so a later call does nothing. RunTestProgram
 * and IsProgramInstalled build on this for one-shot runs and for tests that skip when a tool is
 * absent.
 */
#include "CTestProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Polls every 10 ms rather than blocking, so a child that never ends costs at most timeoutMs. A
// waitpid error, such as a child that was already reaped, also counts as ended.
bool WaitForExit(pid_t pid, int timeoutMs, int& status)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || done < 0)
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ReadLog(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

CTestProcess::~CTestProcess() { Stop(); }

bool CTestProcess::Start(const std::vector<std::string>& args, const std::string& input, const std::string& logPath)
{
  // A program that ends before it reads its input must not end the test with it.
  std::signal(SIGPIPE, SIG_IGN);
  int inputPipe[2];
  // O_CLOEXEC keeps the pipe's original ends out of the child. Only the stdin copy made by dup2
  // survives, so the child sees end of input once the write end is closed below.
  if (pipe2(inputPipe, O_CLOEXEC) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
  // The order matters: stdout is opened on the log first, and stderr then becomes a copy of it, so
  // both streams land in the same file.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The programs run here have no window to show: on a desktop, a display in the
  // environment would make the program under test open its main window.
  std::vector<char*> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // rfind with position 0 is a starts-with test, so only these exact variable names are dropped
    // from the child's environment.
    if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        text.rfind("QT_QPA_PLATFORM=", 0) != 0)
      env.push_back(*entry);
  }
  env.push_back(nullptr);
  const int failed = posix_spawnp(&m_Pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent no longer needs the read end, whether or not the spawn worked.
  close(inputPipe[0]);
  if (failed != 0) {
    close(inputPipe[1]);
    m_Pid = -1;
    return false;
  }
  m_LogPath = logPath;
  // The input goes out in one write and the end is closed at once. Because SIGPIPE is ignored, a
  // child that already quit makes the write fail, and Start returns false.
  const ssize_t written = write(inputPipe[1], input.data(), input.size());
  close(inputPipe[1]);
  return written == static_cast<ssize_t>(input.size());
}

std::string CTestProcess::WaitForLine(const std::string& prefix, int timeoutMs) const
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    std::istringstream lines(ReadLog(m_LogPath));
    std::string line;
    while (std::getline(lines, line)) {
      // A line only counts once something follows it. This skips a last line the program is still
      // writing, which has no line end yet.
      if (line.rfind(prefix, 0) == 0 && !lines.eof())
        return line;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return "";
}

int CTestProcess::Wait(int timeoutMs)
{
  if (m_Pid <= 0)
    return -1;
  int status = 0;
  if (!WaitForExit(m_Pid, timeoutMs, status)) {
    // A program that outlives the timeout is stopped and reaped, so the destructor has nothing
    // left to do.
    Stop();
    return -1;
  }
  m_Pid = -1;
  // A program ended by a signal, as with a SIGKILL sent through Signal, also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CTestProcess::Stop()
{
  if (m_Pid <= 0)
    return;
  int status = 0;
  kill(m_Pid, SIGTERM);
  // Gives the program 5 s to end on SIGTERM before killing it. The blocking waitpid then reaps it,
  // so no zombie is left.
  if (!WaitForExit(m_Pid, 5000, status)) {
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, &status, 0);
  }
  m_Pid = -1;
}

bool CTestProcess::HasEnded()
{
  int status = 0;
  if (m_Pid > 0 && waitpid(m_Pid, &status, WNOHANG) == m_Pid)
    m_Pid = -1;
  return m_Pid <= 0;
}

void CTestProcess::Signal(int signalNumber)
{
  if (m_Pid > 0)
    kill(m_Pid, signalNumber);
}

std::string RunTestProgram(const std::vector<std::string>& args, const std::string& logPath, int& exitCode)
{
  CTestProcess process;
  // The log is read even when the start failed or the run had to be stopped, so the caller can see
  // what was printed.
  exitCode = process.Start(args, "", logPath) ? process.Wait(30000) : -1;
  return ReadLog(logPath);
}

bool IsProgramInstalled(const std::string& name)
{
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to /usr/bin and /bin, and empty entries in PATH are skipped.
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}
