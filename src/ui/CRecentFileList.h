#pragma once

#include <string>
#include <vector>

// The projects last opened or saved, newest first, kept in the user's profile
// (section "Recent File List", keys "File1" to "File4") so that the list survives
// the program. The paths are stored as they stand, braces and all (a folder
// "{2024}"), as the project file stores its paths; a path holds no line break.
class CRecentFileList
{
public:
  explicit CRecentFileList(std::size_t size);

  void ReadList();
  // All keys in one write of the profile; false when it could not be written.
  [[nodiscard]] bool WriteList() const;
  // The path goes to the top; an entry for the same path is not kept twice.
  void Add(const std::string& path);
  void Remove(std::size_t index);
  const std::vector<std::string>& Files() const { return m_Files; }

private:
  std::size_t m_Size;
  std::vector<std::string> m_Files;
};
