#pragma once

#include <string>

// The hidden file ".rq-" + six letters or digits that a crash-safe write fills beside
// its target before it renames it over the target. While the object lives it holds
// a lock on the file; the system lets the lock go when the process ends, however it
// ends. So a file of that name whose lock is free was left by a writer that was
// killed (kill -9, a power cut), and RemoveLeftoverTemporaryFiles may take it away.
//
// Functions that return false leave errno telling why.
class CTemporaryFile
{
public:
  CTemporaryFile() = default;
  // A file that was not renamed is removed; errno stays as it was.
  ~CTemporaryFile();
  CTemporaryFile(const CTemporaryFile&) = delete;
  CTemporaryFile& operator=(const CTemporaryFile&) = delete;

  // Creates the file (mode 0600, locked) in folder ("" for the current folder).
  bool Create(const std::string& folder);
  // The descriptor to write through, -1 once closed.
  int Descriptor() const { return m_Fd; }
  // Closes the descriptor, which reports a write the file system could not make;
  // the lock stays until the file has its final name.
  bool CloseDescriptor();
  // Gives the file the target's name, replacing what was there.
  bool RenameTo(const std::string& target);

private:
  int m_Fd = -1;
  int m_LockFd = -1;
  std::string m_Path;
};

// Removes the temporary files of killed writers from folder: only names of the
// pattern above, only regular files of this user (a symbolic link of that name is
// left alone, and so is what it points to), only files whose lock is free, and only
// those unchanged for a little while, which also covers the moment between a file's
// creation and its lock. What cannot be removed stays; nothing is reported.
void RemoveLeftoverTemporaryFiles(const std::string& folder);
