/*
 * Checks how a project document matches a record's field text against a comparison code, how an
 * e-mail address is judged plausible, and how a query of one or two conditions selects records.
 * MatchRecordValueTest runs a table of cases against one record whose status byte holds the
 * selected flag plus the case's send result. SelectByQueryTest loads a four-row comma file, runs
 * queries against it and reads the selection back as one character per record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectFakes.h"
#include "project/CRavenqulDoc.h"
#include "project/EmailAddress.h"
#include "project/FilterComparison.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"
#include "support/TestHome.h"

namespace {

// One row of the match table: the record's field text, the comparison code, the text compared
// against, and whether a match is expected.
struct MatchCase
{
  const char* m_Name;
  std::string m_FieldValue;
  int m_Comparison;
  std::string m_Value;
  int m_Result;  // the record's last send result
  bool m_bMatch;
};

// Lets gtest name each parameterised case by m_Name instead of printing its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.m_Name; }

class MatchRecordValueTest : public ::testing::TestWithParam<MatchCase>
{
protected:
  CTestHome m_Home;
};

TEST_P(MatchRecordValueTest, Matches)
{
  const MatchCase& c = GetParam();
  CRecordingMessageBox box;
  CRavenqulDoc doc(box);
  // Record 4 gets RS_SELECTED ORed with the case's result, so the send-result comparisons see that
  // result beside the selection bit. The same index 4 is passed to MatchRecordValue below.
  doc.GetRecordTable().SetStatus(4, static_cast<std::uint8_t>(RS_SELECTED | c.m_Result));
  EXPECT_EQ(doc.MatchRecordValue(&c.m_FieldValue, c.m_Comparison, c.m_Value, 4), c.m_bMatch);
}

// Ordered comparisons work on numbers when both sides start with digits, and only the leading
// digits count, so "12ab" is 12 and "9x" is 9. Otherwise bytes compare, so "a9" beats "a10" on '9'
// over '1'. A minus sign or leading blank keeps a text from being a number, a huge digit run must
// not overflow, and bytes compare unsigned, so 0xC3 beats 'z'. Comparison codes outside the known
// range never match. A result of 3 counts as failed but not as succeeded.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchRecordValueTest,
    ::testing::Values(
        MatchCase{"equals is exact", "Smith", FC_EQUALS, "Smith", 0, true},
        MatchCase{"equals minds case", "Smith", FC_EQUALS, "smith", 0, false},
        MatchCase{"not equal by length", "Smith", FC_NOT_EQUAL, "Smit", 0, true},
        MatchCase{"not equal on the same text", "a", FC_NOT_EQUAL, "a", 0, false},
        MatchCase{"contains", "anna@example.com", FC_CONTAINS, "example", 0, true},
        MatchCase{"contains minds case", "anna@example.com", FC_CONTAINS, "EXAMPLE", 0, false},
        MatchCase{"contains the empty text", "", FC_CONTAINS, "", 0, true},
        MatchCase{"numbers compare as numbers", "10", FC_GREATER, "9", 0, true},
        MatchCase{"texts compare byte by byte", "a9", FC_GREATER, "a10", 0, true},
        MatchCase{"leading digits count", "10", FC_GREATER, "9x", 0, true},
        MatchCase{"12ab is 12", "12ab", FC_LESS_EQUAL, "12", 0, true},
        MatchCase{"empty is less than a number's text", "", FC_LESS, "5", 0, true},
        MatchCase{"a minus sign is no number", "-5", FC_LESS, "3", 0, true},
        MatchCase{"a leading blank is no number", " 9", FC_LESS, "10", 0, true},
        MatchCase{"greater or equal on equal numbers", "007", FC_GREATER_EQUAL, "7", 0, true},
        MatchCase{"bytes are unsigned", "\xC3\xA9", FC_GREATER, "z", 0, true},
        MatchCase{"a huge number does not overflow", "99999999999999999999999", FC_GREATER, "5", 0, true},
        MatchCase{"valid address", "anna@example.com", FC_VALID_ADDRESS, "", 0, true},
        MatchCase{"invalid address", "anna example.com", FC_VALID_ADDRESS, "", 0, false},
        MatchCase{"failed", "", FC_SEND_FAILED, "", SR_FAILED, true},
        MatchCase{"result 3 counts as failed", "", FC_SEND_FAILED, "", 3, true},
        MatchCase{"sent is not failed", "", FC_SEND_FAILED, "", SR_SENT, false},
        MatchCase{"not sent is not failed", "", FC_SEND_FAILED, "", SR_NONE, false},
        MatchCase{"succeeded", "", FC_SEND_SUCCEEDED, "", SR_SENT, true},
        MatchCase{"result 3 is not a success", "", FC_SEND_SUCCEEDED, "", 3, false},
        MatchCase{"unknown comparison", "a", 10, "a", 0, false},
        MatchCase{"negative comparison", "a", -1, "a", 0, false}));

struct AddressCase
{
  const char* m_Text;
  bool m_bValid;
};

TEST(IsValidEmailAddress, IsAPlausibilityTest)
{
  // The cases show a plausibility check, not a parser. A blank, a second '@' or a first character
  // of '.' or '_' fails, and a digit first passes. A text with no dot at all fails, while a dot
  // before the '@' is enough ("first.last@example").
  const AddressCase cases[] = {
      {"a@b.c", true},       {"first.last@example", true}, {"ann@example.com", true},
      {"a@bc.", true},       {".ann@example.com", false},  {"_ann@example.com", false},
      {"an n@example.com", false}, {"ann@ex@ample.com", false}, {"ann@example", false},
      {"a@b", false},        {"", false},                  {"9@x.y", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidEmailAddress(c.m_Text), c.m_bValid) << c.m_Text;
}

class SelectByQueryTest : public HomeTest
{
protected:
  void SetUp() override
  {
    // Bob's address has no '@'. Dan's row has only a name, so his Email and Age fields are
    // missing.
    WriteTestFile(m_Home.Path("people.csv"),
                  "Name,Email,Age\n"
                  "Ann,ann@example.com,34\n"
                  "Bob,bob-at-example,17\n"
                  "Cid,cid@example.org,52\n"
                  "Dan\n");
    m_Doc.SetListSource(LSK_COMMA_TEXT, m_Home.Path("people.csv"), "");
    ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
    m_Doc.SetFrame(&m_Frame);
    m_Doc.AddView(m_View);
    // Each test starts with nothing selected and the document unmodified, so any selection or
    // modified flag comes from the test's own calls.
    m_Doc.OnUnselectAllRecipients();
    m_Doc.SetModifiedFlag(false);
  }

  // The selection as one character per record.
  std::string Selection() const
  {
    std::string s;
    for (int i = 0; i < m_Doc.GetRecordCount(); ++i)
      s += m_Doc.IsRecordSelected(i) ? 'x' : '.';
    return s;
  }

  CRecordingMessageBox m_Box;
  CRecordingFrame m_Frame;
  CRecordingView m_View;
  // Declared after m_Box, so the box it takes by reference already exists when the document is
  // built.
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(SelectByQueryTest, OneOrTwoConditions)
{
  // Fields are column indexes: 0 Name, 1 Email, 2 Age. A second field or comparison of -1 makes
  // FJ_AND and FJ_OR act like the first condition alone, and a join code of 2 selects nothing even
  // when every record meets both conditions. Field 300 yields no value at all, so even
  // contains-empty fails there. A missing field inside the table reads as empty, so Age equals ""
  // selects only Dan.
  const struct
  {
    const char* m_Name;
    int m_Field1;
    int m_Comparison1;
    std::string m_Value1;
    int m_Join;
    int m_Field2;
    int m_Comparison2;
    std::string m_Value2;
    std::string m_Selection;
  } cases[] = {
      {"single", 2, FC_GREATER, "30", FJ_SINGLE, 0, 0, "", "x.x."},
      {"and", 2, FC_GREATER, "30", FJ_AND, 1, FC_CONTAINS, ".org", "..x."},
      {"or", 1, FC_VALID_ADDRESS, "", FJ_OR, 0, FC_EQUALS, "Bob", "xxx."},
      {"and without a second field is the first alone", 2, FC_GREATER, "30", FJ_AND, -1, FC_EQUALS, "", "x.x."},
      {"or without a second comparison is the first alone", 0, FC_EQUALS, "Dan", FJ_OR, 0, -1, "Ann", "...x"},
      {"any other join selects nothing", 0, FC_CONTAINS, "", 2, 0, FC_CONTAINS, "", "...."},
      {"a missing value is empty", 2, FC_EQUALS, "", FJ_SINGLE, 0, 0, "", "...x"},
      {"a field outside the table has no value", 300, FC_CONTAINS, "", FJ_SINGLE, 0, 0, "", "...."},
  };
  // Every query passes true last, so each case replaces the previous case's selection instead of
  // adding to it; the expected strings rely on that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_Doc.SelectByQuery(c.m_Field1, c.m_Comparison1, c.m_Value1, c.m_Join, c.m_Field2, c.m_Comparison2, c.m_Value2,
                        true);
    EXPECT_EQ(Selection(), c.m_Selection);
    // The selected count must follow the flags, equal to the number of 'x' in the expected string.
    EXPECT_EQ(m_Doc.GetSelectedCount(), static_cast<int>(std::count(c.m_Selection.begin(), c.m_Selection.end(), 'x')));
  }
  // Changing the selection through a query marks the document modified.
  EXPECT_TRUE(m_Doc.IsModified());
}

TEST_F(SelectByQueryTest, AFilterOnlyAddsSelectionsUnlessToldOtherwise)
{
  // With false, the query only adds its matches, so Bob stays selected and Dan joins; the call
  // with true then drops Bob.
  m_Doc.ToggleRecordSelection(1);
  m_Doc.SelectByQuery(0, FC_EQUALS, "Dan", FJ_SINGLE, -1, -1, "", false);
  EXPECT_EQ(Selection(), ".x.x");
  m_Doc.SelectByQuery(0, FC_EQUALS, "Dan", FJ_SINGLE, -1, -1, "", true);
  EXPECT_EQ(Selection(), "...x");

  m_Doc.SetModifiedFlag(false);
  m_View.m_Calls.clear();
  // Comparison -1 matches no record, yet with true the selection stays as it was, the document
  // stays unmodified and no view is told.
  m_Doc.SelectByQuery(0, -1, "", FJ_SINGLE, -1, -1, "", true);
  EXPECT_EQ(Selection(), "...x");
  EXPECT_FALSE(m_Doc.IsModified());
  EXPECT_TRUE(m_View.m_Calls.empty());
}

TEST_F(SelectByQueryTest, SelectFailed)
{
  // With every record marked sent, OnSelectFailed finds none. It replaces the full selection, and
  // the frame reports 0 selected.
  for (int i = 0; i < 4; ++i)
    m_Doc.SetRecordResult(i, "", SR_SENT, "Success");
  m_Doc.OnSelectAllRecipients();
  m_Doc.OnSelectFailed();
  EXPECT_EQ(Selection(), "....");
  EXPECT_EQ(m_Frame.m_SelectedTexts.back(), "0 Selected");

  m_Doc.SetRecordResult(1, "", SR_FAILED, "No");
  // A raw status of 3, written straight into the table, counts as failed just as SR_FAILED set
  // through SetRecordResult does.
  m_Doc.GetRecordTable().SetStatus(3, 3);
  m_Doc.OnSelectFailed();
  EXPECT_EQ(Selection(), ".x.x");
}

}  // namespace
