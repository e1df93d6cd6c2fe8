#pragma once

#include <string>
#include <string_view>

// The file through which the message body goes to an external HTML editor and
// comes back from it.

// What stands in front of the imported text in the new body: the file's own head
// (title, styles) is not taken over.
constexpr std::string_view HTML_IMPORT_HEAD = "<HTML><HEAD></HEAD>";

// The hand-off file lies beside the message file: its whole name with ".html" appended.
std::string HtmlHandOffPath(const std::string& messageFile);

// The text with each line break (LF or CR LF) as one CR LF; a CR that is already
// followed by its LF gets no second CR.
std::string WithCrLfLineBreaks(std::string_view text);

// The bytes of the hand-off file for a body: the body's text, each line break as CR LF.
std::string FormatHtmlHandOffFile(std::string_view body);

// The body the editor's file gives: HTML_IMPORT_HEAD followed by the file's text
// from its body tag on, line breaks as CR LF. The text is taken as 8-bit text up to
// its first NUL byte (UTF-8, else Windows-1252), or, when no body tag is found
// there, as little-endian UTF-16 up to its first NUL character (a byte-order mark
// is allowed). "<BODY" is looked for before "<body". false when neither is found.
bool ParseHtmlHandOffFile(std::string_view bytes, std::string& body);
