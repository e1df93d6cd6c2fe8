/*
 * Reads HTML as raw bytes, finds start tags and hands each attribute to a callback. The attribute
 * carries its tag, its name and the offsets of its value in the original text. RewriteMetaCharset
 * uses those offsets to splice a new label into each meta charset declaration, building the result
 * in one forward pass. DecodeHtmlEntities and PercentDecode turn a raw attribute value into plain
 * bytes. Apart from constant tables, nothing is shared between calls.
 */
#include "mail/HtmlScan.h"

#include <cstring>
#include <vector>

#include "mail/MailCharset.h"
#include "platform/TextEncoding.h"
#include "platform/TextTools.h"

namespace {

bool IsSpace(char c)
{
  // Vertical tab is not in this set, so it counts as part of a name or value.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns -1 for anything but a hex digit. Decimal callers use the same function and reject values
// above 9.
int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Position after the first occurrence of needle (ASCII, any case) from pos, or the end.
std::size_t SkipPastNoCase(std::string_view html, std::size_t pos, std::string_view needle)
{
  // A start pos past the end fails the loop test at once, so the text is never indexed. An
  // unmatched needle yields html.size(), which ends the caller's scan.
  for (std::size_t i = pos; i + needle.size() <= html.size(); ++i) {
    if (EqualsIgnoringCase(html.substr(i, needle.size()), needle))
      return i + needle.size();
  }
  return html.size();
}

// A character reference names any number; one that is no character becomes U+FFFD.
void AppendReferencedCharacter(std::string& out, unsigned long cp)
{
  // Zero, values above U+10FFFF and UTF-16 surrogates cannot be encoded. For example, "&#xD800;"
  // becomes U+FFFD.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    cp = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(cp));
}

}  // namespace

// A single CHtmlAttribute is reused per tag: m_Tag is set once, and the name and value fields are
// reset before each visit. Values are reported as offsets into html, still undecoded. A tag
// without attributes triggers no visit. Attributes are visited in document order.
void ForEachHtmlAttribute(std::string_view html, const std::function<void(const CHtmlAttribute&)>& visit)
{
  std::size_t pos = 0;
  const std::size_t n = html.size();
  while (pos < n) {
    const void* found = std::memchr(html.data() + pos, '<', n - pos);
    if (found == nullptr)
      return;
    // pos now points at the byte just after '<'.
    pos = static_cast<std::size_t>(static_cast<const char*>(found) - html.data()) + 1;
    // An unterminated comment hides the rest of the text.
    if (html.substr(pos, 3) == "!--") {
      pos = SkipPastNoCase(html, pos + 3, "-->");
      continue;
    }
    if (pos >= n || !IsLetter(html[pos])) {
      // An end tag, a declaration or a lone "<": nothing to read in it.
      continue;
    }
    CHtmlAttribute attribute;
    const std::size_t nameStart = pos;
    while (pos < n && !IsSpace(html[pos]) && html[pos] != '>' && html[pos] != '/')
      ++pos;
    // The tag name runs to a blank, '>' or '/', and is lowered so callers can compare against
    // lowercase literals.
    attribute.m_Tag = AsciiLower(html.substr(nameStart, pos - nameStart));
    // The attributes, up to the ">" that ends the tag.
    while (pos < n && html[pos] != '>') {
      if (IsSpace(html[pos]) || html[pos] == '/') {
        ++pos;
        continue;
      }
      const std::size_t attrStart = pos;
      // The first byte is always taken, so "=x" becomes a name rather than an empty one.
      ++pos;  // a name may start with "="
      while (pos < n && !IsSpace(html[pos]) && html[pos] != '>' && html[pos] != '/' && html[pos] != '=')
        ++pos;
      attribute.m_Name = AsciiLower(html.substr(attrStart, pos - attrStart));
      attribute.m_bHasValue = false;
      attribute.m_ValueBegin = attribute.m_ValueEnd = pos;
      // Blanks may sit before '='. Without '=', pos stays after the name and the blanks are
      // skipped on the next round.
      std::size_t look = pos;
      while (look < n && IsSpace(html[look]))
        ++look;
      if (look < n && html[look] == '=') {
        pos = look + 1;
        while (pos < n && IsSpace(html[pos]))
          ++pos;
        attribute.m_bHasValue = true;
        if (pos < n && (html[pos] == '"' || html[pos] == '\'')) {
          const char quote = html[pos];
          // With an unclosed quote, the value runs to the end and pos = n ends the whole scan.
          const std::size_t close = html.find(quote, pos + 1);
          attribute.m_ValueBegin = pos + 1;
          attribute.m_ValueEnd = close == std::string_view::npos ? n : close;
          pos = close == std::string_view::npos ? n : close + 1;
        } else {
          attribute.m_ValueBegin = pos;
          // An unquoted value ends only at a blank or '>', so "src=a/b.png" keeps its slashes.
          while (pos < n && !IsSpace(html[pos]) && html[pos] != '>')
            ++pos;
          attribute.m_ValueEnd = pos;
        }
      }
      visit(attribute);
    }
    // Steps over the '>' that closes the tag, if there is one.
    if (pos < n)
      ++pos;
    // What a script or style holds is not markup.
    if (attribute.m_Tag == "script" || attribute.m_Tag == "style")
      pos = SkipPastNoCase(html, pos, "</" + attribute.m_Tag);
  }
}

bool IsPictureAttribute(const CHtmlAttribute& attribute)
{
  return (attribute.m_Tag == "img" && attribute.m_Name == "src") || attribute.m_Name == "background";
}

bool RewriteMetaCharset(std::string_view html, const std::string& label, std::string& out)
{
  // Most messages have no <meta> at all: then there is nothing to read.
  bool bMeta = false;
  // Quick rejection: with no "<meta" anywhere, the attribute scan is not run. substr at the end of
  // the text simply yields fewer bytes.
  for (std::size_t at = html.find('<'); at != std::string_view::npos && !bMeta; at = html.find('<', at + 1))
    bMeta = EqualsIgnoringCase(html.substr(at + 1, 4), "meta");
  if (!bMeta)
    return false;

  struct CRewrite
  {
    std::size_t m_Begin;
    std::size_t m_End;
  };
  std::vector<CRewrite> rewrites;
  // Ranges arrive in document order without overlap, which the splice below relies on.
  ForEachHtmlAttribute(html, [&](const CHtmlAttribute& attribute) {
    if (attribute.m_Tag != "meta" || !attribute.m_bHasValue)
      return;
    if (attribute.m_Name == "charset") {
      rewrites.push_back({attribute.m_ValueBegin, attribute.m_ValueEnd});
      return;
    }
    if (attribute.m_Name != "content")
      return;
    const std::string_view value = html.substr(attribute.m_ValueBegin, attribute.m_ValueEnd - attribute.m_ValueBegin);
    // AsciiLower keeps the length, so an offset in the lowered copy is also an offset in value.
    // For content="text/html; charset=ISO-8859-1", at points at "charset=".
    const std::size_t at = AsciiLower(value).find("charset=");
    if (at == std::string::npos)
      return;
    // 8 is the length of "charset=". The name then ends at ';', a blank or a quote, or at the end
    // of the value.
    const std::size_t begin = at + 8;
    std::size_t end = begin;
    while (end < value.size() && value[end] != ';' && value[end] != ' ' && value[end] != '"' && value[end] != '\'')
      ++end;
    rewrites.push_back({attribute.m_ValueBegin + begin, attribute.m_ValueBegin + end});
  });
  // Meta tags without any charset declaration leave out untouched.
  if (rewrites.empty())
    return false;
  out.clear();
  out.reserve(html.size() + rewrites.size() * label.size());
  std::size_t at = 0;
  for (const auto& rewrite : rewrites) {
    // Copies the text between the previous range and this one, then the label in place of the old
    // name.
    out.append(html, at, rewrite.m_Begin - at);
    out += label;
    at = rewrite.m_End;
  }
  out.append(html, at, std::string_view::npos);
  return true;
}

std::string DecodeHtmlEntities(std::string_view text)
{
  // With no '&', the text is returned as a copy unchanged.
  if (text.find('&') == std::string_view::npos)
    return std::string(text);
  static const struct
  {
    const char* m_Name;
    char m_Char;
  } NAMED[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::string_view rest = text.substr(i + 1);
    bool done = false;
    for (const auto& entity : NAMED) {
      // Named references are case-sensitive and need their ';'. For "&amp;", i advances by 4, and
      // the loop's ++i steps past ';'.
      if (rest.substr(0, std::strlen(entity.m_Name)) == entity.m_Name) {
        out += entity.m_Char;
        i += std::strlen(entity.m_Name);
        done = true;
        break;
      }
    }
    if (!done && !rest.empty() && rest[0] == '#') {
      const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
      std::size_t j = hex ? 2 : 1;
      unsigned long cp = 0;
      const std::size_t digitsStart = j;
      // At most 8 digits, so cp stays within 32 bits. Longer digit runs stop here, the ';' test
      // fails, and the reference stays literal. For "&#x41;", rest is "#x41;": j ends at 4 on ';',
      // cp is 0x41 and i advances 5.
      while (j < rest.size() && j < digitsStart + 8) {
        const int v = HexValue(rest[j]);
        if (v < 0 || (!hex && v > 9))
          break;
        cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
        ++j;
      }
      if (j > digitsStart && j < rest.size() && rest[j] == ';') {
        AppendReferencedCharacter(out, cp);
        i += j + 1;
        done = true;
      }
    }
    // An unrecognised reference keeps its '&'. The bytes after it are copied on later rounds.
    if (!done)
      out += '&';
  }
  return out;
}

std::string PercentDecode(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must exist and be valid, so "%2F" becomes '/', while "%zz" or a trailing
    // "%4" stay as written. Any byte, NUL included, can result.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
