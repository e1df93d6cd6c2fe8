/*
 * Turns file bytes into UTF-8 and checks and cuts UTF-8 text. DecodeFileText chooses the decoding:
 * a UTF-16 byte-order mark sends the rest to Utf16ToUtf8; otherwise a UTF-8 mark is dropped, and
 * the bytes are kept when IsValidUtf8 accepts them or converted byte by byte by Cp1252ToUtf8.
 * IsValidUtf8 skips ASCII runs with AsciiPrefixLength and checks each other sequence with
 * Utf8SequenceLength. Both converters build their output with AppendUtf8.
 */
#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes map to the C1 controls as Windows does.
constexpr std::array<char32_t, 32> CP1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s)
{
  // s must not be empty, since its first byte is read unchecked.
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  if (b0 < 0x80)
    return 1;
  std::size_t len = 0;
  char32_t cp = 0;
  // The lead byte gives the length and its payload bits; a stray continuation byte or a byte from
  // 0xF8 up returns 0. For C3 A9, len is 2 and cp = (0x03 << 6) | 0x29 = 0xE9.
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
  else return 0;
  // A sequence cut short by the end of s is invalid.
  if (s.size() < len)
    return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // No overlong forms, no surrogates, nothing beyond U+10FFFF.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return 0;
  return len;
}

// cp must be at most U+10FFFF, as the last branch writes four bytes for anything larger. For
// U+00E9 the two-byte branch gives C3 then A9.
void AppendUtf8(std::string& out, char32_t cp)
{
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t AsciiPrefixLength(std::string_view bytes)
{
  // Eight bytes at a time: every message passes here more than once.
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
  std::size_t i = 0;
  // Whole 8-byte words are tested at once; a set top bit in any byte stops the loop, and the byte
  // loop below finds that byte and also covers a tail shorter than eight.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    // memcpy reads the word at any alignment; byte order does not matter because every byte's top
    // bit is tested alike.
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & HIGH_BITS) != 0)
      break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80)
    ++i;
  return i;
}

bool IsAscii(std::string_view bytes) { return AsciiPrefixLength(bytes) == bytes.size(); }

bool IsValidUtf8(std::string_view bytes)
{
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Plain ASCII runs are the common case.
    i += AsciiPrefixLength(bytes.substr(i));
    // Stopping here keeps an empty view from reaching Utf8SequenceLength, which needs at least one
    // byte.
    if (i == bytes.size())
      break;
    const std::size_t len = Utf8SequenceLength(bytes.substr(i));
    if (len == 0)
      return false;
    i += len;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
  std::string out;
  // A little room is reserved beyond the input size, since bytes from 0x80 up grow to two or three
  // bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x80)
      out += c;
    else if (b < 0xA0)
      AppendUtf8(out, CP1252_HIGH[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bBigEndian)
{
  std::string out;
  out.reserve(bytes.size());
  const std::size_t count = bytes.size() / 2;
  // Builds one 16-bit unit from its byte pair in the chosen order: the pair 3D D8 gives 0xD83D
  // little-endian and 0x3DD8 big-endian.
  auto unit = [&](std::size_t i) {
    const auto first = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto second = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bBigEndian ? (first << 8) | second : first | (second << 8));
  };
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600, and both units are consumed.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (bytes.size() % 2 != 0)
    AppendUtf8(out, 0xFFFD);
  return out;
}

std::string DecodeFileText(std::string_view bytes)
{
  // Windows saves "Unicode" text as UTF-16 with a byte-order mark.
  if (bytes.substr(0, 2) == "\xFF\xFE")
    return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF")
    return Utf16ToUtf8(bytes.substr(2), true);
  // The UTF-8 mark is removed before the check, so neither the validity test nor the kept text
  // includes it.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  if (IsValidUtf8(bytes))
    return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

// When the byte at maxBytes is a continuation byte, the cut would split a sequence, so end steps
// back to that sequence's lead byte and drops the whole character. For "aé" (61 C3 A9) and
// maxBytes 2, text[2] is A9, end becomes 1 and only "a" is returned.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes)
{
  if (text.size() <= maxBytes)
    return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}
