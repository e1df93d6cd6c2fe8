#include "platform/CFileLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

pid_t ReadHolderPid(int fd)
{
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0)
    return 0;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// True while path still names the file open at fd: the holder before may have
// removed it between our open and our lock.
bool StillNamed(int fd, const std::string& path)
{
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Only a hint for the one turned away: the lock holds without it, so a full disk
// costs nothing but the name.
void NoteHolder(int fd)
{
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
    return;
}

}  // namespace

CFileLock::~CFileLock() { Unlock(); }

bool CFileLock::TryLock(const std::string& path)
{
  Unlock();
  m_HolderPid = 0;
  m_Error.clear();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      m_Error = std::strerror(errno);
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK)
        m_HolderPid = ReadHolderPid(fd);
      else
        m_Error = std::strerror(error);
      close(fd);
      return false;
    }
    if (!StillNamed(fd, path)) {
      close(fd);
      continue;
    }
    NoteHolder(fd);
    m_Fd = fd;
    m_Path = path;
    return true;
  }
  m_Error = "the file kept being replaced";
  return false;
}

void CFileLock::Unlock()
{
  if (m_Fd < 0)
    return;
  // Removed while still held, so that nobody locks a file that is no longer there
  // (a newcomer that opened it meanwhile sees it gone and opens afresh).
  unlink(m_Path.c_str());
  close(m_Fd);
  m_Fd = -1;
  m_Path.clear();
}
