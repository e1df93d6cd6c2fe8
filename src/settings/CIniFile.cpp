#include "settings/CIniFile.h"

#include <algorithm>

#include "platform/TextTools.h"

namespace {

constexpr std::size_t NPOS = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The section name of a header line, or nullopt when the line is no header.
std::optional<std::string_view> SectionName(std::string_view line)
{
  line = TrimWhiteSpace(line);
  if (line.empty() || line.front() != '[')
    return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.find(']');
  if (close != NPOS)
    line = line.substr(0, close);
  return TrimWhiteSpace(line);
}

// The key name of a key line, or nullopt for blank lines, comments and lines without '='.
std::optional<std::string_view> KeyName(std::string_view line)
{
  const std::string_view trimmed = TrimWhiteSpace(line);
  if (trimmed.empty() || trimmed.front() == ';')
    return std::nullopt;
  const auto eq = trimmed.find('=');
  if (eq == NPOS)
    return std::nullopt;
  return TrimWhiteSpace(trimmed.substr(0, eq));
}

std::string ValueOf(std::string_view line)
{
  // The Windows functions hand values over as C strings: a NUL ends the value.
  std::string_view value = line.substr(line.find('=') + 1);
  value = TrimWhiteSpace(value.substr(0, value.find('\0')));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  // Lines end at LF; a CR inside a line reads as the blank that Set writes for it,
  // so that a value reads the same before and after the file is saved.
  std::string text(value);
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// Quotes a value that would otherwise lose its outer blanks or quotes on reading.
std::string StoredForm(std::string_view value)
{
  std::string clean(value);
  std::replace_if(clean.begin(), clean.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const bool needsQuotes =
      !clean.empty() && (IsBlank(clean.front()) || IsBlank(clean.back()) ||
                         (clean.size() >= 2 && (clean.front() == '"' || clean.front() == '\'') &&
                          clean.back() == clean.front()));
  return needsQuotes ? "\"" + clean + "\"" : clean;
}

}  // namespace

void CIniFile::Parse(std::string_view text)
{
  m_Lines.clear();
  while (!text.empty()) {
    const auto lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    m_Lines.emplace_back(line);
    if (lf == NPOS)
      break;
    text.remove_prefix(lf + 1);
  }
}

std::string CIniFile::Serialize() const
{
  std::string out;
  for (const auto& line : m_Lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

CIniFile::Position CIniFile::Find(std::string_view section, std::string_view key) const
{
  Position pos{NPOS, NPOS, NPOS};
  std::size_t i = 0;
  for (; i < m_Lines.size(); ++i) {
    const auto name = SectionName(m_Lines[i]);
    if (name && EqualsIgnoringCase(*name, section))
      break;
  }
  if (i == m_Lines.size())
    return pos;
  pos.m_SectionLine = i;
  pos.m_InsertLine = i + 1;
  for (++i; i < m_Lines.size() && !SectionName(m_Lines[i]); ++i) {
    const auto name = KeyName(m_Lines[i]);
    if (!name)
      continue;
    pos.m_InsertLine = i + 1;
    if (pos.m_KeyLine == NPOS && EqualsIgnoringCase(*name, key))
      pos.m_KeyLine = i;
  }
  return pos;
}

std::optional<std::string> CIniFile::Get(std::string_view section, std::string_view key) const
{
  const Position pos = Find(section, key);
  if (pos.m_KeyLine == NPOS)
    return std::nullopt;
  return ValueOf(m_Lines[pos.m_KeyLine]);
}

void CIniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
  const Position pos = Find(section, key);
  const std::string stored = StoredForm(value);
  if (pos.m_KeyLine != NPOS) {
    // Keep the key's own spelling.
    std::string& line = m_Lines[pos.m_KeyLine];
    line = std::string(TrimWhiteSpace(line.substr(0, line.find('=')))) + "=" + stored;
    return;
  }
  const std::string newLine = std::string(key) + "=" + stored;
  if (pos.m_SectionLine != NPOS) {
    m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(pos.m_InsertLine), newLine);
    return;
  }
  m_Lines.push_back("[" + std::string(section) + "]");
  m_Lines.push_back(newLine);
}
