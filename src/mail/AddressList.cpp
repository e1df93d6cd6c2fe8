#include "mail/AddressList.h"

#include <cstring>

#include "mail/DomainName.h"
#include "mail/HeaderText.h"
#include "platform/TextTools.h"

namespace {

constexpr std::size_t MAX_ADDRESS = 254;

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
  entries.push_back(std::move(current));
  return entries;
}

std::string Unquote(std::string_view phrase)
{
  std::string out;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const char c = phrase[i];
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
  if (address.empty() || address.size() > MAX_ADDRESS)
    return false;
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size())
    return false;
  for (const char c : address) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F || std::strchr("<>()[],;:\\\"", c) != nullptr)
      return false;
  }
  return true;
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
    const std::size_t open = entry.rfind('<');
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
