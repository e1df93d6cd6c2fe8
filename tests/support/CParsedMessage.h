#pragma once

#include <string>
#include <utility>
#include <vector>

// A message as Python's email package reads it (support/parse_message.py): an
// independent check of what the mail layer writes. Keys: "header:<name>" (decoded),
// "address:<name>", "name:<name>", "structure", "part:<n>:type|charset|cte|filename|
// disposition|cid|bytes-hex|text", "defect", "cid-references", "cid-unmatched",
// "content-id".
class CParsedMessage
{
public:
  // Runs the parser on the message; an empty result when it could not run.
  static CParsedMessage Parse(const std::string& mime);

  // The first value of the key, or "" when there is none.
  std::string Get(const std::string& key) const;
  std::vector<std::string> All(const std::string& key) const;
  bool Has(const std::string& key) const;
  bool Empty() const { return m_Entries.empty(); }

private:
  std::vector<std::pair<std::string, std::string>> m_Entries;
};
