#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CTemporaryFile.h"
#include "platform/FileIo.h"
#include "support/TestHome.h"

namespace {

namespace fs = std::filesystem;

// A child process that is killed (kill -9) and waited for, at the latest when the
// test ends.
struct CKilledOnExit
{
  pid_t m_Pid;
  bool Kill()
  {
    const pid_t pid = m_Pid;
    m_Pid = -1;
    int status = 0;
    return pid > 0 && kill(pid, SIGKILL) == 0 && waitpid(pid, &status, 0) == pid;
  }
  ~CKilledOnExit() { Kill(); }
};

class TemporaryFileTest : public HomeTest
{
protected:
  void SetUp() override { fs::create_directories(m_Folder); }

  // Makes the entry look as if it was last written an hour ago (a link itself, not
  // what it points to).
  static void MakeOld(const std::string& path)
  {
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }

  std::string In(const std::string& name) const { return m_Folder + "/" + name; }
  static bool Exists(const std::string& path) { return fs::symlink_status(path).type() != fs::file_type::not_found; }

  std::string m_Folder = m_Home.Path("project");
};

TEST_F(TemporaryFileTest, OnlyOldUnlockedTemporaryFilesOfOursAreRemoved)
{
  WriteTestFile(m_Home.Path("outside.txt"), "kept");
  const struct
  {
    const char* m_Name;
    const char* m_Kind;  // "file", "link" (to outside.txt), "folder"
    bool m_bOld;
    bool m_bRemoved;
  } cases[] = {
      {".rq-Ab12Cd", "file", true, true},
      {".rq-zZ09yY", "file", true, true},
      {".rq-Ab12Ce", "file", false, false},  // may be a save going on right now
      {".rq-Ab12Cf", "link", true, false},
      {".rq-Ab12Cg", "folder", true, false},
      {".rq-Ab12", "file", true, false},
      {".rq-Ab12Cd.bak", "file", true, false},
      {".rq-Ab_2Cd", "file", true, false},
      {"rq-Ab12Cde", "file", true, false},
      {"Spring.prj", "file", true, false},
  };
  for (const auto& c : cases) {
    const std::string path = In(c.m_Name);
    if (std::string(c.m_Kind) == "link")
      fs::create_symlink(m_Home.Path("outside.txt"), path);
    else if (std::string(c.m_Kind) == "folder")
      fs::create_directory(path);
    else
      WriteTestFile(path, "left over");
    if (c.m_bOld)
      MakeOld(path);
  }
  MakeOld(m_Home.Path("outside.txt"));

  RemoveLeftoverTemporaryFiles(m_Folder);
  for (const auto& c : cases)
    EXPECT_EQ(Exists(In(c.m_Name)), !c.m_bRemoved) << c.m_Name;
  EXPECT_EQ(ReadTestFile(m_Home.Path("outside.txt")), "kept");
}

TEST_F(TemporaryFileTest, AFileBeingWrittenIsKeptAndOneLeftByAKilledWriterGoes)
{
  // Our own writer holds its file's lock for as long as the file has its name.
  {
    CTemporaryFile writing;
    ASSERT_TRUE(writing.Create(m_Folder));
    const fs::path written = fs::directory_iterator(m_Folder)->path();
    MakeOld(written);
    RemoveLeftoverTemporaryFiles(m_Folder);
    EXPECT_TRUE(Exists(written));
    ASSERT_TRUE(writing.CloseDescriptor());
    RemoveLeftoverTemporaryFiles(m_Folder);
    EXPECT_TRUE(Exists(written));
  }
  EXPECT_TRUE(fs::is_empty(m_Folder));

  // Another process writing: its lock keeps the file until it is killed.
  const std::string name = In(".rq-Kill09");
  WriteTestFile(name, "half");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // It must not outlive the test, whatever happens to the test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = open(name.c_str(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0)
      _exit(1);
    const char byte = 'x';
    if (write(ready[1], &byte, 1) != 1)
      _exit(1);
    for (;;)
      pause();
  }
  CKilledOnExit writer{child};
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);  // the child holds the lock
  close(ready[0]);
  MakeOld(name);
  RemoveLeftoverTemporaryFiles(m_Folder);
  EXPECT_TRUE(Exists(name));

  ASSERT_TRUE(writer.Kill());
  RemoveLeftoverTemporaryFiles(m_Folder);
  EXPECT_FALSE(Exists(name));
}

TEST_F(TemporaryFileTest, AFailedWriteLeavesNoTemporaryFileAndSaysWhy)
{
  fs::create_directory(In("target"));
  errno = 0;
  EXPECT_FALSE(WriteFileAtomically(In("target"), "data", 0600));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(fs::directory_iterator(m_Folder)->path().filename(), "target");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder), fs::directory_iterator()), 1);

  errno = 0;
  EXPECT_FALSE(CanReplaceFile(In("missing/Spring.prj")));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
