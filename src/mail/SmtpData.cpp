#include "mail/SmtpData.h"

std::string EncodeSmtpData(std::string_view mime)
{
  std::string out;
  out.reserve(mime.size() + mime.size() / 32 + 8);
  bool lineStart = true;
  for (std::size_t i = 0; i < mime.size(); ++i) {
    const char c = mime[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < mime.size() && mime[i + 1] == '\n')
        ++i;
      lineStart = true;
      continue;
    }
    if (lineStart && c == '.')
      out += '.';
    out += c;
    lineStart = false;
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
    if (line.empty() || line == "\r")
      return mime.substr(0, start);
    start = end + 1;
  }
  return mime;
}

bool HasEightBitBytes(std::string_view text)
{
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80)
      return true;
  return false;
}
