#include "project/HtmlHandOffFile.h"

#include "platform/TextEncoding.h"

namespace {

// Little-endian UTF-16 up to its first NUL character, as UTF-8, without a
// byte-order mark at its start.
std::string Utf16LeToUtf8(std::string_view bytes)
{
  std::size_t length = 0;
  while (length + 1 < bytes.size() && (bytes[length] != '\0' || bytes[length + 1] != '\0'))
    length += 2;
  std::string_view text = bytes.substr(0, length);
  if (text.starts_with("\xFF\xFE"))
    text.remove_prefix(2);
  return Utf16BytesToUtf8(text, false);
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
