// The recipient and attachment lines of a message cut into their entries, and the
// files they and the pictures name merged for a record.
#include <string_view>

#include "delivery/CEmailComposer.h"
#include "mail/HtmlScan.h"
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

bool HoldsFolderStep(std::string_view value)
{
  return value.find('/') != std::string_view::npos || value.find("..") != std::string_view::npos;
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
  std::string entry;
  const auto endEntry = [&] {
    if (entry.empty())
      return;
    MendEntry(entry);
    entries.emplace_back(TrimWhiteSpace(entry));
    entry.clear();
  };
  for (std::size_t at = 0; at < line.size();) {
    // A ";" inside a merge field's name is part of the name, not between two entries.
    const std::size_t fieldEnd = line.compare(at, 2, "[[") == 0 ? CMailMerge::FieldEnd(line, at) : std::string::npos;
    if (fieldEnd != std::string::npos) {
      entry.append(line, at, fieldEnd - at);
      at = fieldEnd;
    } else if (line[at] == ';') {
      endEntry();
      ++at;
    } else {
      entry += line[at++];
    }
  }
  endEntry();
  return static_cast<int>(entries.size());
}

bool CEmailComposer::MergeFileAddress(const std::string& source, const char* what, bool bDecoded,
                                      std::string& address, std::string& failureText) const
{
  // An address that is a merge field alone takes a whole path from the list. Around
  // fixed text (a folder before the field, an extension after it) a value only
  // fills in a name: it may not lead out of that folder, also not once the escapes
  // of an address (HTML entities, %XX) are read.
  const std::string_view trimmed = TrimWhiteSpace(source);
  const bool bFieldAlone = trimmed.starts_with("[[") && CMailMerge::FieldEnd(trimmed, 0) == trimmed.size();
  address.clear();
  return m_Merge.AppendMerged(source, address, [&](std::string_view value) {
    // Reading %XX never takes away a "/" or a ".." that the entities gave: one look
    // at the fully read value serves both.
    if (bFieldAlone ||
        !(HoldsFolderStep(value) || (bDecoded && HoldsFolderStep(PercentDecode(DecodeHtmlEntities(value))))))
      return true;
    failureText = std::string("The ") + what + " \"" + source + "\" cannot be made with the list value \"" +
                  std::string(value) + "\": a value inside a file name may not hold \"/\" or \"..\".";
    return false;
  });
}

bool CEmailComposer::MergeAttachment(const std::string& entry, std::string& path, std::string& failureText) const
{
  if (!MergeFileAddress(entry, "attachment", false, path, failureText))
    return false;
  if (!path.empty())
    MendEntry(path);
  path = std::string(TrimWhiteSpace(path));
  return true;
}
