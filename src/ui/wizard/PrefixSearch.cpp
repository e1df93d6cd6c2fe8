/*
 * Finds the first list entry that starts with a text, ignoring case, by scanning in list order.
 */
#include "ui/wizard/PrefixSearch.h"

int FindFirstStartingWith(const QStringList& entries, const std::string& text)
{
  if (text.empty())
    return -1;
  const QString prefix = QString::fromStdString(text);
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i].startsWith(prefix, Qt::CaseInsensitive))
      return static_cast<int>(i);
  return -1;
}
