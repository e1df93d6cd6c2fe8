/*
 * Converts texts between the records' std::string form and the widgets' QString form, turning
 * every line break into LF on the way in. The From functions first compare the shown text with
 * what the stored text would show. If the two match, they return the stored string as it is, so
 * only edited text is rebuilt.
 */
#include "ui/settings/WidgetText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// Every CR LF pair, lone CR and lone LF replaced by replacement.
QString ReplaceLineBreaks(QString text, const QString& replacement)
{
  // CR LF must be replaced first; replacing lone CRs first would turn each CR LF into two line
  // feeds.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  if (replacement != QStringLiteral("\n"))
    text.replace(QChar('\n'), replacement);
  return text;
}

}  // namespace

QString ToLineText(const std::string& stored)
{
  QString text = QString::fromStdString(stored);
  // Example: "a\r\nb\r\n" loses its final CR LF here, and its inner break then becomes a blank,
  // giving "a b".
  while (text.endsWith(QChar('\n')) || text.endsWith(QChar('\r')))
    text.chop(1);
  return ReplaceLineBreaks(text, QStringLiteral(" "));
}

std::string FromLineText(const QString& shown, const std::string& stored)
{
  return shown == ToLineText(stored) ? stored : shown.toStdString();
}

QString ToMultiLineText(const std::string& stored)
{
  return ReplaceLineBreaks(QString::fromStdString(stored), QStringLiteral("\n"));
}

std::string FromMultiLineText(const QString& shown, const std::string& stored)
{
  if (shown == ToMultiLineText(stored))
    return stored;
  // Edited text gets CR LF for every break: "a\nb" is stored as "a\r\nb".
  return ReplaceLineBreaks(shown, QStringLiteral("\r\n")).toStdString();
}

QString RawText(const QPlainTextEdit& edit)
{
  QString text = edit.document()->toRawText();
  // The raw document text separates blocks with these Unicode separators. Turning them into LF
  // lets the result compare equal to ToMultiLineText's output.
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  text.replace(QChar::LineSeparator, QChar('\n'));
  return text;
}
