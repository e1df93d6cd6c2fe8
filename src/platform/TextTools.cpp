/*
 * Trims ASCII white space from both ends of a view and compares two views with only the letters A
 * to Z folded; bytes from 0x80 up must match exactly.
 */
#include "platform/TextTools.h"

#include <algorithm>

namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text)
{
  const std::size_t first = text.find_first_not_of(WHITE_SPACE);
  // An empty or all-blank text yields an empty view.
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
