#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "project/spelling/CSpellOptions.h"

class CRavenqulDoc;
class IMessageBox;
class ISpellDictionary;
class ISpellPrompt;
struct CWordSpan;

// One spell check of the message: the words of the subject and the body that the
// dictionaries do not know are put to the user one by one. "Ignore All" and
// "Change All" hold for the rest of the check, the subject and the body alike.
class CSpellCheckSession
{
public:
  CSpellCheckSession(ISpellDictionary& dictionary, ISpellPrompt& prompt, IMessageBox& messageBox,
                     const CSpellOptions& options);

  // Checks the text in place; true when it changed. A change that would make the
  // text longer than maxBytes is refused, and the user told.
  bool CheckText(std::string& text, std::size_t maxBytes);
  // The check of the document's message: the pages are committed first, so that
  // what is being typed is what is checked; the corrected subject and body go back
  // into the document, which a change marks modified, and the pages show them.
  // Ends with "Spell check complete." unless the user cancelled.
  void CheckDocument(CRavenqulDoc& document);

private:
  bool IsPassedOver(const std::string& word) const;
  // Puts the replacement in place of the word when the text stays within maxBytes;
  // returns where the check goes on.
  std::size_t Replace(std::string& text, const CWordSpan& word, const std::string& replacement, std::size_t maxBytes,
                      bool& changed);

  ISpellDictionary& m_Dictionary;
  ISpellPrompt& m_Prompt;
  IMessageBox& m_MessageBox;
  CSpellOptions m_Options;
  std::set<std::string> m_IgnoredWords;
  std::map<std::string, std::string> m_Replacements;
  bool m_bCancelled = false;
};
