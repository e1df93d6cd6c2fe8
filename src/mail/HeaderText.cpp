#include "mail/HeaderText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mail/MailCharset.h"
#include "mail/MimeEncoding.h"
#include "platform/TextEncoding.h"

namespace {

constexpr std::size_t FOLD_AT = 78;
constexpr std::size_t MAX_WORD = 75;       // one encoded word, RFC 2047
constexpr std::size_t MAX_WORD_LINE = 76;  // a line that holds encoded words
constexpr std::size_t MIN_PAYLOAD = 12;  // the longest character, Q-encoded
constexpr std::size_t MAX_UNFOLDABLE = 900;  // a run of text (or of blanks) that still fits a line
constexpr std::size_t MAX_INLINE_PARAMETER = 40;  // a parameter longer than this goes in sections
constexpr std::size_t PARAMETER_LINE = 78;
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
  // The first word shares its line with the field name when there is room for a
  // useful one; otherwise it is a whole word, and the header folds before it.
  const std::size_t minimal = prefix.size() + 2 + MIN_PAYLOAD;
  const std::size_t firstWord = firstLineUsed + minimal <= MAX_WORD_LINE
                                    ? std::min(MAX_WORD, MAX_WORD_LINE - firstLineUsed)
                                    : MAX_WORD;
  std::size_t room = firstWord - prefix.size() - 2;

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
    // A fold needs a blank before text: a run of text, or of blanks, too long for
    // a line is cut into encoded words instead.
    const bool blank = b == ' ' || b == '\t';
    const bool sameKind = i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t') == blank;
    run = sameKind ? run + 1 : 1;
    if (run > MAX_UNFOLDABLE)
      return true;
  }
  return false;
}

// The bytes from begin to end in the RFC 2231 form: attribute characters as they
// are, every other byte as %XX.
std::string PercentEncoded(std::string_view value, std::size_t begin, std::size_t end)
{
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = value[i];
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
        std::strchr("!#$&+-.^_`|~", c) != nullptr) {
      out += c;
    } else {
      out += '%';
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
  }
  return out;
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
  } else {
    out += "*=utf-8''" + PercentEncoded(value, 0, value.size());
  }
  if (out.size() <= MAX_INLINE_PARAMETER)
    return out;
  // Too long for its line: RFC 2231 sections, one a line, "name*0*=utf-8''...",
  // "name*1*=...", each cut between whole characters.
  out.clear();
  std::size_t at = 0;
  for (int section = 0; at < value.size() || section == 0; ++section) {
    std::string line = " " + std::string(name) + "*" + std::to_string(section) + "*=" + (section == 0 ? "utf-8''" : "");
    std::string chunk;
    std::size_t end = at;
    while (end < value.size()) {
      std::size_t next = end + 1;
      while (next < value.size() && (static_cast<unsigned char>(value[next]) & 0xC0) == 0x80)
        ++next;
      std::string piece = PercentEncoded(value, end, next);
      if (!chunk.empty() && line.size() + chunk.size() + piece.size() + 1 > PARAMETER_LINE)
        break;
      chunk += piece;
      end = next;
    }
    out += ";\r\n" + line + chunk;
    at = end;
  }
  return out;
}

std::string FoldHeaderValue(std::string_view name, std::string_view value)
{
  // A line that holds an encoded word may be 76 characters long (RFC 2047), any
  // other 78.
  const std::size_t limit = value.find("=?") != std::string_view::npos ? MAX_WORD_LINE : FOLD_AT;
  if (name.size() + 2 + value.size() <= limit)
    return std::string(value);
  std::string out;
  out.reserve(value.size() + value.size() / 32 + 4);
  // Pieces are the blanks before a word and the word; a fold goes before a piece,
  // so that its blanks start the next line and no line holds blanks only.
  std::size_t width = name.size() + 2;
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t word = value.find_first_not_of(" \t", at);
    if (word == std::string_view::npos) {
      out.append(value.substr(at));
      break;
    }
    const std::size_t end = std::min(value.find_first_of(" \t", word), value.size());
    const std::string_view piece = value.substr(at, end - at);
    if (width + piece.size() > limit) {
      // Even the first word may go to a line of its own, after "Name:".
      out += at == 0 ? "\r\n " : "\r\n";
      width = at == 0 ? 1 : 0;
    }
    out.append(piece);
    width += piece.size();
    at = end;
  }
  return out;
}
