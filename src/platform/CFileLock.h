#pragma once

#include <string>
#include <sys/types.h>

// An advisory lock (flock) on a small file of its own, held by one process at a
// time. The kernel drops it when the process ends, however it ends, so a lock left
// by a killed process never blocks the next one. The file holds the number of the
// process that holds it, so that the one turned away can say who holds it.
class CFileLock
{
public:
  CFileLock() = default;
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;

  // Takes the lock without waiting. False when another process holds it (then
  // HolderPid names it where the file says) or the file cannot be made (then
  // Error says why).
  bool TryLock(const std::string& path);
  // Gives the lock up and removes the file.
  void Unlock();

  bool IsLocked() const { return m_Fd >= 0; }
  // The process that holds the lock another process was refused; 0 when unknown.
  pid_t HolderPid() const { return m_HolderPid; }
  const std::string& Error() const { return m_Error; }

private:
  int m_Fd = -1;
  std::string m_Path;
  pid_t m_HolderPid = 0;
  std::string m_Error;
};
