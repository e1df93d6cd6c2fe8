/*
 * Tests how FindNextWord splits text into the words a reader sees. It passes over merge fields in
 * double brackets, tags with their attributes, comments, declarations, character references, and
 * the content of style and script elements. Each table case gives a text and every word expected,
 * in order. A separate test covers the uppercase and digit predicates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/spelling/SpellWords.h"

namespace {

using Words = std::vector<std::string>;

// Restarts the search at the end of each span found until FindNextWord reports no more words. For
// example, in "a b" the first span is offset 0, length 1; the search from 1 then finds offset 2.
Words AllWords(const std::string& text)
{
  Words words;
  CWordSpan span;
  for (std::size_t from = 0; FindNextWord(text, from, span); from = span.End())
    words.push_back(text.substr(span.m_Offset, span.m_Length));
  return words;
}

struct WordsCase
{
  const char* m_Name;
  std::string m_Text;
  Words m_Words;
};

// Lets each parameterized case appear under its m_Name in test output.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.m_Name; }

class SpellWordsTest : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(SpellWordsTest, FindsTheWordsPeopleRead)
{
  EXPECT_EQ(AllWords(GetParam().m_Text), GetParam().m_Words);
}

// The texts are UTF-8 bytes. Curly quotes and dashes split words, while an apostrophe inside a
// word keeps it whole; unclosed brackets or tags read as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellWordsTest,
    ::testing::Values(
        WordsCase{"plain text and punctuation", "Dear Ann, thank you.\r\n-- Bob", {"Dear", "Ann", "thank", "you", "Bob"}},
        WordsCase{"merge fields are passed over", "Dear [[First Nmae]],[[Email]]x", {"Dear", "x"}},
        WordsCase{"an unclosed merge field is text", "a [[Nmae", {"a", "Nmae"}},
        WordsCase{"tags and their attributes", "<p class=\"intro\" title='a > b'>Hello</p><br/>",
                  {"Hello"}},
        WordsCase{"comments, declarations and character references",
                  "<!DOCTYPE html><!-- draft nte -->Fish &amp; chips&nbsp;&#8212;&#x2014; A&B",
                  {"Fish", "chips", "A", "B"}},
        WordsCase{"style sheets and scripts are not read",
                  "<STYLE type=\"text/css\">p { colr: red }</STYLE>one<script>var xyzzy;</Script >two",
                  {"one", "two"}},
        WordsCase{"a lone < is text", "a < b and c<d", {"a", "b", "and", "c", "d"}},
        WordsCase{"an unclosed tag is text", "x <b unclosed", {"x", "b", "unclosed"}},
        WordsCase{"apostrophes inside words", "don't 'quoted' it\xE2\x80\x99s", {"don't", "quoted", "it\xE2\x80\x99s"}},
        WordsCase{"letters beyond ASCII, typographic punctuation apart",
                  "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D \xD0\xBC\xD0\xB8\xD1\x80\xE2\x80\x94ok",
                  {"Gr\xC3\xBC\xC3\x9F" "e", "caf\xC3\xA9", "\xD0\xBC\xD0\xB8\xD1\x80", "ok"}},
        WordsCase{"words with digits stay whole", "abc123 2nd 42", {"abc123", "2nd", "42"}},
        WordsCase{"nothing to read", "<b></b> [[A]] &nbsp; ...", {}}));

TEST(SpellWordsCaseTest, TellsWordsInUppercaseAndWordsWithDigits)
{
  EXPECT_TRUE(IsInUppercase("NASA"));
  // "B2B" counts as uppercase because every letter in it is a capital, while "42" does not because
  // it has no letter at all.
  EXPECT_TRUE(IsInUppercase("B2B"));
  EXPECT_FALSE(IsInUppercase("Nasa"));
  EXPECT_FALSE(IsInUppercase("42"));
  EXPECT_TRUE(HasDigit("abc1"));
  EXPECT_FALSE(HasDigit("abc"));
}

}  // namespace
