#include "mail/HeaderText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mail/MailCharset.h"
#include "mail/MimeEncoding.h"

namespace {

constexpr std::size_t FOLD_AT = 78;
constexpr std::size_t MAX_WORD = 75;       // one encoded word, RFC 2047
constexpr std::size_t MAX_WORD_LINE = 76;  // a line that holds encoded words
constexpr std::size_t MIN_PAYLOAD = 12;  // the longest character, Q-encoded
constexpr std::size_t MAX_UNFOLDABLE = 900;  // a run of text without blanks that still fits a line
const char HEX[] = "0123456789ABCDEF";

bool IsAtext(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// Characters that stand for themselves inside a Q-encoded word, also in a phrase.
bool IsQLiteral(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '!' || c == '*' || c == '+' || c == '-' || c == '/';
}

std::size_t Utf8Length(unsigned char lead)
{
  if (lead < 0x80)
    return 1;
  if ((lead & 0xE0) == 0xC0)
    return 2;
  if ((lead & 0xF0) == 0xE0)
    return 3;
  return 4;
}

// The text cut into characters, each in the bytes of the chosen charset. The word
// encoder never splits a character between two words.
std::vector<std::string> CharactersIn(std::string_view utf8, const std::string& charset, std::string& label)
{
  std::vector<std::string> chars;
  std::string converted;
  label = charset;
  if (!IsUtf8Name(charset) && ConvertFromUtf8(charset, utf8, converted)) {
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
      pieces.push_back(utf8.substr(i, n));
      i += n;
    }
    if (converted.size() == pieces.size()) {
      // One byte a character: the converted text splits the same way.
      for (const char c : converted)
        chars.emplace_back(1, c);
      return chars;
    }
    bool ok = true;
    for (const auto piece : pieces) {
      std::string one;
      ok = ok && ConvertFromUtf8(charset, piece, one);
      chars.push_back(std::move(one));
    }
    if (ok)
      return chars;
    chars.clear();
  }
  label = "utf-8";
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    chars.emplace_back(utf8.substr(i, n));
    i += n;
  }
  return chars;
}

// The whole text as encoded words of at most 75 characters, separated by blanks
// (where the header may be folded; readers drop blanks between encoded words).
std::string EncodeWords(std::string_view utf8, const std::string& charset, std::size_t firstLineUsed)
{
  std::string label;
  const std::vector<std::string> chars = CharactersIn(utf8, charset, label);
  std::size_t escaped = 0;
  std::size_t total = 0;
  for (const auto& ch : chars) {
    for (const char c : ch) {
      ++total;
      escaped += (IsQLiteral(static_cast<unsigned char>(c)) || c == ' ') ? 0 : 1;
    }
  }
  const bool useQ = escaped * 3 <= total;
  const std::string prefix = "=?" + label + (useQ ? "?Q?" : "?B?");
  // The first word shares its line with the field name.
  const std::size_t firstWord = firstLineUsed + 1 + MAX_WORD > MAX_WORD_LINE
                                    ? (MAX_WORD_LINE > firstLineUsed + 1 ? MAX_WORD_LINE - firstLineUsed - 1 : 0)
                                    : MAX_WORD;
  std::size_t room = std::max(firstWord, prefix.size() + 2 + MIN_PAYLOAD) - prefix.size() - 2;

  std::string out;
  std::string payload;     // Q: the encoded text so far
  std::string rawBytes;    // B: the bytes so far
  auto flush = [&]() {
    if (payload.empty() && rawBytes.empty())
      return;
    if (!out.empty())
      out += ' ';
    out += prefix;
    if (useQ)
      out += payload;
    else
      AppendBase64(out, rawBytes, false);
    out += "?=";
    payload.clear();
    rawBytes.clear();
    room = MAX_WORD - prefix.size() - 2;
  };
  for (const auto& ch : chars) {
    if (useQ) {
      std::string piece;
      for (const char c : ch) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ') {
          piece += '_';
        } else if (IsQLiteral(b)) {
          piece += c;
        } else {
          piece += '=';
          piece += HEX[b >> 4];
          piece += HEX[b & 15];
        }
      }
      if (payload.size() + piece.size() > room)
        flush();
      payload += piece;
    } else {
      if ((rawBytes.size() + ch.size() + 2) / 3 * 4 > room)
        flush();
      rawBytes += ch;
    }
  }
  flush();
  if (out.empty())
    out = prefix + "?=";
  return out;
}

void AppendQuoted(std::string& out, std::string_view text)
{
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  out += '"';
}

bool NeedsEncoding(std::string_view text)
{
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80 || (b < 0x20 && b != '\t') || b == 0x7F)
      return true;
    // Plain text that looks like an encoded word would be decoded by the reader.
    if (b == '=' && i + 1 < text.size() && text[i + 1] == '?')
      return true;
    run = (b == ' ' || b == '\t') ? 0 : run + 1;
    if (run > MAX_UNFOLDABLE)
      return true;
  }
  return false;
}

}  // namespace

std::string BlankControls(std::string_view text)
{
  std::string out(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t') || b == 0x7F)
      c = ' ';
  }
  return out;
}

bool IsValidHeaderName(std::string_view name)
{
  // The name and ": " must fit one line of 998 characters.
  if (name.empty() || name.size() > 996)
    return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 33 || b > 126 || b == ':')
      return false;
  }
  return true;
}

std::string EncodeUnstructured(std::string_view utf8, const std::string& charset, std::size_t nameLength)
{
  const std::string text = RepairUtf8(utf8);
  if (!NeedsEncoding(text))
    return text;
  return EncodeWords(BlankControls(text), charset, nameLength + 2);
}

std::string EncodePhrase(std::string_view utf8, const std::string& charset)
{
  const std::string text = BlankControls(RepairUtf8(utf8));
  if (NeedsEncoding(text))
    return EncodeWords(text, charset, 0);
  bool atoms = true;
  for (const char c : text)
    atoms = atoms && (IsAtext(c) || c == ' ');
  if (atoms && !text.empty())
    return text;
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

std::string FormatParameter(std::string_view name, std::string_view utf8)
{
  const std::string value = BlankControls(RepairUtf8(utf8));
  std::string out = "; ";
  out.append(name);
  if (IsAscii(value)) {
    out += '=';
    AppendQuoted(out, value);
    return out;
  }
  out += "*=utf-8''";
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || std::strchr("!#$&+-.^_`|~", c) != nullptr) {
      out += c;
    } else {
      out += '%';
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
  }
  return out;
}

std::string FoldHeaderValue(std::string_view name, std::string_view value)
{
  if (name.size() + 2 + value.size() <= FOLD_AT)
    return std::string(value);
  std::string out;
  out.reserve(value.size() + value.size() / 32 + 4);
  std::size_t lineStart = 0;        // in value
  std::size_t lineWidth = name.size() + 2;  // what the line holds before value[lineStart]
  std::size_t lastBlank = std::string::npos;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ' ' && i > lineStart + (lineWidth == 0 ? 1 : 0))
      lastBlank = i;
    if (lineWidth + (i - lineStart) >= FOLD_AT && lastBlank != std::string::npos) {
      out.append(value, lineStart, lastBlank - lineStart);
      out += "\r\n";
      lineStart = lastBlank;
      lineWidth = 0;
      lastBlank = std::string::npos;
    }
  }
  out.append(value, lineStart, std::string::npos);
  return out;
}
