#include "platform/FileState.h"

#include "platform/RegularFile.h"

namespace {
bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
}  // namespace

bool CFileState::operator==(const CFileState& o) const
{
  return m_bExists == o.m_bExists && m_Device == o.m_Device && m_Inode == o.m_Inode && m_Mode == o.m_Mode &&
         m_Size == o.m_Size && SameTime(m_Modified, o.m_Modified) && SameTime(m_Changed, o.m_Changed);
}

CFileState FileStateAt(const std::string& path)
{
  CFileState state;
  struct stat st {};
  // One call where the path leads to a file, as it does on every look of a run.
  const bool bLeads = stat(path.c_str(), &st) == 0;
  if (!bLeads && NothingAt(path))
    return state;
  state.m_bExists = true;
  if (bLeads || lstat(path.c_str(), &st) == 0) {
    state.m_Device = st.st_dev;
    state.m_Inode = st.st_ino;
    state.m_Mode = st.st_mode;
    state.m_Size = st.st_size;
    state.m_Modified = st.st_mtim;
    state.m_Changed = st.st_ctim;
  }
  return state;
}
