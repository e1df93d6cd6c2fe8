/*
 * Parses and formats mailbox lists for mail headers. SplitEntries cuts the text at separators
 * outside quotes, comments and angle brackets; ParseAddressList then takes the last <...> of each
 * entry as the address and the unquoted text before it as the name, and keeps only addresses that
 * IsUsableAddress accepts and AddressToAscii converts. FormatMailbox prefers the kept header text,
 * then the bare address, then an encoded name with the address.
 */
#include "mail/AddressList.h"

#include <cstring>

#include "mail/DomainName.h"
#include "mail/HeaderText.h"
#include "platform/TextTools.h"

namespace {

// 254 is the limit on the whole address, 64 on the local part and 63 on one domain label, all
// counted in bytes.
constexpr std::size_t MAX_ADDRESS = 254;
constexpr std::size_t MAX_LOCAL_PART = 64;
constexpr std::size_t MAX_LABEL = 63;

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Every byte of a non-ASCII UTF-8 sequence has the high bit set, so such bytes are accepted like
// atext.
bool IsEightBit(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Splits at every dot; empty pieces are kept, so "a..b" and ".a" show them.
std::vector<std::string_view> DotParts(std::string_view text)
{
  std::vector<std::string_view> parts;
  // Example: "a.b." gives "a", "b" and ""; text without a dot gives itself as the one part.
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos)
      return parts;
    start = dot + 1;
  }
}

// A dot-string: atoms of atext (and UTF-8, which a server with SMTPUTF8 takes)
// joined by single dots.
bool IsDotString(std::string_view localPart)
{
  if (localPart.empty() || localPart.size() > MAX_LOCAL_PART)
    return false;
  for (const std::string_view atom : DotParts(localPart)) {
    // An empty atom means a leading, trailing or doubled dot.
    if (atom.empty())
      return false;
    for (const char c : atom)
      if (!IsLetterOrDigit(c) && !IsEightBit(c) && std::strchr("!#$%&'*+-/=?^_`{|}~", c) == nullptr)
        return false;
  }
  return true;
}

// Labels of letters, digits and inner hyphens; a label beyond ASCII is an
// international name, checked when it is converted.
bool IsDomain(std::string_view domain)
{
  if (domain.empty())
    return false;
  for (const std::string_view label : DotParts(domain)) {
    if (label.empty() || label.size() > MAX_LABEL || label.front() == '-' || label.back() == '-')
      return false;
    for (const char c : label)
      if (!IsLetterOrDigit(c) && !IsEightBit(c) && c != '-')
        return false;
  }
  return true;
}

// The entries of the list, cut at "," and ";" outside quotes, comments and angle
// brackets, with comments removed.
std::vector<std::string> SplitEntries(std::string_view text)
{
  std::vector<std::string> entries;
  std::string current;
  bool quoted = false;
  bool angle = false;
  int comment = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      current += c;
      // A backslash keeps the next character, so an escaped quote does not end the quoted text.
      if (c == '\\' && i + 1 < text.size())
        current += text[++i];
      else if (c == '"')
        quoted = false;
    } else if (comment > 0) {
      if (c == '\\')
        ++i;
      else if (c == '(')
        ++comment;
      else if (c == ')')
        --comment;
    } else if (c == '(') {
      comment = 1;
    } else if (c == '"') {
      quoted = true;
      current += c;
    } else if (c == '<') {
      angle = true;
      current += c;
    } else if (c == '>') {
      angle = false;
      current += c;
    } else if (!angle && (c == ',' || c == ';')) {
      entries.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // The text after the last separator is the final entry, so empty input gives one empty entry.
  entries.push_back(std::move(current));
  return entries;
}

std::string Unquote(std::string_view phrase)
{
  std::string out;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const char c = phrase[i];
    // Example: "Lee, Ann" with its quotes becomes Lee, Ann; a backslash keeps the character after
    // it.
    if (c == '"')
      continue;
    if (c == '\\' && i + 1 < phrase.size())
      ++i;
    out += phrase[i];
  }
  return out;
}

}  // namespace

bool IsUsableAddress(std::string_view address)
{
  if (address.size() > MAX_ADDRESS)
    return false;
  // The first @ splits, so a second @ falls in the domain and fails IsDomain.
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos)
    return false;
  return IsDotString(address.substr(0, at)) && IsDomain(address.substr(at + 1));
}

std::vector<CMailAddress> ParseAddressList(std::string_view text, std::vector<std::string>* refused,
                                           bool keepHeaderText)
{
  std::vector<CMailAddress> result;
  for (const std::string& rawEntry : SplitEntries(text)) {
    const std::string_view entry = TrimWhiteSpace(rawEntry);
    if (entry.empty())
      continue;
    CMailAddress mailbox;
    // rfind takes the last '<', so an angle bracket inside the quoted name does not become the
    // address.
    const std::size_t open = entry.rfind('<');
    // Without a closing '>' after it, the whole entry is treated as a bare address, which then
    // fails the check.
    const std::size_t close = open == std::string_view::npos ? open : entry.find('>', open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
      mailbox.m_Address = std::string(TrimWhiteSpace(entry.substr(open + 1, close - open - 1)));
      mailbox.m_Name = std::string(TrimWhiteSpace(Unquote(TrimWhiteSpace(entry.substr(0, open)))));
    } else {
      mailbox.m_Address = std::string(entry);
    }
    // An international domain name goes everywhere in its ASCII form: DNS, the
    // envelope and the header all want it so.
    if (!IsUsableAddress(mailbox.m_Address) || !AddressToAscii(mailbox.m_Address, mailbox.m_Address)) {
      if (refused != nullptr)
        refused->emplace_back(entry);
      continue;
    }
    // Header text is kept only for accepted entries, and FormatMailbox then writes it back
    // unchanged.
    if (keepHeaderText)
      mailbox.m_HeaderText = std::string(entry);
    result.push_back(std::move(mailbox));
  }
  return result;
}

std::string FormatMailbox(const CMailAddress& mailbox, const std::string& charset)
{
  if (!mailbox.m_HeaderText.empty())
    return mailbox.m_HeaderText;
  if (mailbox.m_Name.empty())
    return mailbox.m_Address;
  // Only the name goes through EncodePhrase; the address is written as stored.
  return EncodePhrase(mailbox.m_Name, charset) + " <" + mailbox.m_Address + ">";
}

std::string FormatMailboxList(const std::vector<CMailAddress>& mailboxes, const std::string& charset)
{
  std::string out;
  for (const auto& mailbox : mailboxes) {
    if (!out.empty())
      out += ", ";
    out += FormatMailbox(mailbox, charset);
  }
  return out;
}
