#pragma once

#include <string>
#include <vector>

// The dictionaries a spell check consults: the main dictionary and the user's own
// word list. Words are UTF-8.
class ISpellDictionary
{
public:
  virtual ~ISpellDictionary() = default;
  virtual bool IsCorrect(const std::string& word) = 0;
  // Likely corrections, best first; empty when there are none.
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
  // Adds the word to the user's word list, for this check and the later ones; false,
  // with the reason in errorText, when the list could not be written.
  virtual bool AddWord(const std::string& word, std::string& errorText) = 0;
};
