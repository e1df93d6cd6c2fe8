/*
 * Takes a file's device, inode, size and nanosecond modification time from stat, and compares them
 * with the file now found at a path.
 */
#include "lists/ListFileStamp.h"

CListFileStamp CListFileStamp::Of(const struct stat& st)
{
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool CListFileStamp::StillAt(const std::string& path) const
{
  struct stat st {};
  // A path that stat can no longer reach, such as a removed file, counts as changed.
  if (stat(path.c_str(), &st) != 0)
    return false;
  const CListFileStamp now = Of(st);
  return now.m_Device == m_Device && now.m_Inode == m_Inode && now.m_Size == m_Size &&
         now.m_Modified.tv_sec == m_Modified.tv_sec && now.m_Modified.tv_nsec == m_Modified.tv_nsec;
}

std::string ListFileChangedText(const std::string& path)
{
  return "The mailing list file has changed since it was loaded: " + path +
         ". Open the project again to send to the list as it is now.";
}
