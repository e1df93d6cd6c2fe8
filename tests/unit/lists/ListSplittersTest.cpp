/*
 * Checks the line splitters used for text lists. The comma splitter handles quoting, the tab
 * splitter drops quotes only around a value, and the Eudora splitter takes the nickname and
 * address of an alias line. Each parameterised case runs through one function pointer type, and
 * further tests check the cap on how many values are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/ListSplitters.h"

namespace {

using Values = std::vector<std::string>;
using Splitter = std::size_t (*)(std::string_view, std::vector<std::string>&, std::size_t);

// Binds the comma to SplitQuoted so that it fits the Splitter signature shared with SplitTab and
// SplitEudora.
std::size_t Comma(std::string_view line, Values& values, std::size_t max)
{
  return SplitQuoted(line, ',', values, max);
}

struct SplitCase
{
  const char* m_Name;
  Splitter m_Split;
  std::string m_Line;
  Values m_Values;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.m_Name; }

class SplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTest, GivesTheValues)
{
  // The stale value shows that a splitter replaces what the vector held rather than appending to
  // it.
  Values values{"stale"};
  // 300 is the most values kept, far above what any case here needs.
  const std::size_t count = GetParam().m_Split(GetParam().m_Line, values, 300);
  EXPECT_EQ(values, GetParam().m_Values);
  // When nothing is cut off, the count returned equals the number of values kept.
  EXPECT_EQ(count, GetParam().m_Values.size());
}

// An empty line or a trailing comma gives an empty value, except after a closing quote, where the
// comma adds nothing. An unclosed quote runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Comma, SplitTest, ::testing::Values(
        SplitCase{"plain", Comma, "a,b,c", {"a", "b", "c"}},
        SplitCase{"empty line is one empty value", Comma, "", {""}},
        SplitCase{"empty value between two", Comma, "a,,b", {"a", "", "b"}},
        SplitCase{"final comma gives an empty value", Comma, "a,b,", {"a", "b", ""}},
        SplitCase{"quoted name with a comma and a blank", Comma, "First,\"Company, Inc.\",City",
                  {"First", "Company, Inc.", "City"}},
        SplitCase{"two quoted values, no third after the closing quote", Comma, "\"a\",\"b\"", {"a", "b"}},
        SplitCase{"quote in the middle starts a quoted part", Comma, "x\"a,b\"c,v", {"xa,b", "", "v"}},
        SplitCase{"doubled quote is one quote", Comma, "\"O'Brien \"\"Quality\"\" Pubs\",Cork",
                  {"O'Brien \"Quality\" Pubs", "Cork"}},
        SplitCase{"a quoted empty value", Comma, "a,\"\",b", {"a", "", "b"}},
        SplitCase{"a value that is one quote", Comma, "\"\"\"\",b", {"\"", "b"}},
        SplitCase{"quoted value then a final comma adds nothing", Comma, "\"a\",", {"a"}},
        SplitCase{"tab is text in a comma list", Comma, "a\tb,c", {"a\tb", "c"}},
        SplitCase{"unclosed quote keeps its text", Comma, "a,\"b,c", {"a", "b,c"}},
        SplitCase{"unclosed quote after a closed one keeps its text", Comma, "\"a\",\"b", {"a", "b"}}));

// Quotes go only when they wrap a value or stand at its end, and a tab splits even inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Tab, SplitTest, ::testing::Values(
        SplitCase{"plain", SplitTab, "a\tb\tc", {"a", "b", "c"}},
        SplitCase{"two empty values at the end", SplitTab, "a\t\t", {"a", "", ""}},
        SplitCase{"empty line", SplitTab, "", {""}},
        SplitCase{"quotes around a value go", SplitTab, "\"Garcia & Hijos, S.A.\"\tx", {"Garcia & Hijos, S.A.", "x"}},
        SplitCase{"doubled quotes in a quoted value", SplitTab, "\"Said \"\"hola\"\" twice\"", {"Said \"hola\" twice"}},
        SplitCase{"a quote inside an unquoted value stays", SplitTab, "Size 5\" screws", {"Size 5\" screws"}},
        SplitCase{"doubled quotes in an unquoted value stay", SplitTab, "a\"\"b", {"a\"\"b"}},
        SplitCase{"a quote only at the end goes", SplitTab, "abc\"", {"abc"}},
        SplitCase{"a lone quote is empty", SplitTab, "\"\ta", {"", "a"}},
        SplitCase{"a quoted tab still splits", SplitTab, "a\t\"b\tc\"", {"a", "b", "c"}}));

// Only the first address before a comma is taken, and any blanks after the one that separates the
// nickname stay in the address.
INSTANTIATE_TEST_SUITE_P(
    Eudora, SplitTest, ::testing::Values(
        SplitCase{"nickname and address", SplitEudora, "alias anna anna@example.com", {"anna", "anna@example.com"}},
        SplitCase{"only the first of several addresses", SplitEudora, "alias team a@example.com, b@example.com",
                  {"team", "a@example.com"}},
        SplitCase{"quoted nickname with a blank", SplitEudora, "alias \"Jose Garcia\" jose@example.org",
                  {"Jose Garcia", "jose@example.org"}},
        SplitCase{"blanks after the nickname are kept in the address", SplitEudora, "alias wei  wei@example.org",
                  {"wei", " wei@example.org"}},
        SplitCase{"a name and an address", SplitEudora, "alias s Siobhan O'Brien <s@example.net>",
                  {"s", "Siobhan O'Brien <s@example.net>"}},
        SplitCase{"nothing after the nickname", SplitEudora, "alias lonely", {"lonely"}},
        SplitCase{"alias alone", SplitEudora, "alias", {}},
        SplitCase{"alias and a blank", SplitEudora, "alias ", {}}));

TEST(ListSplitters, KeepAtMostTheGivenNumberOfValuesButCountThemAll)
{
  const std::string line = "a,b,c,d,e";
  Values values;
  // 5 values are counted while only 3 are kept.
  EXPECT_EQ(SplitQuoted(line, ',', values, 3), 5u);
  EXPECT_EQ(values, (Values{"a", "b", "c"}));
  EXPECT_EQ(SplitTab("1\t2\t3", values, 2), 3u);
  EXPECT_EQ(values, (Values{"1", "2"}));
  // The nickname is the one value kept, and the address is still counted.
  EXPECT_EQ(SplitEudora("alias a b", values, 1), 2u);
  EXPECT_EQ(values, (Values{"a"}));
}

TEST(ListSplitters, AHeaderOfTabsKeepsAQuotedTab)
{
  Values values;
  // With a tab as separator, SplitQuoted keeps a quoted tab inside its value, where SplitTab would
  // split at it.
  EXPECT_EQ(SplitQuoted("Name\t\"Tab\tName\"\tEmail", '\t', values, 300), 3u);
  EXPECT_EQ(values, (Values{"Name", "Tab\tName", "Email"}));
}

}  // namespace
