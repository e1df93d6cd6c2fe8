/*
 * Works out where a new attachment entry goes in a semicolon-separated line and which separators
 * to add around it; the caller edits the line.
 */
#include "ui/message/AttachmentEntry.h"

#include <algorithm>

namespace {

constexpr QChar SEPARATOR = u';';
const QString SEPARATOR_TEXT = QStringLiteral("; ");

}  // namespace

CAttachmentInsertion PlaceAttachmentEntry(const QString& line, qsizetype caret, const QString& entry)
{
  qsizetype position = std::clamp<qsizetype>(caret, 0, line.size());
  // Blanks between entries belong to neither: the entry goes in after them.
  while (position < line.size() && line[position].isSpace())
    ++position;
  // The current entry starts after the nearest ';' before the position, or at 0 when there is
  // none, since lastIndexOf then gives -1.
  const qsizetype entryStart = position == 0 ? 0 : line.lastIndexOf(SEPARATOR, position - 1) + 1;
  const bool bTextBefore = !QStringView(line).mid(entryStart, position - entryStart).trimmed().isEmpty();
  const bool bTextAfter = position < line.size() && line[position] != SEPARATOR;
  // A caret inside an entry moves to that entry's closing ';' or the line's end: in "a.txt;
  // bc.txt" with the caret after "b", the insertion goes at 13 as "; " plus the entry.
  if (bTextBefore && bTextAfter) {
    const qsizetype entryEnd = line.indexOf(SEPARATOR, position);
    position = entryEnd < 0 ? line.size() : entryEnd;
  }

  const QStringView before = QStringView(line).left(position).trimmed();
  const QStringView after = QStringView(line).mid(position).trimmed();
  CAttachmentInsertion insertion;
  insertion.m_Position = position;
  if (!before.isEmpty() && !before.endsWith(SEPARATOR))
    insertion.m_Text += SEPARATOR_TEXT;
  insertion.m_Text += entry;
  if (!after.isEmpty() && !after.startsWith(SEPARATOR))
    insertion.m_Text += SEPARATOR_TEXT;
  return insertion;
}
