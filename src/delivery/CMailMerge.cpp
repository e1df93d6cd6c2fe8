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
  for (const char c : text) {
    dest += c;
    if (c == '\n')
      column = 0;
    else if (!IsContinuationByte(c))
      ++column;
    if (column > wrapColumn && c == ' ') {
      dest += "\r\n";
      column = 0;
    }
  }
}

}  // namespace

CMailMerge::CMailMerge(CRavenqulDoc& document) : m_Document(document) {}

const std::string* CMailMerge::FindFieldValue(std::string_view name, int record)
{
  const int fieldCount = m_Document.m_FieldCount;
  for (int field = 0; field < fieldCount; ++field) {
    if (m_Document.m_FieldNames[static_cast<std::size_t>(field)] != name)
      continue;
    // The record is read afresh for every field; one that cannot be read gives
    // empty values.
    int selected = 0;
    int result = 0;
    int count = 0;
    m_Document.ReadRecord(record, selected, result, m_Values, count);
    static const std::string EMPTY;
    return static_cast<std::size_t>(field) < m_Values.size() ? &m_Values[static_cast<std::size_t>(field)] : &EMPTY;
  }
  return nullptr;
}

bool CMailMerge::ExpandMergeField(std::string& dest, std::string_view source, std::size_t& sourcePos, int record)
{
  const std::size_t nameBegin = sourcePos + 2;
  // The name ends at the first "]]"; a "[" before it, or the end of the text, means
  // that no field starts here.
  std::size_t nameEnd = nameBegin;
  for (;; ++nameEnd) {
    if (nameEnd + 1 >= source.size() || source[nameEnd] == '[')
      return false;
    if (source[nameEnd] == ']' && source[nameEnd + 1] == ']')
      break;
  }
  const std::string* value = FindFieldValue(source.substr(nameBegin, nameEnd - nameBegin), record);
  if (value != nullptr)
    dest += *value;
  sourcePos = nameEnd + 2;
  return true;
}

void CMailMerge::MergeInto(const std::string& source, std::string& dest, int record)
{
  dest.clear();
  dest.reserve(source.size() + source.size() / 4);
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
    if (at + 1 < source.size() && source[at + 1] == '[' && ExpandMergeField(dest, source, at, record))
      continue;
    dest += '[';
    ++at;
  }
}

void CMailMerge::MergeText(const std::string& source, std::string& dest, int record)
{
  // The message page holds the texts as the user sees them; source may be one of
  // the document's own texts, which this brings up to date.
  m_Document.SavePagesInViews(false);
  MergeInto(source, dest, record);
}

std::size_t CMailMerge::MergeBody(std::string& dest, int record)
{
  m_Document.SavePagesInViews(false);
  MergeInto(m_Document.GetBody(), dest, record);
  const CMessageSettings settings;
  if (settings.m_bWrapText != 0) {
    // The column is the number the text starts with; anything else reads as 0,
    // which breaks after every blank.
    const long wrapColumn = std::strtol(settings.m_WrapColumn.c_str(), nullptr, 10);
    m_WrapBuffer.swap(dest);
    WrapText(m_WrapBuffer, wrapColumn, dest);
  }
  return dest.size();
}
