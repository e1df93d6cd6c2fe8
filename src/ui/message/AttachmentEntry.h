#pragma once

#include <QString>

// Where a new entry goes into the attachment line, and the text to insert there:
// the entry with the "; " separators it needs on either side.
struct CAttachmentInsertion
{
  qsizetype m_Position = 0;
  QString m_Text;
};

// The entry goes in at the caret, or, where the caret stands inside an entry, after
// that entry: it never joins or splits another path.
CAttachmentInsertion PlaceAttachmentEntry(const QString& line, qsizetype caret, const QString& entry);
