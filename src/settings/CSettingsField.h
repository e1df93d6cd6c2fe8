#pragma once

#include <string>
#include <variant>

#include "platform/ISecretStore.h"

// One value of a settings record: its key in the record's section of the user's
// profile, the member that holds it, and its defaults. The record's load, its save
// and the import of an older settings file all work from the record's one table of
// fields, so that a key and its default are written down once.
template <class Record>
struct CSettingsField
{
  using Member = std::variant<std::string Record::*, int Record::*, unsigned int Record::*>;

  const char* m_Key;
  Member m_Member;
  // What the load takes when the profile lacks the key, as the profile holds it;
  // null where the record works its default out before it loads (a text field's:
  // the value the record holds then stands).
  const char* m_Default;
  // What the import writes when the older settings file lacks the key; null for
  // m_Default. For a few keys the import keeps defaults of its own (0 for "Timeout",
  // an empty "WrapColumn"): a profile imported here holds what the older program's
  // import left in it.
  const char* m_ImportDefault = nullptr;
  // Where the value is kept instead of the profile, which holds an empty value;
  // null for a value that the profile holds.
  const CSecretKey* m_pSecret = nullptr;
  // A text whose braces are part of it (a path): stored and read as it stands,
  // without the profile's line-break escaping.
  bool m_bText = false;

  bool IsString() const { return std::holds_alternative<std::string Record::*>(m_Member); }
  const char* ImportDefault() const
  {
    return m_ImportDefault != nullptr ? m_ImportDefault : m_Default != nullptr ? m_Default : "";
  }
};
