#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeliveryFixtures.h"
#include "delivery/CMailMerge.h"
#include "project/IProjectView.h"

namespace {

// Field 4 and 5 share a name; field 6 is named with blanks around it; the value of
// "Code" is itself a merge field. Record 1 lacks its last values.
const char* const LIST = "First,Last,Email,City,City, Pad ,Code\r\n"
                         "Anna,Lee,anna@example.com,Berlin,Paris,padded,[[First]]\r\n"
                         "Bob,Stone,bob@example.com\r\n";

class CMailMergeTest : public DocumentTest
{
protected:
  void SetUp() override
  {
    LoadList(LIST);
    SaveMessageSettings(0, "76");
  }

  std::string MergeText(const std::string& source, int record)
  {
    std::string dest = "left over";
    m_Merge.MergeText(source, dest, record);
    return dest;
  }

  std::string MergeBody(const std::string& body, int record)
  {
    m_Doc.SetBody(body);
    std::string dest = "left over";
    const std::size_t length = m_Merge.MergeBody(dest, record);
    EXPECT_EQ(length, dest.size());
    return dest;
  }

  CMailMerge m_Merge{m_Doc};
};

struct CMergeCase
{
  const char* m_Source;
  int m_Record;
  const char* m_Merged;
};

TEST_F(CMailMergeTest, FieldsMergeInHeaderTextsAndBodyAlike)
{
  const CMergeCase CASES[] = {
      {"Dear [[First]] [[Last]],", 0, "Dear Anna Lee,"},
      {"Dear [[First]] [[Last]],", 1, "Dear Bob Stone,"},
      {"no fields at all", 0, "no fields at all"},
      {"", 0, ""},
      // Names are compared byte for byte, untrimmed; unknown names vanish with
      // their brackets and the text around them stays.
      {"[[first]]", 0, ""},
      {"a [[Nobody]] b", 0, "a  b"},
      {"[[Pad]]|[[ Pad ]]", 0, "|padded"},
      {"[[Fi]rst]] [[Fir\nst]]", 0, " "},
      // Back to back.
      {"[[First]][[Last]]", 0, "AnnaLee"},
      {"<[[Email]]>;[[City]]", 0, "<anna@example.com>;Berlin"},
      // A "[" ends no name: it opens the next field.
      {"[[[First]]", 0, "[Anna"},
      {"[[x [[First]]]]", 0, "[[x Anna]]"},
      {"[[First]]]]", 0, "Anna]]"},
      // No complete field: the text stays.
      {"Hello [[First", 0, "Hello [[First"},
      {"end [[", 0, "end [["},
      {"[[First]", 0, "[[First]"},
      {"[", 0, "["},
      {"[[]]", 0, ""},
      // The lowest field index wins; a value is never merged again.
      {"[[City]]", 0, "Berlin"},
      {"[[Code]]", 0, "[[First]]"},
      // A record without the value, and a record that does not exist, merge as empty.
      {"<[[Code]]>", 1, "<>"},
      {"<[[First]]>", 7, "<>"},
      {"<[[First]]>", -1, "<>"},
      // Bytes beyond ASCII are text like any other.
      {"Grüße, [[First]] – [[Last]]", 0, "Grüße, Anna – Lee"},
  };
  for (const auto& c : CASES) {
    EXPECT_EQ(MergeText(c.m_Source, c.m_Record), c.m_Merged) << c.m_Source;
    EXPECT_EQ(MergeBody(c.m_Source, c.m_Record), c.m_Merged) << c.m_Source;
  }
}

TEST_F(CMailMergeTest, ExpandMergeFieldConsumesAWholeFieldOrNothing)
{
  const struct
  {
    const char* m_Source;
    bool m_Consumed;
    std::size_t m_Position;
    const char* m_Dest;
  } CASES[] = {
      {"[[First]]!", true, 9, ">Anna"},
      {"[[Nobody]]!", true, 10, ">"},
      {"[[First", false, 0, ">"},
      {"[[[First]]", false, 0, ">"},
      {"[[]]", true, 4, ">"},
  };
  for (const auto& c : CASES) {
    std::string dest = ">";
    std::size_t position = 0;
    EXPECT_EQ(m_Merge.ExpandMergeField(dest, c.m_Source, position, 0), c.m_Consumed) << c.m_Source;
    EXPECT_EQ(position, c.m_Position) << c.m_Source;
    EXPECT_EQ(dest, c.m_Dest) << c.m_Source;
  }
}

TEST_F(CMailMergeTest, EmptyNameMatchesAFieldWithAnEmptyName)
{
  LoadList("First,,Last\r\nAnna,nameless,Lee\r\n");
  EXPECT_EQ(MergeText("[[]]", 0), "nameless");
}

TEST_F(CMailMergeTest, ListWithoutFieldsRemovesEveryField)
{
  m_Doc.m_FieldCount = 0;
  EXPECT_EQ(MergeText("a[[First]]b", 0), "ab");
}

struct CWrapCase
{
  int m_WrapText;
  const char* m_Column;
  const char* m_Body;
  const char* m_Wrapped;
};

TEST_F(CMailMergeTest, BodyIsWrappedAfterTheBlankPastTheColumn)
{
  const CWrapCase CASES[] = {
      {1, "5", "abc abc abc", "abc abc \r\nabc"},
      {0, "5", "abc abc abc", "abc abc abc"},
      // A line feed starts the count again; a line without blanks is never broken.
      {1, "5", "abcdef\nab", "abcdef\nab"},
      {1, "5", "abcdefghij", "abcdefghij"},
      // A CR counts as a column, CR LF pairs of the text included.
      {1, "4", "ab\rc d", "ab\rc \r\nd"},
      {1, "4", "abc d", "abc d"},
      {1, "4", "xy\r\nabcd e", "xy\r\nabcd \r\ne"},
      // A column of 0, a negative one or one that is no number breaks after every blank.
      {1, "0", "a b c", "a \r\nb \r\nc"},
      {1, "-3", "a b", "a \r\nb"},
      {1, "wide", "a b", "a \r\nb"},
      {1, "5x", "abc abc abc", "abc abc \r\nabc"},
      // Merged values are wrapped with the text.
      {1, "3", "[[First]] [[Last]] x", "Anna \r\nLee \r\nx"},
      // A column is a character, however many bytes it takes.
      {1, "4", "äää b", "äää b"},
      {1, "3", "äää b", "äää \r\nb"},
  };
  for (const auto& c : CASES) {
    SaveMessageSettings(c.m_WrapText, c.m_Column);
    EXPECT_EQ(MergeBody(c.m_Body, 0), c.m_Wrapped) << c.m_Body << " at " << c.m_Column;
  }
}

TEST_F(CMailMergeTest, MergedTextGrowsBeyondTheBodyLimit)
{
  SaveMessageSettings(1, "76");
  std::string body;
  for (int i = 0; i < 39000; ++i)
    body += "[[Email]] ";
  ASSERT_LE(body.size(), MAX_BODY_BYTES);
  const std::string merged = MergeBody(body, 0);
  // 39000 addresses and blanks, and a CR LF after every fifth blank.
  EXPECT_EQ(merged.size(), 39000 * std::string("anna@example.com ").size() + 7800 * 2);
  EXPECT_EQ(merged.substr(merged.size() - 19), "anna@example.com \r\n");
}

// A message page that holds texts the document does not know yet.
class CEditedPageView : public CNullProjectView
{
public:
  explicit CEditedPageView(CRavenqulDoc& document) : m_Document(document) {}
  void SavePages(bool bSaveStatus) override
  {
    m_Saves.push_back(bSaveStatus);
    m_Document.SetSubject("Typed for [[First]]");
    m_Document.SetBody("Body typed for [[Last]]");
  }

  CRavenqulDoc& m_Document;
  std::vector<bool> m_Saves;
};

TEST_F(CMailMergeTest, MessagePageIsSavedIntoTheDocumentBeforeMerging)
{
  CEditedPageView view(m_Doc);
  m_Doc.AddView(view);
  m_Doc.SetSubject("Stale [[First]]");
  std::string dest;
  m_Merge.MergeText(m_Doc.m_Subject, dest, 0);
  EXPECT_EQ(dest, "Typed for Anna");
  m_Merge.MergeBody(dest, 0);
  EXPECT_EQ(dest, "Body typed for Lee");
  EXPECT_EQ(view.m_Saves, (std::vector<bool>{false, false}));
  m_Doc.RemoveView(view);
}

}  // namespace
