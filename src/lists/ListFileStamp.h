#pragma once

#include <string>
#include <sys/stat.h>

// What tells a list file from the same file changed: the file it is (device and
// inode), its size and its modification time to the nanosecond. A list is read from
// its file record by record while a run goes on; once the file is no longer what was
// loaded, its records are no longer the ones the user saw, selected and had sent.
struct CListFileStamp
{
  dev_t m_Device = 0;
  ino_t m_Inode = 0;
  off_t m_Size = -1;
  timespec m_Modified{};

  static CListFileStamp Of(const struct stat& st);
  // True when the file at path now has this stamp.
  bool StillAt(const std::string& path) const;
};

// The reason a record read fails once the list file has changed.
std::string ListFileChangedText(const std::string& path);
