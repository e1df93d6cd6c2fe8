#include "platform/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CTemporaryFile.h"
#include "platform/XdgPaths.h"

namespace {

bool ReadAll(int fd, std::string& contents)
{
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      close(fd);
      return false;
    }
  }
  close(fd);
  contents = std::move(data);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents)
{
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  return ReadAll(fd, contents);
}

bool ReadRegularFile(const std::string& path, std::string& contents)
{
  // Non-blocking, so that opening a pipe cannot wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  return ReadAll(fd, contents);
}

namespace {

// Makes a rename in the folder durable.
void SyncDirectory(const std::string& dir)
{
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

// True when the regular file at path (not a symbolic link) holds exactly data; it is
// then synced, since what it holds may have been written in place without a sync.
bool HoldsAndSyncs(const std::string& path, std::string_view data)
{
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return false;
  struct stat st {};
  bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == data.size();
  char buffer[65536];
  for (std::size_t at = 0; same && at < data.size();) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    same = n > 0 && static_cast<std::size_t>(n) <= data.size() - at &&
           data.compare(at, static_cast<std::size_t>(n), std::string_view(buffer, static_cast<std::size_t>(n))) == 0;
    at += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  same = same && fsync(fd) == 0;
  close(fd);
  return same;
}

bool WriteAll(int fd, std::string_view data)
{
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t newFileMode)
{
  // Only a regular file passes its mode on. A symbolic link is replaced, not followed:
  // a link to a device would otherwise hand its mode (0666 for /dev/zero) to a
  // private file.
  mode_t mode = newFileMode;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // Saves write every file of a project whether it changed or not: one that holds
    // the data already is left in place, which spares a new file, a rename and the
    // folder's sync.
    if (static_cast<std::size_t>(st.st_size) == data.size() && HoldsAndSyncs(path, data))
      return true;
    mode = st.st_mode & 07777;
  }

  std::string dir = DirectoryOf(path);
  if (dir.empty())
    dir = ".";
  CTemporaryFile temp;
  if (!temp.Create(dir))
    return false;
  const int fd = temp.Descriptor();
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, data) && fsync(fd) == 0;
  ok = temp.CloseDescriptor() && ok;
  if (!ok || !temp.RenameTo(path))
    return false;
  SyncDirectory(dir);
  return true;
}

bool CanReplaceFile(const std::string& path)
{
  std::string dir = DirectoryOf(path);
  if (dir.empty())
    dir = ".";
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

bool IsReadableFile(const std::string& path)
{
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct stat st {};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}
