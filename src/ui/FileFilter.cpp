/*
 * Converts file filters between the Windows pipe-separated form and Qt's ";;"-separated form.
 * Description and pattern fields are read in pairs.
 */
#include "ui/FileFilter.h"

#include <QRegularExpression>
#include <QStringList>

QString ToQtFileFilter(const std::string& windowsFilter)
{
  const QStringList parts = QString::fromStdString(windowsFilter).split(QLatin1Char('|'));
  QStringList entries;
  // For "Text Files (*.txt)|*.txt||" the split gives ["Text Files (*.txt)", "*.txt", "", ""]. A
  // leftover unpaired field is ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The empty field before the final "||" ends the list here.
    if (description.isEmpty())
      break;
    // Drops a trailing parenthesised group, so "Text Files (*.txt)" becomes "Text Files" before
    // the real patterns are appended.
    description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
    QStringList patterns;
    for (QString pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      pattern = pattern.trimmed();
      if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
      if (!pattern.isEmpty())
        patterns << pattern;
    }
    if (patterns.isEmpty())
      patterns << QStringLiteral("*");
    entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

std::string ToWindowsFileFilter(const QString& qtFilter)
{
  static const QRegularExpression PATTERNS(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  std::string windowsFilter;
  for (const QString& entry : qtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = PATTERNS.match(entry);
    // Only the last parenthesised group counts as patterns, with spaces turned into ';'. An entry
    // without one gets "*", and the entry's whole text stays as its description.
    const QString patterns = match.hasMatch() ? match.captured(1).simplified().replace(QLatin1Char(' '), QLatin1Char(';'))
                                              : QStringLiteral("*");
    windowsFilter += entry.trimmed().toStdString() + "|" + patterns.toStdString() + "|";
  }
  return windowsFilter;
}
