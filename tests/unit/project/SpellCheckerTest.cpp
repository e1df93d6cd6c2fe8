/*
 * Exercises the spell checker against a small installed dictionary, using settings read from a
 * per-test home. It covers checking words, suggesting corrections, adding words to a personal word
 * list on disk, and how adding fails when that list cannot be written or read. Each test opens the
 * dictionaries before checking anything. A second checker built from the same settings shows what
 * the first one left on disk. The unreadable-list test runs once for each case in
 * WITHOUT_LIMIT_UNREADABLE.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "project/spelling/CSpellChecker.h"
#include "support/SpellDictionaries.h"
#include "support/UnreadableFile.h"

namespace {

// The checker against a small dictionary of the test's own.
class SpellCheckerTest : public ::testing::Test
{
protected:
  // The dictionary named "tiny" is installed in the home's dictionary folder before any checker is
  // built.
  SpellCheckerTest() { UseDictionary(m_Home.m_Dictionaries, "tiny"); }

  // The settings are built anew on each call, so a registry value put earlier in a test, as in the
  // write-failure test, is seen.
  CSpellCheckSettings Settings() const { return CSpellCheckSettings(m_Home.m_ProgramDir); }
  // This is the word list's default place, under the program folder; the assertions compare
  // against it.
  std::string WordListPath() const { return m_Home.m_ProgramDir + "/Dictionaries/custom.dic"; }

  CSpellTestHome m_Home;
};

TEST_F(SpellCheckerTest, KnowsItsWordsSuggestsAndKeepsAddedOnes)
{
  {
    // The inner block ends this checker's life before the word list on disk is inspected.
    CSpellChecker checker(Settings());
    std::string errorText;
    ASSERT_TRUE(checker.OpenDictionaries(errorText));
    EXPECT_TRUE(checker.IsCorrect("hello"));
    EXPECT_TRUE(checker.IsCorrect("Hello"));
    EXPECT_FALSE(checker.IsCorrect("helo"));
    const std::vector<std::string> suggestions = checker.Suggest("helo");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "hello");
    EXPECT_TRUE(checker.AddWord("Ravenquill", errorText));
    EXPECT_TRUE(checker.AddWord("Tallowbridge", errorText));
    EXPECT_TRUE(checker.IsCorrect("Ravenquill"));
  }
  // Added words are written one per line with LF endings, in the order they were added.
  EXPECT_EQ(ReadTestFile(WordListPath()), "Ravenquill\nTallowbridge\n");
  struct stat info = {};
  ASSERT_EQ(stat(WordListPath().c_str(), &info), 0);
  // The word list is left readable and writable by its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A later check reads the list back.
  CSpellChecker later(Settings());
  std::string errorText;
  ASSERT_TRUE(later.OpenDictionaries(errorText));
  EXPECT_TRUE(later.IsCorrect("Tallowbridge"));
  // A near miss of an added word stays unknown, so the list is matched word by word.
  EXPECT_FALSE(later.IsCorrect("Tallowbrige"));
}

TEST_F(SpellCheckerTest, AWordListThatCannotBeWrittenIsAFailureWithItsReason)
{
  // The word list points below a path that is then written as a regular file, so opening succeeds
  // but writing the list cannot.
  PutRegistryString("SpellCheck", "CustomDicFileName", m_Home.Path("a file/custom.dic"));
  WriteTestFile(m_Home.Path("a file"), "not a folder");
  CSpellChecker checker(Settings());
  std::string errorText;
  ASSERT_TRUE(checker.OpenDictionaries(errorText));
  EXPECT_FALSE(checker.AddWord("Ravenquill", errorText));
  // A find result of 0 requires the message to begin with the reason and the full path.
  EXPECT_EQ(errorText.find("cannot write " + m_Home.Path("a file/custom.dic")), 0u) << errorText;
}

class SpellCheckerUnreadableTest : public SpellCheckerTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

// Taken for an empty list, the word list was written anew with the one word added.
TEST_P(SpellCheckerUnreadableTest, AWordListThatCannotBeReadIsNeverWrittenOver)
{
  const std::string words = "Ravenquill\nTallowbridge\nMarsh\n";
  WriteTestFile(WordListPath(), words);
  CSpellChecker checker(Settings());
  std::string errorText;
  ASSERT_TRUE(checker.OpenDictionaries(errorText));
  // MakeUnreadable returns false when the file stays readable; the test is then skipped rather
  // than failed.
  if (!MakeUnreadable(WordListPath(), GetParam().m_Kind, words))
    GTEST_SKIP() << "a file without read permission is readable to root";
  // The file's description is taken before the failed add and compared after it, showing that the
  // file was not touched.
  const std::string before = DescribeFile(WordListPath());

  EXPECT_FALSE(checker.AddWord("Quillon", errorText));
  // rfind with start position 0 checks only whether the text is a prefix; whatever follows the
  // colon is left open.
  EXPECT_EQ(errorText.rfind("cannot read " + WordListPath() + ": ", 0), 0u) << errorText;
  EXPECT_EQ(DescribeFile(WordListPath()), before);

  CSpellChecker later(Settings());
  // A fresh checker cannot open an unreadable list, and its error wraps the same read failure.
  EXPECT_FALSE(later.OpenDictionaries(errorText));
  EXPECT_EQ(errorText.rfind("Unable to open the word list: cannot read " + WordListPath() + ": ", 0), 0u)
      << errorText;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpellCheckerUnreadableTest, ::testing::ValuesIn(WITHOUT_LIMIT_UNREADABLE),
                         UnreadableCaseName);

}  // namespace
