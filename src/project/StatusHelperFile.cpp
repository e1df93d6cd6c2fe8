/*
 * Keeps the record status table on disk. The whole table is written through WriteFileAtomically. A
 * single byte is patched in place on the descriptor a CKeptFile holds. Reading lays the file's
 * bytes over the start of the table in memory.
 */
#include "project/StatusHelperFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "platform/CKeptFile.h"
#include "platform/FileIo.h"
#include "platform/RegularFile.h"

bool WriteStatusHelperFile(const std::string& path, const std::vector<std::uint8_t>& statusBytes,
                           std::string& reason)
{
  if (path.empty()) {
    reason = "the project has no file yet";
    return false;
  }
  const std::string_view data(reinterpret_cast<const char*>(statusBytes.data()), statusBytes.size());
  // Cleared first so that a value left by an earlier call is not reported; when the write sets
  // none, the reason reads as an I/O error.
  errno = 0;
  if (WriteFileAtomically(path, data, 0600))
    return true;
  reason = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool UpdateStatusHelperByte(CKeptFile& file, const std::string& path, int index, std::uint8_t value,
                            std::string& reason)
{
  if (path.empty()) {
    reason = "the project has no file yet";
    return false;
  }
  if (index < 0) {
    reason = "no such record";
    return false;
  }
  // Only an existing file is rewritten; the whole table is written at save and
  // before a send run.
  struct stat st {};
  const int fd = file.Open(path, O_WRONLY | O_NOFOLLOW, st, reason);
  if (fd < 0)
    return false;
  ssize_t n = 0;
  do {
    // The byte's offset in the file is its record index; a write cut short by a signal is tried
    // again.
    n = pwrite(fd, &value, 1, index);
  } while (n < 0 && errno == EINTR);
  if (n == 1)
    return true;
  // A write of nothing without an error is reported as a full disk; the kept descriptor is then
  // dropped.
  reason = std::strerror(n < 0 ? errno : ENOSPC);
  file.Close();
  return false;
}

FilePresence ReadStatusHelperFile(const std::string& path, std::vector<std::uint8_t>& statusBytes,
                                  std::string& reason)
{
  if (NothingAt(path))
    return FilePresence::Missing;
  std::string bytes;
  bool bWhole = false;
  // At most the table's size is read, so a longer file cannot make the table grow.
  if (!ReadRegularFilePrefix(path, statusBytes.size(), bytes, bWhole, reason))
    return FilePresence::Unreadable;
  std::copy(bytes.begin(), bytes.end(), statusBytes.begin());
  return FilePresence::Read;
}
