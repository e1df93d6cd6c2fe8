#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileState.h"

// Addresses that must never receive a message, whatever list a project uses: the
// file "exclude.txt" in the program folder. A run reads it once and again whenever
// the file is no longer the one it read (Refresh). Any address
// that occurs in the file is excluded, and every "*" starts a pattern (the rest of
// its line) that excludes each address containing it. The file may be UTF-8,
// Windows-1252 or UTF-16 with a byte-order mark.
//
// Only a missing file excludes nobody. One that is there but cannot be read whole
// (no permission, a folder, a pipe, a device, over its size limit) leaves the list
// unusable: a run must not mail the people it names, so GetError says why, naming
// the file, and nothing may be sent until it is mended or removed.
class CExclusionList
{
public:
  static constexpr std::size_t MIN_PATTERN = 4;
  static constexpr std::size_t MAX_PATTERN = 255;

  explicit CExclusionList(const std::string& programDir);

  void LoadExclusionFile();
  // Reads the file again when it is another file than the one read last, or its
  // size, time stamps or permissions changed, or it could not be used; true when it
  // did. A file the user edits gets a new time stamp, so one look at it for every
  // message replaces reading it whole for every message.
  bool Refresh();
  bool IsExcluded(const std::string& address) const;
  bool IsUsable() const { return m_Error.empty(); }
  // Why the file that is there cannot be used; empty when it can, or is missing.
  const std::string& GetError() const { return m_Error; }

private:
  std::string m_Path;
  // What the path held when the file was read.
  CFileState m_Stamp;
  std::string m_Error;
  std::optional<std::string> m_Text;  // lower-cased; none when the file did not open
  std::vector<std::string> m_Patterns;
};
