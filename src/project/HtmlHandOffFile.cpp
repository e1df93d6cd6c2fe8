#include "project/HtmlHandOffFile.h"

#include <algorithm>

#include "platform/TextEncoding.h"

namespace {

// Little-endian UTF-16 up to its first NUL character, as UTF-8, without a
// byte-order mark at its start.
std::string Utf16LeToUtf8(std::string_view bytes)
{
  std::string text = Utf16ToUtf8(bytes.substr(0, bytes.size() & ~std::size_t {1}), false);
  text.resize(std::min(text.size(), text.find('\0')));
  if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
  return text;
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
