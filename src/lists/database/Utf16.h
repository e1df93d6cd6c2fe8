#pragma once

#include <string>
#include <string_view>

// The 16-bit text of the ODBC wide-character calls. An unpaired surrogate becomes
// U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
