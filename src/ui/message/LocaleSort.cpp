/*
 * Sorts texts for display by the current locale, ignoring case.
 */
#include "ui/message/LocaleSort.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

QStringList SortedCaseBlind(QStringList texts)
{
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Texts the collator counts as equal keep their input order.
  std::stable_sort(texts.begin(), texts.end(),
                   [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  return texts;
}
