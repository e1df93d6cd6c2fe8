// The recipient and attachment lines of a message cut into their entries.
#include <string_view>

#include "delivery/CEmailComposer.h"
#include "platform/TextTools.h"

namespace {

// Calls f with every entry of text: runs of separators count as one, and separators
// at either end give no entry.
template <typename F>
void ForEachEntry(std::string_view text, std::string_view separators, F f)
{
  std::size_t at = text.find_first_not_of(separators);
  while (at != std::string_view::npos) {
    const std::size_t end = text.find_first_of(separators, at);
    f(std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)));
    at = end == std::string_view::npos ? end : text.find_first_not_of(separators, end);
  }
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

// An entry that starts with a control character becomes one blank; one that ends in
// a control character loses that byte.
void MendEntry(std::string& entry)
{
  if (IsControl(entry.front()))
    entry = " ";
  else if (IsControl(entry.back()))
    entry.pop_back();
}

void AppendEntry(std::string& list, std::string_view entry)
{
  if (!list.empty())
    list += ',';
  list += entry;
}

}  // namespace

void CEmailComposer::SplitRecipients(const std::string& line, std::string& to, std::string& cc, std::string& bcc)
{
  to.clear();
  cc.clear();
  bcc.clear();
  ForEachEntry(line, ",;", [&](std::string entry) {
    MendEntry(entry);
    const std::string_view text = entry;
    // A field that merged to nothing leaves an entry that names nobody: "cc:" of an
    // empty Cc value, or blanks.
    const std::string_view trimmed = TrimWhiteSpace(text);
    if (trimmed.empty() || trimmed == "cc:" || trimmed == "bcc:")
      return;
    if (text.starts_with("cc:"))
      AppendEntry(cc, text.substr(3));
    else if (text.starts_with("bcc:"))
      AppendEntry(bcc, text.substr(4));
    else
      AppendEntry(to, text);
  });
}

int CEmailComposer::SplitAttachments(const std::string& line, std::vector<std::string>& entries)
{
  entries.clear();
  ForEachEntry(line, ";", [&](std::string entry) {
    MendEntry(entry);
    entries.emplace_back(TrimWhiteSpace(entry));
  });
  return static_cast<int>(entries.size());
}
