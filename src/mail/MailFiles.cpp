/*
 * Resolves message-relative paths and stamps files, then reads regular files whole. The file type
 * is checked both by path before opening and on the open descriptor. The stamp returned comes from
 * the opened file, so callers can later compare it with a fresh StampRegularFile.
 */
#include "mail/MailFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CFileStamp StampOf(const struct stat& st)
{
  CFileStamp stamp;
  stamp.m_Device = st.st_dev;
  stamp.m_Inode = st.st_ino;
  stamp.m_Size = st.st_size;
  // The modification time is kept to the nanosecond, so a rewrite within the same second still
  // changes the stamp.
  stamp.m_ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

bool IsRegular(const struct stat& st, std::string& reason)
{
  if (S_ISREG(st.st_mode))
    return true;
  reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
  return false;
}

}  // namespace

std::string ResolveMailPath(const std::string& baseFolder, const std::string& path)
{
  // Empty or absolute paths, or an empty base, are returned as they are.
  if (baseFolder.empty() || path.empty() || path[0] == '/')
    return path;
  if (baseFolder.back() == '/')
    return baseFolder + path;
  return baseFolder + "/" + path;
}

bool StampRegularFile(const std::string& path, CFileStamp& stamp, std::string& reason)
{
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    reason = "it does not exist";
    return false;
  }
  if (!IsRegular(st, reason))
    return false;
  stamp = StampOf(st);
  return true;
}

bool ReadRegularMailFile(const std::string& path, std::string& data, CFileStamp& stamp, std::string& reason)
{
  // Looked at before it is opened, so that a pipe is never opened at all; the open
  // itself cannot wait either, should the path change in between.
  CFileStamp before;
  if (!StampRegularFile(path, before, reason))
    return false;
  // O_NONBLOCK keeps the open from waiting if the path became a pipe after the stat. O_NOCTTY
  // keeps a terminal from becoming the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    reason = "it cannot be opened";
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && IsRegular(st, reason);
  if (ok) {
    stamp = StampOf(st);
    // One byte more than the size, so that the end shows without a further read.
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      // A file that grew since fstat doubles the buffer, so it is still read whole.
      if (used == data.size())
        data.resize(data.size() * 2);
      const ssize_t n = read(fd, data.data() + used, data.size() - used);
      if (n < 0 && errno == EINTR)
        continue;
      // A read returning 0 is the end and counts as success; any other error fails the read.
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      used += static_cast<std::size_t>(n);
    }
    // The spare byte and any unused growth are trimmed off.
    data.resize(used);
    if (!ok)
      reason = "it cannot be read";
  }
  close(fd);
  return ok;
}

std::string BaseName(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
