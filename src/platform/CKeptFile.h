#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// A regular file held open for the many small writes of a send run (a result per
// record), since opening and closing it for each costs more than the write. The
// file is opened again when another path or other flags are asked for, and when the
// one held was replaced or removed (a save renames a new file over it), so that no
// write goes to a file that is no longer there. Close lets it go: a run ends, or the
// owner writes the file anew.
class CKeptFile
{
public:
  CKeptFile() = default;
  ~CKeptFile() { Close(); }
  CKeptFile(const CKeptFile&) = delete;
  CKeptFile& operator=(const CKeptFile&) = delete;

  // The descriptor for path, opened as OpenRegularFile opens it when it is not
  // open; st gets the file's status. -1 with the reason when it cannot be opened.
  int Open(const std::string& path, int flags, struct stat& st, std::string& reason, mode_t mode = 0600);
  // False when the system reports an error as it closes the file.
  bool Close();

  // Where the holder's last write left the end of the file, while it stays open;
  // -1 when it is not known.
  off_t WrittenEnd() const { return m_WrittenEnd; }
  void SetWrittenEnd(off_t end) { m_WrittenEnd = end; }

private:
  int m_Fd = -1;
  int m_Flags = 0;
  std::string m_Path;
  off_t m_WrittenEnd = -1;
};
