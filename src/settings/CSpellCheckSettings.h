#pragma once

#include <span>
#include <string>

#include "settings/CSettingsField.h"

// Where the installed hunspell dictionaries are.
constexpr const char* SYSTEM_DICTIONARY_DIR = "/usr/share/hunspell";

// The spell check's options, section "SpellCheck" of the user's profile, under keys
// named as the members without the "m_". Constructing one loads it.
class CSpellCheckSettings
{
public:
  static constexpr const char* SECTION = "SpellCheck";
  // The record's keys and defaults, in save order.
  static std::span<const CSettingsField<CSpellCheckSettings>> Fields();

  // programDir is the per-user program folder, which holds the word list by default.
  explicit CSpellCheckSettings(std::string programDir);

  void LoadSettings();
  // false when the profile could not be written.
  bool SaveSettings() const;

  std::string m_DictionaryDir;
  // The user's own word list, one word per line.
  std::string m_CustomDicFileName;
  // The main dictionary: its ".dic" file, with the ".aff" file beside it.
  std::string m_CurDicFileName;
  // Kept for the profile; nothing here uses them.
  std::string m_URL;
  int m_bInternetSupport = 1;
  int m_bAlwaysSuggest = 1;
  int m_bIgnoreWordsWithNumbers = 1;
  int m_bIgnoreWordsInUppercase = 1;

private:
  std::string m_ProgramDir;
};
