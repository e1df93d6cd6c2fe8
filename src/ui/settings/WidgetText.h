#pragma once

#include <QString>
#include <string>

class QPlainTextEdit;

// Texts cross between the records (UTF-8, CR LF line breaks) and the widgets
// (QString, LF) here only. A text that comes back from its widget unedited keeps
// the exact form it was stored in, so that opening a dialog and pressing OK
// changes no stored value.

// A one-line field shows no line break: trailing ones are dropped, inner ones show
// as a blank.
QString ToLineText(const std::string& stored);
std::string FromLineText(const QString& shown, const std::string& stored);

// A multi-line field: CR LF (or a lone CR) is a line feed in the widget and CR LF
// in the record.
QString ToMultiLineText(const std::string& stored);
std::string FromMultiLineText(const QString& shown, const std::string& stored);

// The edit's text with every character as typed (toPlainText would turn a
// no-break space into a blank).
QString RawText(const QPlainTextEdit& edit);
