#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 inside the program. Files written by the Windows program are in
// Windows-1252; a file that is not valid UTF-8 is taken to be Windows-1252.

bool IsValidUtf8(std::string_view bytes);
// Whether every byte is below 0x80.
bool IsAscii(std::string_view bytes);
// The length of the leading run of bytes below 0x80.
std::size_t AsciiPrefixLength(std::string_view bytes);
// Length of the valid UTF-8 sequence at the start of s (not empty), or 0 when it is
// not valid.
std::size_t Utf8SequenceLength(std::string_view s);
// Appends the code point (at most U+10FFFF, no surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-16 without a byte-order mark, as UTF-8. A surrogate without its partner, and
// an odd last byte, become U+FFFD, so that the result is always valid UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bBigEndian);
// The bytes as they are when they are valid UTF-8, else converted from Windows-1252;
// bytes that start with a UTF-16 byte-order mark are UTF-16 of that byte order. A
// byte-order mark at the start is dropped.
std::string DecodeFileText(std::string_view bytes);
// The longest prefix of at most maxBytes bytes that does not cut a UTF-8 sequence.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
