#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/spelling/SpellWords.h"

// A word the dictionaries do not know, as the spell check puts it to the user.
struct CSpellQuestion
{
  // The text being checked and where the word lies in it.
  std::string_view m_Text;
  CWordSpan m_Word;
  std::string Word() const { return std::string(m_Text.substr(m_Word.m_Offset, m_Word.m_Length)); }
  // The suggestions, when they were made at once.
  bool m_bSuggested = false;
  std::vector<std::string> m_Suggestions;
  // Makes them on request.
  std::function<std::vector<std::string>()> m_Suggest;
};

enum SpellAction
{
  SA_IGNORE,      // leave this occurrence
  SA_IGNORE_ALL,  // leave the word wherever it comes in this check
  SA_CHANGE,      // replace this occurrence
  SA_CHANGE_ALL,  // replace it here and wherever it comes later in this check
  SA_ADD,         // add the word to the user's word list
  SA_CANCEL,      // end the check here
};

struct CSpellAnswer
{
  SpellAction m_Action = SA_CANCEL;
  // The replacement for SA_CHANGE and SA_CHANGE_ALL.
  std::string m_Replacement;
};

// Asks the user what to do with one word. The windowed program shows the check
// dialog; tests answer from a script.
class ISpellPrompt
{
public:
  virtual ~ISpellPrompt() = default;
  virtual CSpellAnswer AskAboutWord(const CSpellQuestion& question) = 0;
  // The check has ended (before its closing message is shown).
  virtual void OnCheckEnded() {}
};
