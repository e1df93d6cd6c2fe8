#include "project/HtmlHandOffFile.h"

#include <cstdint>

#include "platform/TextEncoding.h"

namespace {

// Little-endian UTF-16 up to its first NUL character, as UTF-8. A surrogate
// without its partner becomes U+FFFD, so that the result is always valid UTF-8.
std::string Utf16LeToUtf8(std::string_view bytes)
{
  std::string out;
  const std::size_t count = bytes.size() / 2;
  auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                 (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  };
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    if (u == 0)
      break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else if (u != 0xFEFF || i != 0) {
      AppendUtf8(out, u);
    }
  }
  return out;
}

// Where the body tag starts: an upper-case tag wins over a lower-case one that
// comes before it.
std::size_t FindBodyTag(std::string_view text)
{
  const std::size_t upper = text.find("<BODY");
  return upper != std::string_view::npos ? upper : text.find("<body");
}

}  // namespace

std::string HtmlHandOffPath(const std::string& messageFile) { return messageFile + ".html"; }

std::string WithCrLfLineBreaks(std::string_view text)
{
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
      out += '\r';
    out += text[i];
  }
  return out;
}

std::string FormatHtmlHandOffFile(std::string_view body) { return WithCrLfLineBreaks(body); }

bool ParseHtmlHandOffFile(std::string_view bytes, std::string& body)
{
  std::string text = DecodeFileText(bytes.substr(0, bytes.find('\0')));
  std::size_t tag = FindBodyTag(text);
  if (tag == std::string::npos) {
    text = Utf16LeToUtf8(bytes);
    tag = FindBodyTag(text);
    if (tag == std::string::npos)
      return false;
  }
  body = std::string(HTML_IMPORT_HEAD) + WithCrLfLineBreaks(std::string_view(text).substr(tag));
  return true;
}
