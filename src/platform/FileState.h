#pragma once

#include <string>
#include <sys/stat.h>

// What a path held when it was looked at, to tell whether a file read earlier has
// changed since: nothing, or which file it was (a link's target where it leads
// somewhere) with its size, mode and times. A change of the permissions moves only
// the status-change time.
struct CFileState
{
  bool m_bExists = false;
  dev_t m_Device = 0;
  ino_t m_Inode = 0;
  mode_t m_Mode = 0;
  off_t m_Size = 0;
  timespec m_Modified{};
  timespec m_Changed{};

  bool operator==(const CFileState& o) const;
};

// Anything at the path counts as there, a folder or a link to nothing too: only a
// path where nothing is may be taken for a missing file (NothingAt).
CFileState FileStateAt(const std::string& path);
