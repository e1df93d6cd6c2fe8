#include "ui/message/MessageFieldText.h"

#include <QTextDocument>

#include "platform/TextEncoding.h"

CLineFieldText SplitLineFieldText(std::string_view stored)
{
  const std::size_t lineEnd = stored.find_first_of("\r\n");
  if (lineEnd == std::string_view::npos)
    return {QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())), {}};
  return {QString::fromUtf8(stored.data(), static_cast<qsizetype>(lineEnd)), std::string(stored.substr(lineEnd))};
}

std::string JoinLineFieldText(const QString& shown, const std::string& hidden)
{
  // A line break pasted into the field shows as a blank, so it is stored as one:
  // the message file keeps only the first line of a header text.
  QString text = shown;
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text.toStdString() + hidden;
}

QString BodyToWidget(std::string_view stored)
{
  QString text = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string BodyFromWidget(const QTextDocument& document)
{
  // toPlainText would turn a no-break space into a blank; the raw text keeps every
  // character and marks paragraph ends with U+2029.
  QString text = document.toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

bool CutToByteLimit(std::string& text, std::size_t maxBytes)
{
  if (text.size() <= maxBytes)
    return false;
  std::size_t end = CutUtf8(text, maxBytes).size();
  // Half a line break would leave a lone CR behind.
  if (end > 0 && text[end - 1] == '\r' && text[end] == '\n')
    --end;
  text.resize(end);
  return true;
}
