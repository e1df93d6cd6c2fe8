/*
 * Turns text and binary data into transfer-encoded message bodies. Text is first brought to CR LF
 * form, by NormaliseLineEnds or checked by HasCrLfLineEnds. EncodeTextBody then chooses 7bit,
 * quoted-printable or base64 and returns the header name. Output always appends to the caller's
 * string.
 */
#include "mail/MimeEncoding.h"

#include <algorithm>
#include <cstring>

#include "platform/TextEncoding.h"

namespace {

constexpr std::size_t MAX_LINE = 998;
constexpr std::size_t BASE64_LINE_BYTES = 57;  // 76 characters a line
constexpr std::size_t QP_LINE = 76;
const char HEX[] = "0123456789ABCDEF";
const char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string NormaliseLineEnds(std::string_view text)
{
  std::string out;
  // The reservation allows room for roughly one extra byte per 32, covering lone LFs growing into
  // CR LF.
  out.reserve(text.size() + text.size() / 32 + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy up to the next CR or LF in one piece.
    std::size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n')
      ++j;
    out.append(text.data() + i, j - i);
    if (j == text.size())
      break;
    out += "\r\n";
    // A CR LF pair is consumed as one break, while each lone CR or LF is a break of its own. So
    // "a\r\r\nb" becomes "a\r\n\r\nb".
    i = (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? j + 2 : j + 1;
  }
  return out;
}

bool HasCrLfLineEnds(std::string_view text)
{
  std::size_t crs = 0;
  for (const char* p = text.data(), *end = p + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
    if (p + 1 == end || p[1] != '\n')
      return false;
    ++crs;
  }
  std::size_t lfs = 0;
  for (const char* p = text.data(), *end = p + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p)
    ++lfs;
  return crs == lfs;
}

bool FitsSevenBit(std::string_view crlfText)
{
  if (!IsAscii(crlfText) || crlfText.find('\0') != std::string_view::npos)
    return false;
  for (std::size_t start = 0; start < crlfText.size();) {
    std::size_t end = crlfText.find('\n', start);
    if (end == std::string_view::npos)
      end = crlfText.size();
    // CRs are not counted: only a line far too long needs them counted.
    const std::string_view line = crlfText.substr(start, end - start);
    // The CR count is computed only when the raw length already exceeds 998.
    if (line.size() > MAX_LINE &&
        line.size() - static_cast<std::size_t>(std::count(line.begin(), line.end(), '\r')) > MAX_LINE)
      return false;
    start = end + 1;
  }
  return true;
}

unsigned long long Base64Size(unsigned long long dataBytes, bool breakLines)
{
  // Each chunk of up to 57 input bytes ends with CR LF. For 100 bytes: 2 lines, (102 / 3) * 4 =
  // 136 characters, plus 4 for the breaks, giving 140.
  const unsigned long long lines = breakLines ? (dataBytes + BASE64_LINE_BYTES - 1) / BASE64_LINE_BYTES : 0;
  return (dataBytes + 2) / 3 * 4 + lines * 2;
}

void AppendBase64(std::string& out, std::string_view data, bool breakLines)
{
  // Without line breaks, the chunk size exceeds the data, so everything goes in one chunk with no
  // CR LF.
  const std::size_t lineBytes = breakLines ? BASE64_LINE_BYTES : data.size() + 1;
  const std::size_t start = out.size();
  // The output is sized exactly from Base64Size, and the loop writes through p without bounds
  // checks. The two must agree.
  out.resize(start + static_cast<std::size_t>(Base64Size(data.size(), breakLines)));
  char* p = out.data() + start;
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t left = data.size();
  while (left > 0) {
    const std::size_t chunk = left < lineBytes ? left : lineBytes;
    std::size_t i = 0;
    for (; i + 3 <= chunk; i += 3) {
      const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
      p[0] = BASE64[v >> 18];
      p[1] = BASE64[(v >> 12) & 63];
      p[2] = BASE64[(v >> 6) & 63];
      p[3] = BASE64[v & 63];
      p += 4;
    }
    if (i < chunk) {
      // One leftover byte yields two characters plus "==". Two leftover bytes yield three
      // characters plus "=".
      const unsigned v = (in[i] << 16) | (i + 1 < chunk ? in[i + 1] << 8 : 0);
      p[0] = BASE64[v >> 18];
      p[1] = BASE64[(v >> 12) & 63];
      p[2] = i + 1 < chunk ? BASE64[(v >> 6) & 63] : '=';
      p[3] = '=';
      p += 4;
    }
    if (breakLines) {
      *p++ = '\r';
      *p++ = '\n';
    }
    in += chunk;
    left -= chunk;
  }
}

void AppendQuotedPrintable(std::string& out, std::string_view crlfText)
{
  out.reserve(out.size() + crlfText.size() + crlfText.size() / 8 + 8);
  std::size_t column = 0;
  const std::size_t n = crlfText.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(crlfText[i]);
    if (b == '\r' && i + 1 < n && crlfText[i + 1] == '\n') {
      out += "\r\n";
      column = 0;
      ++i;
      continue;
    }
    // True when the byte is the last of the text or sits just before a CR LF.
    const bool atLineEnd = i + 1 == n || (crlfText[i + 1] == '\r' && i + 2 < n && crlfText[i + 2] == '\n');
    // Blanks at the end of a line would be stripped on the way; encode them.
    const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !atLineEnd);
    const std::size_t width = literal ? 1 : 3;
    // Room for the soft break "=" unless this is the last character of the line.
    if (column + width > (atLineEnd ? QP_LINE : QP_LINE - 1)) {
      out += "=\r\n";
      column = 0;
    }
    if (literal) {
      out += static_cast<char>(b);
    } else {
      out += '=';
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
    column += width;
  }
}

const char* EncodeTextBody(std::string& out, std::string_view crlfText, int encoding)
{
  if (encoding == MTE_BASE64) {
    AppendBase64(out, crlfText);
    return "base64";
  }
  // MTE_AUTO, or any value other than the two explicit ones, gives 7bit when the text fits.
  if (encoding != MTE_QUOTED_PRINTABLE && FitsSevenBit(crlfText)) {
    out.append(crlfText);
    return "7bit";
  }
  AppendQuotedPrintable(out, crlfText);
  return "quoted-printable";
}
