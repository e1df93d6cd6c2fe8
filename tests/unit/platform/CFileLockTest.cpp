#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CFileLock.h"
#include "support/TestHome.h"

namespace {

// A child process that takes the lock, says so through a pipe and then waits to
// be killed: the other process a run must keep out.
class CLockingChild
{
public:
  explicit CLockingChild(const std::string& path)
  {
    int ready[2];
    if (pipe(ready) != 0)
      return;
    m_Pid = fork();
    if (m_Pid == 0) {
      close(ready[0]);
      CFileLock lock;
      const char answer = lock.TryLock(path) ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1)
        _exit(1);
      for (;;)
        pause();
    }
    close(ready[1]);
    char answer = 0;
    m_bLocked = m_Pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~CLockingChild() { Kill(); }
  CLockingChild(const CLockingChild&) = delete;
  CLockingChild& operator=(const CLockingChild&) = delete;

  bool IsLocked() const { return m_bLocked; }
  pid_t Pid() const { return m_Pid; }
  // Killed where it stands, as a crash or kill -9 would end it; reaped.
  void Kill()
  {
    if (m_Pid <= 0)
      return;
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

private:
  pid_t m_Pid = -1;
  bool m_bLocked = false;
};

TEST(FileLock, AnotherProcessIsKeptOutAndNamedUntilItIsKilled)
{
  CTestHome home;
  const std::string path = home.Path("Spring.prj.lock");
  CLockingChild child(path);
  ASSERT_TRUE(child.IsLocked());

  CFileLock lock;
  EXPECT_FALSE(lock.TryLock(path));
  EXPECT_EQ(lock.HolderPid(), child.Pid());
  EXPECT_EQ(lock.Error(), "");

  // A lock left by a killed process never blocks.
  child.Kill();
  ASSERT_TRUE(lock.TryLock(path)) << lock.Error();
  EXPECT_TRUE(lock.IsLocked());

  // And one this process holds keeps a newcomer out in turn.
  CLockingChild second(path);
  EXPECT_FALSE(second.IsLocked());

  lock.Unlock();
  EXPECT_FALSE(std::filesystem::exists(path)) << "the lock file is removed with the lock";
  CLockingChild third(path);
  EXPECT_TRUE(third.IsLocked());
}

TEST(FileLock, AFolderThatTakesNoFileSaysWhy)
{
  CTestHome home;
  CFileLock lock;
  EXPECT_FALSE(lock.TryLock(home.Path("missing/Spring.prj.lock")));
  EXPECT_EQ(lock.HolderPid(), 0);
  EXPECT_NE(lock.Error(), "");
}

}  // namespace
