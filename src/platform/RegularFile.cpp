#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// What is at path instead of a regular file, or "" when it is one or is absent.
// With bNoFollow a symbolic link is what is there, wherever it points.
std::string NotRegularReason(const std::string& path, bool bNoFollow)
{
  struct stat st {};
  if (bNoFollow && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return "Is a symbolic link";
  if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
    return {};
  return S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "Not a regular file";
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, std::string& reason, mode_t mode)
{
  // Not blocking, so that a pipe cannot make the open wait. The flag may stay: it
  // has no effect on a regular file, which is all this returns.
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) {
    // A pipe without a reader refuses a write-only open with "No such device or
    // address", which would say nothing to the user.
    const int error = errno;
    if (error != ENOENT)
      reason = NotRegularReason(path, (flags & O_NOFOLLOW) != 0);
    if (reason.empty())
      reason = SystemReason(error);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    reason = SystemReason(errno);
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "Not a regular file";
    close(fd);
    return -1;
  }
  return fd;
}

bool CheckRegularFile(const std::string& path, std::string& reason)
{
  const int fd = OpenRegularFile(path, O_RDONLY, reason);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

bool ReadRegularFilePrefix(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& bWhole,
                           std::string& reason, int openFlags)
{
  const int fd = OpenRegularFile(path, O_RDONLY | openFlags, reason);
  if (fd < 0)
    return false;
  std::string data;
  bWhole = false;
  char buffer[65536];
  // One byte past the limit tells whether the file goes on.
  while (data.size() <= maxBytes) {
    const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - data.size());
    const ssize_t n = read(fd, buffer, wanted);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      reason = SystemReason(errno);
      close(fd);
      return false;
    }
    if (n == 0) {
      bWhole = true;
      break;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  if (data.size() > maxBytes)
    data.resize(maxBytes);
  bytes = std::move(data);
  return true;
}

std::string TooLargeReason(std::size_t maxBytes)
{
  constexpr std::size_t MIB = 1024 * 1024;
  const std::string size = maxBytes % MIB == 0 ? std::to_string(maxBytes / MIB) + " MiB"
                                               : std::to_string(maxBytes) + " bytes";
  return "it is larger than " + size;
}

bool IsSameFile(const std::string& path, const std::string& other)
{
  if (path == other)
    return true;
  struct stat a {};
  struct stat b {};
  return stat(path.c_str(), &a) == 0 && stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NothingAt(const std::string& path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

FilePresence ReadFileIfPresent(const std::string& path, std::size_t maxBytes, std::string& bytes,
                               std::string& reason)
{
  if (NothingAt(path))
    return FilePresence::Missing;
  bool bWhole = false;
  std::string read;
  if (!ReadRegularFilePrefix(path, maxBytes, read, bWhole, reason))
    return FilePresence::Unreadable;
  if (!bWhole) {
    reason = TooLargeReason(maxBytes);
    return FilePresence::Unreadable;
  }
  bytes = std::move(read);
  return FilePresence::Read;
}

bool WriteWhole(int fd, const std::string& data, std::string& reason)
{
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      reason = SystemReason(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
