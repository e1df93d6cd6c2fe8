#include "platform/CTemporaryFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PREFIX[] = ".rq-";
constexpr std::size_t RANDOM_PART = 6;

// Longer than the moment between a file's creation and its lock, and than any write
// of a version that did not lock its files yet.
constexpr time_t LEFTOVER_AGE_SECONDS = 30;

bool IsTemporaryFileName(const char* name)
{
  const std::size_t prefix = sizeof PREFIX - 1;
  if (std::strncmp(name, PREFIX, prefix) != 0 || std::strlen(name) != prefix + RANDOM_PART)
    return false;
  for (std::size_t i = prefix; i < prefix + RANDOM_PART; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

bool IsLeftoverCandidate(const struct stat& st, time_t now)
{
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_mtime <= now - LEFTOVER_AGE_SECONDS;
}

// The file is removed only while this holds a lock on it, and only when the name
// still names the file that was locked. A shared lock is enough to know that no
// writer holds its own, and NFS grants it on a file opened for reading.
void RemoveIfLeftover(int dirFd, const char* name, time_t now)
{
  struct stat named {};
  // A device or a pipe is never opened: opening some has effects of its own.
  if (fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !IsLeftoverCandidate(named, now))
    return;
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat opened {};
  if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
      IsLeftoverCandidate(opened, now) && flock(fd, LOCK_SH | LOCK_NB) == 0) {
    struct stat again {};
    if (fstatat(dirFd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == opened.st_dev &&
        again.st_ino == opened.st_ino)
      unlinkat(dirFd, name, 0);
  }
  close(fd);
}

}  // namespace

CTemporaryFile::~CTemporaryFile()
{
  const int savedErrno = errno;
  if (m_Fd >= 0)
    close(m_Fd);
  if (!m_Path.empty())
    unlink(m_Path.c_str());
  if (m_LockFd >= 0)
    close(m_LockFd);
  errno = savedErrno;
}

bool CTemporaryFile::Create(const std::string& folder)
{
  std::string path = folder.empty() ? std::string(".") : folder;
  path.append("/").append(PREFIX).append(RANDOM_PART, 'X');
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  m_Fd = fd;
  m_Path = std::move(path);
  // The lock belongs to the open file, which the second descriptor keeps open after
  // the first is closed. A file system without locks still gets its file: a leftover
  // there is only never taken for one.
  flock(m_Fd, LOCK_EX | LOCK_NB);
  m_LockFd = fcntl(m_Fd, F_DUPFD_CLOEXEC, 0);
  return true;
}

bool CTemporaryFile::CloseDescriptor()
{
  const int fd = m_Fd;
  m_Fd = -1;
  return fd < 0 || close(fd) == 0;
}

bool CTemporaryFile::RenameTo(const std::string& target)
{
  if (m_Path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (rename(m_Path.c_str(), target.c_str()) != 0)
    return false;
  m_Path.clear();
  return true;
}

void RemoveLeftoverTemporaryFiles(const std::string& folder)
{
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr)
    return;
  const time_t now = std::time(nullptr);
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryFileName(entry->d_name))
      RemoveIfLeftover(dirFd, entry->d_name, now);
  }
  closedir(dir);
}
