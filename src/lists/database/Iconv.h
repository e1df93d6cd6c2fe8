#pragma once

#include <string>
#include <string_view>

// Converts bytes with an open iconv descriptor (iconv_t). A unit the source
// character set does not define, or a unit cut off at the end, is skipped
// (skipBytes at a time) and replacement is written in its place.
std::string IconvAll(void* descriptor, std::string_view bytes, std::size_t skipBytes, std::string_view replacement);
