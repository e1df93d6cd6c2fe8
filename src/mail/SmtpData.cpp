/*
 * Holds stateless helpers over string views: the DATA encoding of a message, its SIZE count, a
 * check on envelope addresses, and finding where the header ends.
 */
#include "mail/SmtpData.h"

#include <cstring>

std::string EncodeSmtpData(std::string_view mime)
{
  std::string out;
  // Room for the closing line and a QUIT after it.
  out.reserve(mime.size() + mime.size() / 32 + 16);
  const char* const text = mime.data();
  const std::size_t size = mime.size();
  bool lineStart = true;
  // A line at a time: up to the next LF, or a CR before it.
  for (std::size_t start = 0; start < size;) {
    // The dot is doubled before the line is copied, because only a dot at the start of a line
    // needs it.
    if (text[start] == '.')
      out += '.';
    const void* lf = std::memchr(text + start, '\n', size - start);
    const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : size;
    // A CR is only searched for before the LF, and a lone CR ends a line as an LF does.
    const void* cr = std::memchr(text + start, '\r', lfAt - start);
    const std::size_t end = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text) : lfAt;
    out.append(text + start, end - start);
    // The last line had no line end; lineStart makes the CR LF go after it, so "a" gives
    // "a\r\n.\r\n". Empty input gives only ".\r\n".
    if (end == size) {
      lineStart = false;
      break;
    }
    out += "\r\n";
    // A CR LF pair skips two bytes and a lone CR or LF skips one, so "a\rb" gives "a\r\nb".
    start = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
  }
  if (!lineStart)
    out += "\r\n";
  out += ".\r\n";
  return out;
}

std::size_t SmtpMessageSize(std::string_view data)
{
  std::size_t size = 0;
  for (std::size_t start = 0; start < data.size();) {
    const std::size_t lineEnd = data.find('\n', start);
    const std::size_t end = lineEnd == std::string_view::npos ? data.size() : lineEnd + 1;
    // Each line is counted with its LF. The ".\r\n" line is the closing line only when it comes
    // last, so "..x\r\n.\r\n" counts 4.
    if (end == data.size() && data.substr(start) == ".\r\n")
      break;
    // Every line that starts with a dot had it doubled.
    size += end - start - (data[start] == '.' ? 1 : 0);
    start = end;
  }
  return size;
}

bool IsSafeEnvelopeAddress(std::string_view address)
{
  if (address.empty())
    return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes up to 0x20 cover every control character and the space. Bytes from 0x80 up pass, so
    // UTF-8 addresses are allowed.
    if (byte <= 0x20 || byte == 0x7F || c == '<' || c == '>')
      return false;
  }
  return true;
}

std::string_view HeaderSection(std::string_view mime)
{
  for (std::size_t start = 0; start < mime.size();) {
    std::size_t end = mime.find('\n', start);
    if (end == std::string_view::npos)
      break;
    const std::string_view line = mime.substr(start, end - start);
    // The empty line may end in LF or in CR LF; the header returned keeps the line end of its last
    // line, so "A: 1\r\n\r\nbody" gives "A: 1\r\n".
    if (line.empty() || line == "\r")
      return mime.substr(0, start);
    start = end + 1;
  }
  return mime;
}
