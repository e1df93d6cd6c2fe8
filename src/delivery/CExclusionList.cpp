#include "delivery/CExclusionList.h"


#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"

namespace {

// Millions of addresses; a larger file is refused rather than read in part.
constexpr std::size_t MAX_EXCLUSION_FILE_BYTES = 64 * 1024 * 1024;

void LowerAscii(std::string& text)
{
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  }
}

bool IsWhite(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

CExclusionList::CExclusionList(const std::string& programDir)
    : m_Path(programDir + "/exclude.txt")
{
  LoadExclusionFile();
}

bool CExclusionList::Refresh()
{
  // An unusable file is looked at every time: the run goes on once it is mended.
  if (IsUsable() && FileStateAt(m_Path) == m_Stamp)
    return false;
  LoadExclusionFile();
  return true;
}

void CExclusionList::LoadExclusionFile()
{
  m_Text.reset();
  m_Patterns.clear();
  m_Error.clear();
  const std::string& path = m_Path;
  // Taken before the read: a change during the read is seen at the next look.
  m_Stamp = FileStateAt(path);
  // Read as every file the program is handed: only a regular file (a pipe would hold
  // up the run, a device never ends), and only so much of it.
  std::string bytes;
  std::string reason;
  const FilePresence presence = ReadFileIfPresent(path, MAX_EXCLUSION_FILE_BYTES, bytes, reason);
  if (presence == FilePresence::Missing)
    return;
  if (presence == FilePresence::Unreadable) {
    m_Error = "The exclusion list " + path + " cannot be read (" + reason +
              "). Nothing is sent while it cannot be read: make it readable or remove it, then send again.";
    return;
  }
  std::string text = DecodeFileText(bytes);
  // A file saved with CR LF (or CR alone) ends its lines the same way: a CR must
  // never become the last character of a pattern, which would then match nothing.
  for (char& c : text) {
    if (c == '\r')
      c = '\n';
  }
  LowerAscii(text);
  for (std::size_t star = text.find('*'); star != std::string::npos; star = text.find('*', star + 1)) {
    const std::size_t end = text.find('\n', star + 1);
    const std::string_view pattern =
        std::string_view(text).substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
    if (pattern.size() < MIN_PATTERN)
      continue;
    // A cut pattern is shorter and so excludes more, never less.
    m_Patterns.emplace_back(CutUtf8(pattern, MAX_PATTERN));
  }
  m_Text = std::move(text);
}

bool CExclusionList::IsExcluded(const std::string& address) const
{
  if (!m_Text)
    return false;
  std::size_t begin = 0;
  std::size_t end = address.size();
  while (begin < end && IsWhite(address[begin]))
    ++begin;
  while (end > begin && IsWhite(address[end - 1]))
    --end;
  std::string wanted = address.substr(begin, end - begin);
  LowerAscii(wanted);
  if (m_Text->find(wanted) != std::string::npos)
    return true;
  for (const auto& pattern : m_Patterns) {
    if (wanted.find(pattern) != std::string::npos)
      return true;
  }
  return false;
}
