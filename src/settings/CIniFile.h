#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a Windows initialisation file, read and changed the way the Windows
// private-profile functions do it: section and key names compared without regard
// to case, a NUL byte ends a value, names and values trimmed, one pair of matching
// quotes around a value removed, the first of duplicate sections or keys wins, a
// key written again is replaced where it stands and every other line is kept as it was.
class CIniFile
{
public:
  // Accepts LF and CR LF line ends.
  void Parse(std::string_view text);
  // Every line ends in CR LF.
  std::string Serialize() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // A line break in the value would split the line; it is written as a blank.
  void Set(std::string_view section, std::string_view key, std::string_view value);

private:
  struct Position
  {
    std::size_t m_SectionLine = 0;  // the header line; npos when there is no such section
    std::size_t m_KeyLine = 0;      // the key's line; npos when the section lacks the key
    std::size_t m_InsertLine = 0;   // where a new key of the section goes
  };
  Position Find(std::string_view section, std::string_view key) const;

  std::vector<std::string> m_Lines;
};
