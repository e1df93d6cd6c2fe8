/*
 * Checks the subject and then the body one word at a time. It passes over words that the options
 * or "Ignore All" exclude, applies stored "Change All" replacements without asking, and puts any
 * word the dictionary rejects to the prompt. The ignored set, the replacement map and the cancel
 * flag belong to the session, so they carry over from the subject to the body. Every edit goes
 * through Replace, which enforces the byte limit and tells CheckText where to go on.
 */
#include "project/spelling/CSpellCheckSession.h"

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectLimits.h"
#include "project/spelling/ISpellDictionary.h"
#include "project/spelling/ISpellPrompt.h"
#include "project/spelling/SpellWords.h"

CSpellCheckSession::CSpellCheckSession(ISpellDictionary& dictionary, ISpellPrompt& prompt, IMessageBox& messageBox,
                                       const CSpellOptions& options)
    : m_Dictionary(dictionary), m_Prompt(prompt), m_MessageBox(messageBox), m_Options(options)
{
}

bool CSpellCheckSession::IsPassedOver(const std::string& word) const
{
  return (m_Options.m_bIgnoreWordsWithNumbers && HasDigit(word)) ||
         (m_Options.m_bIgnoreWordsInUppercase && IsInUppercase(word)) || m_IgnoredWords.contains(word);
}

std::size_t CSpellCheckSession::Replace(std::string& text, const CWordSpan& word, const std::string& replacement,
                                        std::size_t maxBytes, bool& changed)
{
  // A replacement equal to the word already there writes nothing and leaves changed as it is.
  if (text.compare(word.m_Offset, word.m_Length, replacement) == 0)
    return word.End();
  // The new size is the old size less the word plus the replacement: 100 bytes, a 5-byte word and
  // a 9-byte replacement give 104, refused when maxBytes is 103.
  if (text.size() - word.m_Length + replacement.size() > maxBytes) {
    m_MessageBox.Show("The change to \"" + replacement + "\" would make the text longer than " +
                          std::to_string(maxBytes) + " bytes. The word was left as it is.",
                      MB_OK);
    return word.End();
  }
  text.replace(word.m_Offset, word.m_Length, replacement);
  changed = true;
  // The check goes on just past the inserted text, so the replacement's own words are not checked
  // again.
  return word.m_Offset + replacement.size();
}

bool CSpellCheckSession::CheckText(std::string& text, std::size_t maxBytes)
{
  bool changed = false;
  CWordSpan span;
  std::size_t position = 0;
  while (!m_bCancelled && FindNextWord(text, position, span)) {
    const std::string word = text.substr(span.m_Offset, span.m_Length);
    // Moves past the word now; Replace overrides this when the text's length changes.
    position = span.End();
    if (IsPassedOver(word))
      continue;
    // A "Change All" replacement is applied before the dictionary is consulted, whether or not the
    // word is correct.
    if (const auto found = m_Replacements.find(word); found != m_Replacements.end()) {
      position = Replace(text, span, found->second, maxBytes, changed);
      continue;
    }
    if (m_Dictionary.IsCorrect(word))
      continue;

    CSpellQuestion question;
    question.m_Text = text;
    question.m_Word = span;
    if (m_Options.m_bAlwaysSuggest) {
      question.m_Suggestions = m_Dictionary.Suggest(word);
      question.m_bSuggested = true;
    }
    // The lambda refers to this iteration's word, so the prompt must not keep m_Suggest after
    // AskAboutWord returns.
    question.m_Suggest = [this, &word] { return m_Dictionary.Suggest(word); };
    const CSpellAnswer answer = m_Prompt.AskAboutWord(question);
    switch (answer.m_Action) {
    case SA_IGNORE:
      break;
    case SA_IGNORE_ALL:
      m_IgnoredWords.insert(word);
      break;
    case SA_CHANGE_ALL:
      m_Replacements[word] = answer.m_Replacement;
      // "Change All" records the replacement for later occurrences and also replaces this one.
      [[fallthrough]];
    case SA_CHANGE:
      position = Replace(text, span, answer.m_Replacement, maxBytes, changed);
      break;
    case SA_ADD: {
      std::string errorText;
      if (!m_Dictionary.AddWord(word, errorText))
        m_MessageBox.Show("Unable to add \"" + word + "\" to the word list: " + errorText, MB_OK);
      // Known for the rest of this check, even when the list could not keep it.
      m_IgnoredWords.insert(word);
      break;
    }
    case SA_CANCEL:
      // The loop condition stops the check here, and CheckDocument then skips the body.
      m_bCancelled = true;
      break;
    }
  }
  return changed;
}

void CSpellCheckSession::CheckDocument(CRavenqulDoc& document)
{
  document.SavePagesInViews(false);
  std::string subject = document.GetMessageTexts().GetSubject();
  // The subject is held to the same byte limit as the body.
  const bool subjectChanged = CheckText(subject, MAX_BODY_BYTES);
  std::string body = document.GetBody();
  // After a cancel during the subject the body is left unchecked, but changes already made to the
  // subject are still written back.
  const bool bodyChanged = !m_bCancelled && CheckText(body, MAX_BODY_BYTES);
  if (subjectChanged)
    document.SetSubject(subject);
  if (bodyChanged)
    document.SetBody(body);
  if (subjectChanged || bodyChanged)
    document.SetModifiedFlag(true);
  document.LoadViews(false);
  // Called after a cancel too, and before the closing message.
  m_Prompt.OnCheckEnded();
  if (!m_bCancelled)
    m_MessageBox.Show("Spell check complete.", MB_OK);
}
