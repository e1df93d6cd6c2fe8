#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeliveryFixtures.h"
#include "delivery/CMailMerge.h"
#include "lists/IMailingList.h"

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
    m_Merge.ReadRecord(record);
    std::string dest = "left over";
    m_Merge.MergeText(source, dest);
    return dest;
  }

  std::string MergeBody(const std::string& body, int record)
  {
    m_Merge.SetWrapping(CMessageSettings());
    m_Merge.ReadRecord(record);
    std::string dest = "left over";
    const std::size_t length = m_Merge.MergeBody(body, dest);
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
    ASSERT_TRUE(m_Merge.ReadRecord(0));
    EXPECT_EQ(m_Merge.ExpandMergeField(dest, c.m_Source, position), c.m_Consumed) << c.m_Source;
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
  m_Doc.SetFieldNames({});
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
      {1, "5", "ab cd\nabcdef gh ij", "ab cd\nabcdef \r\ngh ij"},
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

// A database list that counts its readings and can lose its records.
class CCountingList : public IMailingList
{
public:
  bool Open(const CListSource&, IMessageBox&, CListOpenFailure&) override { return true; }
  const std::vector<std::string>& GetFieldNames() const override { return m_FieldNames; }
  int GetRecordCount() const override { return 2; }
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override
  {
    ++m_Reads;
    if (m_bGone)
      return false;
    values.clear();
    for (int i = 0; i < 5; ++i)
      values.push_back("r" + std::to_string(record) + "v" + std::to_string(i));
    count = 5;
    return true;
  }
  void Close() override {}
  int m_Reads = 0;
  bool m_bGone = false;

private:
  std::vector<std::string> m_FieldNames{"F0", "F1", "F2", "F3", "F4"};
};

TEST_F(CMailMergeTest, ARecordIsReadOnceForEveryTextOfItsMessage)
{
  auto list = std::make_unique<CCountingList>();
  CCountingList& counting = *list;
  m_Doc.SetMailingList(std::move(list));
  m_Doc.SetListSource(LSK_ACCESS, m_Home.Path("list.mdb"), "");
  ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
  counting.m_Reads = 0;

  ASSERT_TRUE(m_Merge.ReadRecord(1));
  std::string to;
  std::string body;
  m_Merge.MergeText("[[F0]] <[[F1]]>", to);
  m_Merge.MergeBody("[[F2]] [[F3]] [[F4]] [[F0]]", body);
  EXPECT_EQ(to, "r1v0 <r1v1>");
  EXPECT_EQ(body, "r1v2 r1v3 r1v4 r1v0");
  EXPECT_EQ(counting.m_Reads, 1);

  // A record that cannot be read says so, and leaves nothing of the last one.
  counting.m_bGone = true;
  EXPECT_FALSE(m_Merge.ReadRecord(0));
  m_Merge.MergeText("<[[F0]]>", to);
  EXPECT_EQ(to, "<>");
}

}  // namespace
