#include "mail/CMailLog.h"

#include "mail/SecretMask.h"

void CMailLog::Begin(const std::string& call) { m_Text = call + ":\r\n"; }

void CMailLog::Info(const std::string& text) { m_Text += "  " + Clean(text) + "\r\n"; }

void CMailLog::Error(const std::string& text)
{
  std::string clean = Clean(text);
  if (clean.find_first_of("<>&") == std::string::npos) {
    m_Text += "  <error>" + clean + "</error>\r\n";
    return;
  }
  // "]]" would end the section early for a reader that looks for it.
  for (std::size_t at = clean.find("]]"); at != std::string::npos; at = clean.find("]]", at + 2))
    clean.replace(at, 2, "] ]");
  m_Text += "  <error><![CDATA[" + clean + "]]></error>\r\n";
}

std::string CMailLog::Clean(const std::string& text) const
{
  // One entry is one line: a server's multi-line reply is joined with blanks and
  // control characters are dropped, so the text fits a line of the sent items.
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n' || c == '\t')
      clean += ' ';
    else if (byte >= 0x20 && byte != 0x7F)
      clean += c;
  }
  return MaskSecrets(std::move(clean), m_Secrets);
}
