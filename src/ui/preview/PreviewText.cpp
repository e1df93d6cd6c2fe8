#include "ui/preview/PreviewText.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

// A picture reference in a merged body may come from a list value; showing the text
// must not make the program open the file it names.
class CTextOnlyDocument : public QTextDocument
{
protected:
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

}  // namespace

QString HtmlToReadableText(const QString& html)
{
  CTextOnlyDocument document;
  document.setHtml(html);
  QString text = document.toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.remove(QChar::ObjectReplacementCharacter);
  return text;
}
