/*
 * Holds one descriptor together with the path and flags it was opened with. Open reuses it only
 * for the same request while the file still has a link, and otherwise closes it and opens through
 * OpenRegularFile.
 */
#include "platform/CKeptFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/RegularFile.h"

int CKeptFile::Open(const std::string& path, int flags, struct stat& st, std::string& reason, mode_t mode)
{
  // A file renamed over the one held, or removed, leaves it without a name.
  if (m_Fd >= 0 && path == m_Path && flags == m_Flags && fstat(m_Fd, &st) == 0 && st.st_nlink > 0)
    return m_Fd;
  // Close also forgets WrittenEnd, because the end of a newly opened file is not known.
  Close();
  const int fd = OpenRegularFile(path, flags, reason, mode);
  if (fd < 0)
    return -1;
  if (fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    close(fd);
    return -1;
  }
  m_Fd = fd;
  m_Path = path;
  m_Flags = flags;
  return m_Fd;
}

bool CKeptFile::Close()
{
  // True when nothing was open; the state is cleared even when close fails.
  const bool closed = m_Fd < 0 || close(m_Fd) == 0;
  m_Fd = -1;
  m_Path.clear();
  m_WrittenEnd = -1;
  return closed;
}
