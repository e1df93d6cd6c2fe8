/*
 * Tests a spell-check session that walks the words of a text, asks a prompt about each unknown one
 * and applies its answer. A fake dictionary answers from a fixed set of words and suggestions and
 * records added words. A scripted prompt returns prepared answers in order and records each
 * question, returning Cancel once its script runs out. CheckText changes one text within a byte
 * limit and returns whether it changed it. CheckDocument checks the subject and then the body of a
 * document, with ignore-all and change-all answers carrying over from the subject to the body.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/spelling/CSpellCheckSession.h"
#include "project/spelling/ISpellDictionary.h"
#include "project/spelling/ISpellPrompt.h"
#include "support/TestHome.h"

namespace {

using Texts = std::vector<std::string>;

class CFakeDictionary : public ISpellDictionary
{
public:
  bool IsCorrect(const std::string& word) override { return m_Known.contains(word); }
  std::vector<std::string> Suggest(const std::string& word) override
  {
    ++m_SuggestCalls;
    const auto found = m_Suggestions.find(word);
    return found == m_Suggestions.end() ? Texts{} : found->second;
  }
  // Each call is recorded even when it fails; the word becomes known only when no error text is
  // set.
  bool AddWord(const std::string& word, std::string& errorText) override
  {
    m_Added.push_back(word);
    errorText = m_AddError;
    if (!m_AddError.empty())
      return false;
    m_Known.insert(word);
    return true;
  }

  // "end" and "Teh" are left out on purpose: the tests rely on the prompt being asked about them.
  std::set<std::string> m_Known = {"Dear", "the", "offer", "ends", "soon", "Our", "best", "a", "is"};
  std::map<std::string, Texts> m_Suggestions = {{"teh", {"the", "ten"}}, {"ofer", {"offer"}}};
  Texts m_Added;
  std::string m_AddError;
  int m_SuggestCalls = 0;
};

// Answers from a script, one answer per question, and keeps what it was asked.
class CScriptedPrompt : public ISpellPrompt
{
public:
  CSpellAnswer AskAboutWord(const CSpellQuestion& question) override
  {
    m_Asked.push_back(question.Word());
    // When the question carries no suggestions, the prompt asks for them through the question's
    // callback, as a dialog would on request.
    m_Suggested.push_back(question.m_bSuggested ? question.m_Suggestions : question.m_Suggest());
    m_bSuggestedAtOnce.push_back(question.m_bSuggested);
    if (m_Answers.empty())
      return {SA_CANCEL, ""};
    CSpellAnswer answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  std::deque<CSpellAnswer> m_Answers;
  Texts m_Asked;
  std::vector<Texts> m_Suggested;
  std::vector<bool> m_bSuggestedAtOnce;
};

class SpellCheckSessionTest : public HomeTest
{
protected:
  // A new session is made for each check, so no ignore-all or change-all answer is carried from
  // one call to the next.
  bool Check(std::string& text, std::size_t maxBytes = 1000)
  {
    CSpellCheckSession session(m_Dictionary, m_Prompt, m_Box, m_Options);
    return session.CheckText(text, maxBytes);
  }
  CFakeDictionary m_Dictionary;
  CScriptedPrompt m_Prompt;
  CRecordingMessageBox m_Box;
  CSpellOptions m_Options;
};

TEST_F(SpellCheckSessionTest, AsksAboutUnknownWordsWithSuggestionsAndChangesThem)
{
  // Text in a placeholder and inside an HTML tag is passed over, so only the word between the tags
  // and the later one are asked about.
  std::string text = "Dear [[Nmae]], <b class=\"teh\">teh</b> ofer ends soon";
  m_Prompt.m_Answers = {{SA_CHANGE, "the"}, {SA_CHANGE, "offer"}};
  EXPECT_TRUE(Check(text));
  EXPECT_EQ(text, "Dear [[Nmae]], <b class=\"teh\">the</b> offer ends soon");
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"teh", "ofer"}));
  EXPECT_EQ(m_Prompt.m_Suggested, (std::vector<Texts>{{"the", "ten"}, {"offer"}}));
}

TEST_F(SpellCheckSessionTest, IgnoreLeavesOneOccurrenceAndIgnoreAllTheRest)
{
  std::string text = "teh teh ofer teh ofer";
  // The first "teh" is ignored once and the second is ignored for good, so the last "teh" is not
  // asked about; each "ofer" is still asked about. Nothing changed, so the check returns false.
  m_Prompt.m_Answers = {{SA_IGNORE, ""}, {SA_IGNORE_ALL, ""}, {SA_IGNORE, ""}, {SA_IGNORE, ""}};
  EXPECT_FALSE(Check(text));
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"teh", "teh", "ofer", "ofer"}));
}

TEST_F(SpellCheckSessionTest, ChangeAllReplacesTheLaterOccurrencesWithoutAsking)
{
  std::string text = "teh offer, teh end; Teh";
  // After the change-all answer, the second "teh" is changed without a question, but "Teh" is
  // asked about because the match is case-sensitive; "end" is asked about because only "ends" is
  // known.
  m_Prompt.m_Answers = {{SA_CHANGE_ALL, "the"}, {SA_IGNORE, ""}, {SA_IGNORE, ""}};
  EXPECT_TRUE(Check(text));
  EXPECT_EQ(text, "the offer, the end; Teh");
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"teh", "end", "Teh"}));
}

TEST_F(SpellCheckSessionTest, AddPutsTheWordInTheWordListAndAsksNoMore)
{
  std::string text = "Ravenquill and Ravenquill";
  m_Dictionary.m_Known.insert("and");
  m_Prompt.m_Answers = {{SA_ADD, ""}};
  // Adding a word changes no text, so the check returns false, and the second occurrence is known
  // by then.
  EXPECT_FALSE(Check(text));
  EXPECT_EQ(m_Dictionary.m_Added, Texts{"Ravenquill"});
  EXPECT_EQ(m_Prompt.m_Asked, Texts{"Ravenquill"});

  // A list that cannot be written is reported; the word is still passed over in this check.
  m_Dictionary = CFakeDictionary();
  m_Dictionary.m_Known.insert("and");
  m_Dictionary.m_AddError = "Permission denied";
  m_Prompt = CScriptedPrompt();
  m_Prompt.m_Answers = {{SA_ADD, ""}};
  Check(text);
  EXPECT_EQ(m_Prompt.m_Asked, Texts{"Ravenquill"});
  EXPECT_EQ(m_Box.m_Texts, Texts{"Unable to add \"Ravenquill\" to the word list: Permission denied"});
}

TEST_F(SpellCheckSessionTest, TheOptionsPassOverWordsWithDigitsAndInUppercase)
{
  const std::string original = "NASA abc123 Xyzzy";
  std::string text = original;
  // With the default options, "NASA" (all capitals) and "abc123" (with a digit) are passed over.
  // The script is empty, so the question about "Xyzzy" returns Cancel.
  Check(text);
  EXPECT_EQ(m_Prompt.m_Asked, Texts{"Xyzzy"});

  m_Options.m_bIgnoreWordsWithNumbers = false;
  m_Options.m_bIgnoreWordsInUppercase = false;
  m_Prompt = CScriptedPrompt();
  m_Prompt.m_Answers = {{SA_IGNORE, ""}, {SA_IGNORE, ""}, {SA_IGNORE, ""}};
  text = original;
  Check(text);
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"NASA", "abc123", "Xyzzy"}));
}

TEST_F(SpellCheckSessionTest, WithoutAlwaysSuggestSuggestionsAreMadeOnlyOnRequest)
{
  m_Options.m_bAlwaysSuggest = false;
  std::string text = "teh";
  m_Prompt.m_Answers = {{SA_IGNORE, ""}};
  Check(text);
  // The question came without suggestions, and the dictionary was asked only when the prompt asked
  // for them.
  EXPECT_EQ(m_Prompt.m_bSuggestedAtOnce, std::vector<bool>{false});
  // The scripted prompt asked for them itself.
  EXPECT_EQ(m_Prompt.m_Suggested, (std::vector<Texts>{{"the", "ten"}}));
  EXPECT_EQ(m_Dictionary.m_SuggestCalls, 1);
}

TEST_F(SpellCheckSessionTest, AChangeThatDoesNotFitIsRefused)
{
  std::string text = "teh ofer";
  // "teh ofer" is 8 bytes; "thethethe" would make it 14, past the limit of 10, so that change is
  // refused with a message, while "offer" gives 9 bytes and is made.
  m_Prompt.m_Answers = {{SA_CHANGE, "thethethe"}, {SA_CHANGE, "offer"}};
  EXPECT_TRUE(Check(text, 10));
  EXPECT_EQ(text, "teh offer");
  ASSERT_EQ(m_Box.m_Texts.size(), 1u);
  EXPECT_NE(m_Box.m_Texts[0].find("longer than 10 bytes"), std::string::npos);
}

class SpellCheckDocumentTest : public SpellCheckSessionTest
{
protected:
  SpellCheckDocumentTest()
  {
    // The recording view notes the calls the check makes to it.
    m_Doc.AddView(m_View);
    m_Doc.SetSubject("Our best ofer");
    m_Doc.SetBody("Dear [[Name]],\r\n<p>teh ofer ends soon</p>");
  }
  void CheckDocument()
  {
    CSpellCheckSession session(m_Dictionary, m_Prompt, m_Box, m_Options);
    session.CheckDocument(m_Doc);
  }
  CRavenqulDoc m_Doc{m_Box};
  CRecordingView m_View;
};

TEST_F(SpellCheckDocumentTest, ChecksSubjectAndBodyAndMarksTheDocumentModified)
{
  // The change-all answer given in the subject also changes "ofer" in the body, so the body asks
  // only about "teh".
  m_Prompt.m_Answers = {{SA_CHANGE_ALL, "offer"}, {SA_CHANGE, "the"}};
  CheckDocument();
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Our best offer");
  EXPECT_EQ(m_Doc.GetBody(), "Dear [[Name]],\r\n<p>the offer ends soon</p>");
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"ofer", "teh"}));
  EXPECT_TRUE(m_Doc.IsModified());
  // The view's pages are saved before the check and loaded after it.
  EXPECT_EQ(m_View.m_Calls, (Texts{"SavePages", "LoadPages"}));
  EXPECT_EQ(m_Box.m_Texts, Texts{"Spell check complete."});
}

TEST_F(SpellCheckDocumentTest, ACheckThatChangesNothingLeavesTheDocumentUnmodified)
{
  // The ignore-all answer in the subject covers the body's "ofer" too; nothing is changed, so the
  // document is not marked modified, but the completion message still shows.
  m_Prompt.m_Answers = {{SA_IGNORE_ALL, ""}, {SA_IGNORE, ""}};
  CheckDocument();
  EXPECT_EQ(m_Prompt.m_Asked, (Texts{"ofer", "teh"}));
  EXPECT_FALSE(m_Doc.IsModified());
  EXPECT_EQ(m_Box.m_Texts, Texts{"Spell check complete."});
}

TEST_F(SpellCheckDocumentTest, CancelEndsTheCheckAndKeepsTheChangesMadeBefore)
{
  // The change in the subject is kept, the cancel on the body's first word stops the check, and no
  // completion message is shown.
  m_Prompt.m_Answers = {{SA_CHANGE, "offer"}, {SA_CANCEL, ""}};
  CheckDocument();
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Our best offer");
  EXPECT_EQ(m_Doc.GetBody(), "Dear [[Name]],\r\n<p>teh ofer ends soon</p>");
  EXPECT_TRUE(m_Doc.IsModified());
  EXPECT_TRUE(m_Box.m_Texts.empty());

  // Cancelled in the subject: the body is not looked at.
  m_Prompt = CScriptedPrompt();
  m_Doc.SetSubject("ofer");
  CheckDocument();
  EXPECT_EQ(m_Prompt.m_Asked, Texts{"ofer"});
}

}  // namespace
