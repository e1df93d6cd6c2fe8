#include "delivery/CMailMerge.h"

#include <cstdlib>
#include <cstring>

#include "project/CRavenqulDoc.h"
#include "settings/CMessageSettings.h"

namespace {

// UTF-8 continuation bytes belong to the character before them: a column is a
// character, as the reader sees it, not a byte.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// After each blank that stands past column wrapColumn a CR LF is inserted; the blank
// stays at the end of the broken line. A line feed starts a new line; every other
// character (a CR too) counts one column. A line without blanks is never broken.
void WrapText(const std::string& text, long wrapColumn, std::string& dest)
{
  dest.clear();
  dest.reserve(text.size() + text.size() / 16);
  long column = 0;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (column == 0) {
      // A stretch up to the line's end that has no more bytes than the column has
      // no more characters either: nothing in it is broken.
      const void* lf = std::memchr(text.data() + i, '\n', text.size() - i);
      const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                                            : text.size();
      if (static_cast<long>(end - i) <= wrapColumn) {
        i = end;
        continue;
      }
    }
    const char c = text[i];
    if (c == '\n')
      column = 0;
    else if (!IsContinuationByte(c))
      ++column;
    if (column > wrapColumn && c == ' ') {
      dest.append(text, lineStart, i + 1 - lineStart);
      dest += "\r\n";
      lineStart = i + 1;
      column = 0;
    }
  }
  dest.append(text, lineStart, std::string::npos);
}

}  // namespace

CMailMerge::CMailMerge(CRavenqulDoc& document) : m_Document(document) {}

void CMailMerge::SetWrapping(const CMessageSettings& settings)
{
  m_bWrapText = settings.m_bWrapText != 0;
  // The column is the number the text starts with; anything else reads as 0, which
  // breaks after every blank.
  m_WrapColumn = std::strtol(settings.m_WrapColumn.c_str(), nullptr, 10);
}

bool CMailMerge::ReadRecord(int record)
{
  int selected = 0;
  int result = 0;
  int count = 0;
  return m_Document.ReadRecord(record, selected, result, m_Values, count);
}

const std::string* CMailMerge::FindFieldValue(std::string_view name) const
{
  const int fieldCount = m_Document.GetFieldCount();
  for (int field = 0; field < fieldCount; ++field) {
    if (m_Document.GetFieldNames()[static_cast<std::size_t>(field)] != name)
      continue;
    static const std::string EMPTY;
    return static_cast<std::size_t>(field) < m_Values.size() ? &m_Values[static_cast<std::size_t>(field)] : &EMPTY;
  }
  return nullptr;
}

std::size_t CMailMerge::FieldEnd(std::string_view source, std::size_t pos)
{
  // The name ends at the first "]]"; a "[" before it, or the end of the text, means
  // that no field starts here.
  for (std::size_t nameEnd = pos + 2;; ++nameEnd) {
    if (nameEnd + 1 >= source.size() || source[nameEnd] == '[')
      return std::string_view::npos;
    if (source[nameEnd] == ']' && source[nameEnd + 1] == ']')
      return nameEnd + 2;
  }
}

bool CMailMerge::ExpandMergeField(std::string& dest, std::string_view source, std::size_t& sourcePos) const
{
  const std::size_t end = FieldEnd(source, sourcePos);
  if (end == std::string_view::npos)
    return false;
  const std::string* value = FindFieldValue(source.substr(sourcePos + 2, end - sourcePos - 4));
  if (value != nullptr)
    dest += *value;
  sourcePos = end;
  return true;
}

bool CMailMerge::AppendMerged(std::string_view source, std::string& dest,
                              const std::function<bool(std::string_view value)>& accept) const
{
  dest.reserve(dest.size() + source.size() + source.size() / 4);
  std::size_t at = 0;
  while (at < source.size()) {
    // Plain text up to the next "[" goes over as it is.
    const void* bracket = std::memchr(source.data() + at, '[', source.size() - at);
    const std::size_t next =
        bracket == nullptr ? source.size() : static_cast<std::size_t>(static_cast<const char*>(bracket) - source.data());
    dest.append(source, at, next - at);
    at = next;
    if (at == source.size())
      break;
    const std::size_t valueAt = dest.size();
    if (at + 1 < source.size() && source[at + 1] == '[' && ExpandMergeField(dest, source, at)) {
      if (accept && !accept(std::string_view(dest).substr(valueAt)))
        return false;
      continue;
    }
    dest += '[';
    ++at;
  }
  return true;
}

void CMailMerge::MergeText(std::string_view source, std::string& dest) const
{
  dest.clear();
  AppendMerged(source, dest);
}

std::size_t CMailMerge::MergeBody(std::string_view body, std::string& dest)
{
  MergeText(body, dest);
  WrapBody(dest);
  return dest.size();
}

void CMailMerge::WrapBody(std::string& text)
{
  if (!m_bWrapText)
    return;
  m_WrapBuffer.swap(text);
  WrapText(m_WrapBuffer, m_WrapColumn, text);
}
