#pragma once

// What identifies the state of a file: which file it is, and its size and last
// change. Two equal stamps mean the file's bytes can be taken as unchanged.
struct CFileStamp
{
  unsigned long long m_Device = 0;
  unsigned long long m_Inode = 0;
  long long m_Size = 0;
  long long m_ModifiedNs = 0;

  bool SameFile(const CFileStamp& other) const { return m_Device == other.m_Device && m_Inode == other.m_Inode; }
  bool operator==(const CFileStamp& other) const = default;
};
