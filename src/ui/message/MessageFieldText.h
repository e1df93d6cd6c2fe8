#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QTextDocument;

// Texts cross between the document (UTF-8, CR LF line breaks) and the widgets
// (QString, LF) here and nowhere else.

// A one-line field shows its text up to the first line break; the rest (a From
// line's trailing CR LF, say) is kept aside and stored again unchanged.
struct CLineFieldText
{
  QString m_Shown;
  std::string m_Hidden;
};
CLineFieldText SplitLineFieldText(std::string_view stored);
std::string JoinLineFieldText(const QString& shown, const std::string& hidden);

QString BodyToWidget(std::string_view stored);
// Every character as typed (a no-break space stays one); paragraph breaks become
// CR LF.
std::string BodyFromWidget(const QTextDocument& document);

// Cuts text to at most maxBytes bytes without splitting a character or a CR LF.
// Returns whether anything was cut.
bool CutToByteLimit(std::string& text, std::size_t maxBytes);
