#include "project/StatusHelperFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "platform/FileIo.h"

bool WriteStatusHelperFile(const std::string& path, const std::vector<std::uint8_t>& statusBytes)
{
  if (path.empty())
    return false;
  const std::string_view data(reinterpret_cast<const char*>(statusBytes.data()), statusBytes.size());
  return WriteFileAtomically(path, data, 0600);
}

bool UpdateStatusHelperByte(const std::string& path, int index, std::uint8_t value)
{
  if (path.empty() || index < 0)
    return false;
  // Only an existing file is rewritten; the whole table is written at save and
  // before a send run.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  ssize_t n = 0;
  do {
    n = pwrite(fd, &value, 1, index);
  } while (n < 0 && errno == EINTR);
  const bool closed = close(fd) == 0;
  return n == 1 && closed;
}

bool ReadStatusHelperFile(const std::string& path, std::vector<std::uint8_t>& statusBytes)
{
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  std::vector<std::uint8_t> bytes(statusBytes.size());
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      ok = false;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (!ok)
    return false;
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(done), statusBytes.begin());
  return true;
}
