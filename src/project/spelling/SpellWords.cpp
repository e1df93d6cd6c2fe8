#include "project/spelling/SpellWords.h"

#include <cstdint>
#include <cwctype>
#include <string>

#include "platform/TextTools.h"

namespace {

// The code point at i and the length of its UTF-8 sequence; a byte that starts no
// valid sequence stands for itself (it is then no letter).
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length)
{
  const auto b0 = static_cast<std::uint8_t>(text[i]);
  length = 1;
  if (b0 < 0x80)
    return b0;
  std::size_t n = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  if (i + n > text.size())
    return 0xFFFD;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<std::uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80)
      return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  length = n;
  return cp;
}

bool IsAsciiLetter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }
bool IsAsciiDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }

// Letters, digits and the marks that combine with them. Outside ASCII everything
// counts except the blocks of spaces, punctuation, symbols and pictographs, so
// that letters of any script need no table.
bool IsWordCodePoint(char32_t cp)
{
  if (cp < 0x80)
    return IsAsciiLetter(cp) || IsAsciiDigit(cp);
  if (cp == 0xAA || cp == 0xB5 || cp == 0xBA)
    return true;
  if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7 || cp == 0xFEFF || cp == 0xFFFD)
    return false;
  return !((cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFF20) || (cp >= 0x1F000 && cp <= 0x1FAFF));
}

bool IsApostrophe(char32_t cp) { return cp == '\'' || cp == 0x2019; }

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix)
{
  return text.size() - at >= prefix.size() && EqualsIgnoringCase(text.substr(at, prefix.size()), prefix);
}

// The end of a tag that starts with '<' at at: just past its '>', where quoted
// attribute values may hold a '>'. npos when the text ends first.
std::size_t TagEnd(std::string_view text, std::size_t at)
{
  char quote = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Where the markup that starts at at ends, or at itself when no markup starts there.
std::size_t SkipMarkup(std::string_view text, std::size_t at)
{
  if (text.compare(at, 2, "[[") == 0) {
    const std::size_t close = text.find("]]", at + 2);
    return close == std::string_view::npos ? at : close + 2;
  }
  if (text[at] == '&') {
    // A character reference: "&amp;", "&#233;", "&#xE9;".
    std::size_t i = at + 1;
    while (i < text.size() && i - at <= 32 &&
           (IsAsciiLetter(static_cast<unsigned char>(text[i])) || IsAsciiDigit(static_cast<unsigned char>(text[i])) ||
            text[i] == '#'))
      ++i;
    return i > at + 1 && i < text.size() && text[i] == ';' ? i + 1 : at;
  }
  if (text[at] != '<' || at + 1 >= text.size())
    return at;
  if (text.compare(at, 4, "<!--") == 0) {
    const std::size_t close = text.find("-->", at + 4);
    return close == std::string_view::npos ? text.size() : close + 3;
  }
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if (!IsAsciiLetter(next) && next != '/' && next != '!' && next != '?')
    return at;
  const std::size_t end = TagEnd(text, at);
  if (end == std::string_view::npos)
    return at;
  // Style sheets and scripts are no text for people to read.
  for (const std::string_view element : {std::string_view("style"), std::string_view("script")}) {
    if (StartsWithIgnoringCase(text, at + 1, element) && at + 1 + element.size() < text.size() &&
        !IsAsciiLetter(static_cast<unsigned char>(text[at + 1 + element.size()])) && text[end - 2] != '/') {
      const std::string closing = "</" + std::string(element);
      for (std::size_t i = text.find("</", end); i != std::string_view::npos; i = text.find("</", i + 2)) {
        if (StartsWithIgnoringCase(text, i, closing)) {
          const std::size_t closeEnd = TagEnd(text, i);
          return closeEnd == std::string_view::npos ? text.size() : closeEnd;
        }
      }
      return text.size();
    }
  }
  return end;
}

}  // namespace

bool FindNextWord(std::string_view text, std::size_t from, CWordSpan& word)
{
  std::size_t i = from;
  while (i < text.size()) {
    const std::size_t afterMarkup = SkipMarkup(text, i);
    if (afterMarkup != i) {
      i = afterMarkup;
      continue;
    }
    std::size_t length = 0;
    if (!IsWordCodePoint(DecodeAt(text, i, length))) {
      i += length;
      continue;
    }
    const std::size_t start = i;
    i += length;
    while (i < text.size()) {
      const char32_t cp = DecodeAt(text, i, length);
      if (IsWordCodePoint(cp)) {
        i += length;
        continue;
      }
      std::size_t nextLength = 0;
      if (IsApostrophe(cp) && i + length < text.size() && IsWordCodePoint(DecodeAt(text, i + length, nextLength))) {
        i += length + nextLength;
        continue;
      }
      break;
    }
    word = {start, i - start};
    return true;
  }
  return false;
}

bool HasDigit(std::string_view word)
{
  for (const char c : word) {
    if (c >= '0' && c <= '9')
      return true;
  }
  return false;
}

bool IsInUppercase(std::string_view word)
{
  bool hasUpper = false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < word.size(); i += length) {
    const auto c = static_cast<wint_t>(DecodeAt(word, i, length));
    if (std::iswlower(c) || (c >= 'a' && c <= 'z'))
      return false;
    hasUpper = hasUpper || std::iswupper(c) || (c >= 'A' && c <= 'Z');
  }
  return hasUpper;
}
