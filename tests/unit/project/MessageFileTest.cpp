/*
 * Tests how message files are parsed, read into CRavenqulDoc and written from it, and how
 * CMessageTexts trims its fields. ParseMessageFile splits a file's text into To, From, Subject,
 * Attach and body. It accepts either the current form, which starts with an "RQ4" line, or an
 * older form that starts with To. ReadMessageFile returns a CProjectOutcome whose notices the
 * caller shows, so the tests compare texts without any box appearing. WriteMessageFile writes the
 * current form and refuses to overwrite a file whose body was cut on reading; the profile's
 * identification settings supply a From when the file gives none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProjectFakes.h"
#include "project/CMessageTexts.h"
#include "project/CRavenqulDoc.h"
#include "project/MessageFileFormat.h"
#include "project/ProjectLimits.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"

namespace {

// Keeps only the texts, so the tests can compare them with a vector of strings.
std::vector<std::string> NoticeTexts(const CProjectOutcome& outcome)
{
  std::vector<std::string> texts;
  for (const CProjectOutcome::Notice& notice : outcome.GetNotices())
    texts.push_back(notice.m_Text);
  return texts;
}

// The fields expected from one parse; m_bFromMissing tells whether the sender must come from
// elsewhere.
struct ParseCase
{
  const char* m_Name;
  std::string m_Text;
  std::string m_To;
  std::string m_From;
  std::string m_Subject;
  std::string m_Attach;
  std::string m_Body;
  bool m_bFromMissing;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.m_Name; }

class ParseMessageFileTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseMessageFileTest, TakesTheTextsAndTheBody)
{
  const ParseCase& c = GetParam();
  const CMessageFileContents m = ParseMessageFile(c.m_Text);
  EXPECT_EQ(m.m_To, c.m_To);
  EXPECT_EQ(m.m_From, c.m_From);
  EXPECT_EQ(m.m_Subject, c.m_Subject);
  EXPECT_EQ(m.m_Attach, c.m_Attach);
  EXPECT_EQ(m.m_Body, c.m_Body);
  EXPECT_EQ(m.m_bFromMissing, c.m_bFromMissing);
}

// In the current form, each header line loses a fixed-length label without its letters being
// checked, and only the attachment is trimmed. The older form leaves " " in the fields it lacks. A
// From counts as present only when it has at least one character and a line end follows it. When
// neither form is found, the whole text is the body.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseMessageFileTest,
    ::testing::Values(
        ParseCase{"current form", "RQ4\r\nTo: a@x.y\r\nFrom: Me <m@x.y>\r\nSubject: Hi\r\nAttach: f.pdf\r\nBody\r\n",
                  "a@x.y", "Me <m@x.y>", "Hi", "f.pdf", "Body\r\n", false},
        ParseCase{"labels are not looked at", "RQ4\nXx: a\nXxxx: b\nXxxxxxx: c\nXxxxxx: d\nB", "a", "b", "c", "d",
                  "B", false},
        ParseCase{"only the attachment line is trimmed",
                  "RQ4\r\nTo:  a \r\nFrom:  b \r\nSubject:  c \r\nAttach:  d \r\n", " a ", " b ", " c ", "d", "",
                  false},
        ParseCase{"empty attachment line and empty body", "RQ4\r\nTo: \r\nFrom: x\r\nSubject: \r\nAttach: \r\n", "",
                  "x", "", "", "", false},
        ParseCase{"lines shorter than their labels", "RQ4\r\nTo\r\nFro\r\nSub\r\nAtt\r\n", "", "", "", "", "", true},
        ParseCase{"older form with all three lines", "To: a\r\nFrom: b c\r\nSubject: s\r\nBody", "a", "b c", "s", " ",
                  "Body", false},
        ParseCase{"older form without a From line", "To: a\r\nSubject: s\r\nBody", "a", " ", "s", " ", "Body", true},
        ParseCase{"older form: the line after To is consumed", "To: a\r\nFirst body line\r\nSecond", "a", " ", " ",
                  " ", "Second", true},
        ParseCase{"neither form: all of it is the body", "Hello\r\nTo: x\r\n", " ", " ", " ", " ",
                  "Hello\r\nTo: x\r\n", true},
        ParseCase{"one character and CR LF is a From", "RQ4\r\nTo: a\r\nFrom: X\r\nSubject: s\r\n", "a", "X", "s", "",
                  "", false},
        ParseCase{"one character and LF alone is a From too", "RQ4\nTo: a\nFrom: X\nSubject: s\n", "a", "X", "s", "",
                  "", false},
        ParseCase{"an empty From", "RQ4\r\nTo: a\r\nFrom: \r\nSubject: s\r\n", "a", "", "s", "", "", true},
        ParseCase{"one character at the very end", "RQ4\r\nTo: a\r\nFrom: X", "a", "X", "", "", "", true}));

class MessageFileTest : public HomeTest
{
protected:
  void SetUp() override
  {
    // The identity used when a message file gives no From.
    PutRegistryString("IdentificationSettings", "Name", "Ann Smith");
    PutRegistryString("IdentificationSettings", "EmailAddress", "ann@example.com");
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("Spring.msg"));
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
};

TEST_F(MessageFileTest, IsWrittenInTheCurrentForm)
{
  m_Doc.SetTo("[[Email]]\r\nsecond line");
  m_Doc.SetFrom("\"Ann Smith\" <ann@example.com>\r\n");
  m_Doc.SetSubject("Spring \u20ac");
  m_Doc.SetAttach("");
  m_Doc.SetBody("Hello\r\n\r\nBye");
  ASSERT_TRUE(m_Doc.WriteMessageFile());
  // Before writing, the To keeps only its first line and the From loses its trailing CR LF.
  EXPECT_EQ(ReadTestFile(m_Doc.GetFiles().GetMessageFile()),
            "RQ4\r\nTo: [[Email]]\r\nFrom: \"Ann Smith\" <ann@example.com>\r\n"
            "Subject: Spring \u20ac\r\nAttach: \r\nHello\r\n\r\nBye");
  // The document keeps what the file holds.
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[Email]]");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Ann Smith\" <ann@example.com>");

  // A second document reads the file back, showing that the file is understood as it was written.
  CRavenqulDoc other(m_Box);
  other.GetFiles().SetMessageFile(m_Doc.GetFiles().GetMessageFile());
  ASSERT_TRUE(ShowOutcome(other.ReadMessageFile(), other.GetMessageBox()));
  EXPECT_EQ(other.GetMessageTexts().GetTo(), "[[Email]]");
  EXPECT_EQ(other.GetMessageTexts().GetSubject(), "Spring \u20ac");
  EXPECT_EQ(other.GetMessageTexts().GetAttach(), "");
  EXPECT_EQ(other.GetBody(), "Hello\r\n\r\nBye");
}

TEST_F(MessageFileTest, AMissingFromIsTheSendersIdentity)
{
  WriteTestFile(m_Doc.GetFiles().GetMessageFile(), "RQ4\r\nTo: a@x.y\r\nFrom: \r\nSubject: s\r\nAttach: \r\n");
  ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
  // The From is built from the profile as a quoted name and an address, ending in CR LF.
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"Ann Smith\" <ann@example.com>\r\n");
}

TEST_F(MessageFileTest, ReadsTheWindowsFiles)
{
  const std::string fixtures = RQ_TEST_FIXTURES "/projects/";
  m_Doc.GetFiles().SetMessageFile(fixtures + "Spring.msg");
  ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[Email]]");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "\"J\u00fcrgen Wei\u00df\" <juergen@example.de>");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Fr\u00fchlingsangebot f\u00fcr [[Vorname]]");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetAttach(), "C:\\Angebote\\preise.pdf");
  EXPECT_EQ(m_Doc.GetBody(),
            "Hallo [[Vorname]],\r\n\r\nunser Angebot: 20 \u20ac Rabatt.\r\n\r\nGr\u00fc\u00dfe\r\nJ\u00fcrgen");

  m_Doc.GetFiles().SetMessageFile(fixtures + "Older.msg");
  ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
  EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[EMAIL]]");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "Sales <sales@example.com>");
  EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "Spring sale");
  // The older file has no Attach line, so the attachment reads as " ".
  EXPECT_EQ(m_Doc.GetMessageTexts().GetAttach(), " ");
  EXPECT_EQ(m_Doc.GetBody(), "Dear customer,\r\nprices are down.\r\n");
}

TEST_F(MessageFileTest, TheBodyIsCutAtItsLimitWithANoticeAndAtANulByte)
{
  const std::string header = "RQ4\r\nTo: a\r\nFrom: b c\r\nSubject: s\r\nAttach: \r\n";
  const std::string notice =
      "The message body is longer than 399999 bytes. Only its first 399999 bytes were kept.";
  const struct
  {
    std::string m_Body;
    std::string m_Kept;
    std::vector<std::string> m_Notices;
  } cases[] = {
      {std::string(399999, 'x') + "yz", std::string(399999, 'x'), {notice}},
      {std::string(399999, 'x'), std::string(399999, 'x'), {}},
      {std::string(399999, 'x') + std::string("\0yz", 3), std::string(399999, 'x'),
       {"The message body holds a NUL character after 399999 bytes. Only the text before it was kept."}},
      {std::string("one\0two", 7) + std::string(400000, 'x'), "one",
       {"The message body holds a NUL character after 3 bytes. Only the text before it was kept."}},
  };
  // 399999 bytes and two more are cut with the limit notice, and exactly 399999 are kept whole. A
  // NUL right after 399999 bytes gives the NUL notice instead of the limit one. A NUL after 3
  // bytes keeps "one" and gives only the NUL notice, although 400000 bytes follow it.
  for (const auto& c : cases) {
    m_Box.m_Texts.clear();
    WriteTestFile(m_Doc.GetFiles().GetMessageFile(), header + c.m_Body);
    // The reader returns its notice, with its box, and shows nothing itself.
    const CProjectOutcome outcome = m_Doc.ReadMessageFile();
    ASSERT_TRUE(outcome.Succeeded());
    EXPECT_EQ(m_Doc.GetBody(), c.m_Kept);
    EXPECT_EQ(NoticeTexts(outcome), c.m_Notices);
    for (const CProjectOutcome::Notice& said : outcome.GetNotices())
      EXPECT_EQ(said.m_Type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(m_Box.m_Texts, std::vector<std::string>{});
  }
}

TEST_F(MessageFileTest, OnlyWhatTheLimitsNeedIsRead)
{
  // 256 MiB (a sparse file): never held in memory.
  const std::string header = "RQ4\r\nTo: a\r\nFrom: b c\r\nSubject: s\r\nAttach: \r\n";
  WriteTestFile(m_Doc.GetFiles().GetMessageFile(), header + "Body");
  // Extends the file to 256 MiB; the added bytes are zeros, so the body ends at the first of them
  // and "Body" is kept.
  ASSERT_EQ(truncate(m_Doc.GetFiles().GetMessageFile().c_str(), 256L << 20), 0);
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const long before = usage.ru_maxrss;
  ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss counts kilobytes on Linux, so the peak may grow by less than 64 MiB, far less than
  // the file's size.
  EXPECT_LT(usage.ru_maxrss - before, 64L << 10);
  EXPECT_EQ(m_Doc.GetBody(), "Body");

  // A UTF-8 body longer than the limit stays UTF-8, cut at a whole character,
  // wherever the reading stops.
  for (const char* padding : {"", "x"}) {
    std::string body;
    // Each character takes two bytes in UTF-8.
    while (body.size() < 3000000)
      body += "\u00e9";
    WriteTestFile(m_Doc.GetFiles().GetMessageFile(), header + padding + body);
    m_Box.m_Texts.clear();
    ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
    // Without padding, 399999 bytes would split a character, so 399998 are kept. With one "x"
    // first, the 399998 bytes of body make exactly 399999.
    EXPECT_EQ(m_Doc.GetBody(), padding + body.substr(0, 399998));
    // One notice for the cut.
    EXPECT_EQ(m_Box.m_Texts.size(), 1u);
  }
}

TEST_F(MessageFileTest, AFileThatCannotBeReadChangesNothing)
{
  m_Doc.SetTo("kept");
  ASSERT_EQ(mkfifo(m_Home.Path("pipe.msg").c_str(), 0600), 0);
  const struct
  {
    std::string m_Path;
    std::string m_Said;
  } cases[] = {
      {m_Home.Path("missing.msg"), ""},
      {m_Home.Root(), "The message file " + m_Home.Root() + " cannot be read (Is a directory)."},
      {m_Home.Path("pipe.msg"), "The message file " + m_Home.Path("pipe.msg") + " cannot be read (Not a regular file)."},
  };
  // A missing file fails without a notice; a directory and a FIFO fail with a notice giving the
  // reason.
  for (const auto& c : cases) {
    m_Box.m_Texts.clear();
    m_Doc.GetFiles().SetMessageFile(c.m_Path);
    const CProjectOutcome outcome = m_Doc.ReadMessageFile();
    EXPECT_FALSE(outcome.Succeeded());
    // The To set before the reads survives every failure.
    EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "kept");
    EXPECT_EQ(NoticeTexts(outcome), c.m_Said.empty() ? std::vector<std::string>() : std::vector<std::string>{c.m_Said});
    EXPECT_EQ(m_Box.m_Texts, std::vector<std::string>{});
  }
  m_Doc.GetFiles().SetMessageFile(m_Home.Path("no/such/folder/Spring.msg"));
  // The folder is not created, so neither write can open its file.
  EXPECT_FALSE(m_Doc.WriteMessageFile());
  EXPECT_FALSE(m_Doc.WriteFieldsFile());
}

// A Windows "Unicode" save: the header lines were not found, every record failed for
// want of a recipient, and the save wrote the misread text over the file.
TEST_F(MessageFileTest, AUtf16FileWithItsByteOrderMarkIsDecoded)
{
  const std::u16string text = u"RQ4\r\nTo: [[Email]]\r\nFrom: J\u00fcrgen <j@example.de>\r\nSubject: 20 \u20ac "
                              u"\U0001F600\r\nAttach: \r\nGr\u00fc\u00dfe\r\n";
  for (const bool bBigEndian : {false, true}) {
    SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
    // FF FE is the little-endian byte-order mark and FE FF the big-endian one.
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each UTF-16 unit, surrogates included, is split into its two bytes in the chosen order.
    for (const char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += bBigEndian ? std::string {high, low} : std::string {low, high};
    }
    WriteTestFile(m_Doc.GetFiles().GetMessageFile(), bytes);
    m_Box.m_Texts.clear();
    ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
    EXPECT_EQ(m_Doc.GetMessageTexts().GetTo(), "[[Email]]");
    EXPECT_EQ(m_Doc.GetMessageTexts().GetFrom(), "J\u00fcrgen <j@example.de>");
    EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "20 \u20ac \U0001F600");
    EXPECT_EQ(m_Doc.GetBody(), "Gr\u00fc\u00dfe\r\n");
    // No notice, because nothing was cut.
    EXPECT_TRUE(m_Box.m_Texts.empty());
    // Read whole, it may be saved: as the program's own UTF-8.
    ASSERT_TRUE(m_Doc.WriteMessageFile());
    EXPECT_EQ(ReadTestFile(m_Doc.GetFiles().GetMessageFile()),
              "RQ4\r\nTo: [[Email]]\r\nFrom: J\u00fcrgen <j@example.de>\r\nSubject: 20 \u20ac \U0001F600\r\n"
              "Attach: \r\nGr\u00fc\u00dfe\r\n");
  }
}

// The cut body was written back over the file by the save at the end of a send run.
TEST_F(MessageFileTest, ABodyThatWasCutIsNotSavedOverItsFileUntilItIsChanged)
{
  const std::string header = "RQ4\r\nTo: a\r\nFrom: b c\r\nSubject: s\r\nAttach: \r\n";
  const struct
  {
    const char* m_Name;
    std::string m_Body;
    std::string m_Reason;
  } cases[] = {
      {"a NUL", std::string("Dear Ann,\0the rest", 19), "it holds a NUL character"},
      {"over the limit", std::string(400100, 'x'), "it is longer than 399999 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("Spring.msg"));
    WriteTestFile(m_Doc.GetFiles().GetMessageFile(), header + c.m_Body);
    ASSERT_TRUE(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()));
    m_Doc.SetSubject("a new subject");
    m_Box.m_Texts.clear();
    // The refusal is kept for the caller in GetLastFileError rather than shown in a box.
    EXPECT_FALSE(m_Doc.WriteMessageFile());
    // The write shows nothing: the save that asked for it says why.
    EXPECT_TRUE(m_Box.m_Texts.empty());
    EXPECT_EQ(m_Doc.GetLastFileError(),
              "The message file " + m_Doc.GetFiles().GetMessageFile() +
                  " was not saved: its body was cut when it was read (" + c.m_Reason +
                  "), and saving it unchanged would lose the rest. Change the message body to save it, or save "
                  "the project under another name.");
    // The file still holds its full body.
    EXPECT_EQ(ReadTestFile(m_Doc.GetFiles().GetMessageFile()), header + c.m_Body);

    // Another file takes the body as it is; a changed body goes over the file.
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("Copy.msg"));
    // A different file may take the cut body.
    EXPECT_TRUE(m_Doc.WriteMessageFile());
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("Spring.msg"));
    m_Doc.SetBody(m_Doc.GetBody() + "!");
    // Once the body has changed, overwriting the original file is allowed.
    EXPECT_TRUE(m_Doc.WriteMessageFile());
    EXPECT_EQ(ShowOutcome(m_Doc.ReadMessageFile(), m_Doc.GetMessageBox()), true);
    // The subject set earlier was written along with the changed body.
    EXPECT_EQ(m_Doc.GetMessageTexts().GetSubject(), "a new subject");
  }
}

TEST_F(MessageFileTest, TheFieldNameFileSitsBesideTheMessageFile)
{
  // The folder name contains ".msg", to show that only the file name's extension is replaced.
  m_Doc.GetFiles().SetMessageFile(m_Home.Path("old.msg.d/Spring.msg"));
  std::filesystem::create_directories(m_Home.Path("old.msg.d"));
  ASSERT_TRUE(m_Doc.WriteFieldsFile());
  // With no field names, an empty file is written.
  EXPECT_EQ(ReadTestFile(m_Home.Path("old.msg.d/Spring.fields")), "");
  m_Doc.SetFieldNames({"Vorname", "Nachname", "Email"});
  ASSERT_TRUE(m_Doc.WriteFieldsFile());
  EXPECT_EQ(ReadTestFile(m_Home.Path("old.msg.d/Spring.fields")),
            ReadTestFile(RQ_TEST_FIXTURES "/projects/Spring.fields"));
  // The ".msg" in the folder name was left alone, so no renamed folder appears.
  EXPECT_FALSE(std::filesystem::exists(m_Home.Path("old.fields.d")));
}


TEST(MessageTextsTest, EachTextEndsAtANulAndTheBodyAtItsLimit)
{
  using namespace std::string_literals;
  // Each header text keeps what stands before its first NUL; the body is cut to MAX_BODY_BYTES.
  const CMessageTexts texts("[[Email]]\0x"s, "Me <me@example.com>\0"s, "Hi\0there"s, "a.pdf\0b.pdf"s,
                            std::string(MAX_BODY_BYTES, 'x') + "y");
  EXPECT_EQ(texts.GetTo(), "[[Email]]");
  EXPECT_EQ(texts.GetFrom(), "Me <me@example.com>");
  EXPECT_EQ(texts.GetSubject(), "Hi");
  EXPECT_EQ(texts.GetAttach(), "a.pdf");
  EXPECT_EQ(texts.GetBody(), std::string(MAX_BODY_BYTES, 'x'));

  CMessageTexts lines("a\r\nb", "c\nd", "e", "f\rg", "body\r\nstays");
  // Cuts each header at its first CR or LF, a lone CR included; the body keeps its line breaks.
  lines.CutHeadersAtNewline();
  EXPECT_EQ(lines.GetTo() + lines.GetFrom() + lines.GetSubject() + lines.GetAttach(), "acef");
  EXPECT_EQ(lines.GetBody(), "body\r\nstays");
}

}  // namespace
