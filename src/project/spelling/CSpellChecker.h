#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "project/spelling/CSpellOptions.h"
#include "project/spelling/ISpellDictionary.h"

class Hunspell;

// Where the installed hunspell dictionaries are.
constexpr const char* SYSTEM_DICTIONARY_DIR = "/usr/share/hunspell";

// One use of the spell checker, for the length of one command: the settings of the
// profile section "SpellCheck" are loaded when it is made; the command saves them.
// It opens a hunspell dictionary (its ".dic" file with the ".aff" file beside it)
// and the user's own word list, a file of one word per line that Add writes to.
class CSpellChecker : public ISpellDictionary
{
public:
  // programDir is the per-user program folder, which holds the word list.
  explicit CSpellChecker(std::string programDir);
  ~CSpellChecker() override;
  CSpellChecker(const CSpellChecker&) = delete;
  CSpellChecker& operator=(const CSpellChecker&) = delete;

  void LoadSettings();
  // false when the profile could not be written.
  [[nodiscard]] bool SaveSettings();
  CSpellOptions Options() const;

  // Opens the main dictionary and reads the word list (a missing list is empty);
  // false, with the reason in errorText, when the dictionary cannot be opened.
  bool OpenDictionaries(std::string& errorText);

  // ISpellDictionary; only after OpenDictionaries succeeded.
  bool IsCorrect(const std::string& word) override;
  std::vector<std::string> Suggest(const std::string& word) override;
  bool AddWord(const std::string& word, std::string& errorText) override;

  // The dictionaries in m_DictionaryDir: the names of the ".dic" files that have an
  // ".aff" file beside them, without the extension, sorted.
  std::vector<std::string> InstalledDictionaries() const;

  // The profile values, under keys of the same names without the "m_".
  std::string m_DictionaryDir;
  std::string m_CustomDicFileName;
  std::string m_CurDicFileName;
  // Kept for the profile; nothing here uses them.
  std::string m_URL;
  int m_bInternetSupport = 1;
  int m_bAlwaysSuggest = 1;
  int m_bIgnoreWordsWithNumbers = 1;
  int m_bIgnoreWordsInUppercase = 1;

private:
  // A word in the dictionary's own character set; false when it cannot be written there.
  bool ToDictionary(const std::string& word, std::string& converted) const;
  std::string FromDictionary(const std::string& word) const;

  std::string m_ProgramDir;
  std::unique_ptr<Hunspell> m_pHunspell;
  std::string m_Encoding;
  std::set<std::string> m_WordList;
};
