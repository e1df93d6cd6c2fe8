#pragma once

#include <string>
#include <string_view>

// Text inside the program is UTF-8; a message part goes out in the charset the user
// chose. What that charset cannot hold, or a charset name the system does not know,
// goes out as UTF-8 instead, and the label always names the bytes that are sent.

struct CMailText
{
  std::string m_Bytes;
  std::string m_Charset;
};

// The text, made valid UTF-8 first (bytes that are not are read as Windows-1252),
// converted to charset when it holds every character, else left in UTF-8.
CMailText ConvertForMail(std::string_view utf8, const std::string& charset);

// True when charset can carry the whole (valid UTF-8) text; out receives the bytes.
// A charset name that is not a MIME token, that the system does not know, or that
// does not keep ASCII as ASCII (UTF-16, UTF-7, EBCDIC) carries nothing.
bool ConvertFromUtf8(const std::string& charset, std::string_view utf8, std::string& out);

// Valid UTF-8 as it is; anything else read as Windows-1252.
std::string RepairUtf8(std::string_view text);

bool IsUtf8Name(std::string_view charset);

// ASCII letters lowered without the locale; other bytes as they are.
std::string AsciiLower(std::string_view text);
