#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "project/spelling/CSpellOptions.h"
#include "project/spelling/ISpellDictionary.h"
#include "settings/CSpellCheckSettings.h"

class Hunspell;

// One use of the spell checker, for the length of one command, with the options of
// the profile. It opens a hunspell dictionary (its ".dic" file with the ".aff" file
// beside it) and the user's own word list, a file of one word per line that Add
// writes to.
class CSpellChecker : public ISpellDictionary
{
public:
  explicit CSpellChecker(CSpellCheckSettings settings);
  ~CSpellChecker() override;
  CSpellChecker(const CSpellChecker&) = delete;
  CSpellChecker& operator=(const CSpellChecker&) = delete;

  CSpellOptions Options() const;

  // Opens the main dictionary and reads the word list (a missing list is empty);
  // false, with the reason in errorText, when the dictionary cannot be opened or the
  // word list is there but cannot be read.
  bool OpenDictionaries(std::string& errorText);

  // ISpellDictionary; only after OpenDictionaries succeeded.
  bool IsCorrect(const std::string& word) override;
  std::vector<std::string> Suggest(const std::string& word) override;
  bool AddWord(const std::string& word, std::string& errorText) override;

  // The dictionaries in folder: the names of the ".dic" files that have an ".aff"
  // file beside them, without the extension, sorted.
  static std::vector<std::string> InstalledDictionaries(const std::string& folder);

private:
  // The word list's bytes; empty when it is missing. False, with the reason, when it
  // is there but cannot be read.
  bool ReadWordList(std::string& contents, std::string& errorText) const;
  // A word in the dictionary's own character set; false when it cannot be written there.
  bool ToDictionary(const std::string& word, std::string& converted) const;
  std::string FromDictionary(const std::string& word) const;

  const CSpellCheckSettings m_Settings;
  std::unique_ptr<Hunspell> m_pHunspell;
  std::string m_Encoding;
  std::set<std::string> m_WordList;
};
