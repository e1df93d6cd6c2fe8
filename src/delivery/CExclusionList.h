#pragma once

#include <optional>
#include <string>
#include <vector>

// Addresses that must never receive a message, whatever list a project uses: the
// file "exclude.txt" in the program folder, read afresh for every use. Any address
// that occurs in the file is excluded, and every "*" starts a pattern (the rest of
// its line) that excludes each address containing it. Anything but a regular file
// there (a pipe, a device) counts as no file.
class CExclusionList
{
public:
  static constexpr std::size_t MIN_PATTERN = 4;
  static constexpr std::size_t MAX_PATTERN = 255;

  explicit CExclusionList(const std::string& programDir);

  void LoadExclusionFile();
  bool IsExcluded(const std::string& address) const;

private:
  std::string m_ProgramDir;
  std::optional<std::string> m_Text;  // lower-cased; none when the file did not open
  std::vector<std::string> m_Patterns;
};
