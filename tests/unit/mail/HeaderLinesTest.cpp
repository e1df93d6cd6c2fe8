/*
 * Writes messages whose display names, header values and attachment file names are long, non-ASCII
 * or full of blanks. It then checks every line of the chosen fields against the line-length
 * limits, and checks that Python's parser reads the same names back. FieldLines picks the lines of
 * the named fields out of the raw MIME, and ExpectFoldedWell applies the limits to each of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MailTestSupport.h"
#include "mail/CkEmail.h"
#include "mail/CkString.h"
#include "support/TestHome.h"

namespace {

std::string Repeat(const std::string& text, int times)
{
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// The lines of every field of the message (in its header or a part's) with one
// of the names, continuation lines included, each without its CR LF.
std::vector<std::string> FieldLines(const std::string& mime, const std::vector<std::string>& names)
{
  std::vector<std::string> lines;
  bool inField = false;
  // Splits on CR LF only. A line starting with a blank or a tab continues the last field and is
  // kept only when that field was selected, so continuations of other fields never leak in.
  for (std::size_t start = 0; start < mime.size();) {
    std::size_t end = mime.find("\r\n", start);
    if (end == std::string::npos)
      end = mime.size();
    const std::string line = mime.substr(start, end - start);
    // Moves past the end when no CR LF remains, which ends the loop.
    start = end + 2;
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      if (inField)
        lines.push_back(line);
      continue;
    }
    inField = false;
    for (const std::string& name : names)
      inField = inField || line.rfind(name + ":", 0) == 0;
    if (inField)
      lines.push_back(line);
  }
  return lines;
}

// Field lines as RFC 5322 and RFC 2047 want them: at most 78 characters where a
// blank allows a fold, 76 when the line holds an encoded word, never more than 998,
// and never a line of blanks only.
void ExpectFoldedWell(const std::string& mime, const std::vector<std::string>& names)
{
  const std::vector<std::string> lines = FieldLines(mime, names);
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 998u) << line.substr(0, 80);
    // An ASSERT in a void function returns from it, so the first blank-only line stops the checks
    // for this message.
    const std::size_t text = line.find_first_not_of(" \t");
    ASSERT_NE(text, std::string::npos) << "a line of blanks only";
    // Any line holding "=?" is treated as carrying an encoded word and is held to 76.
    if (line.find("=?") != std::string::npos) {
      EXPECT_LE(line.size(), 76u) << line;
    }
    const std::size_t end = line.find_last_not_of(" \t");
    // A line with no blank between its first and last non-blank character has nowhere to fold, so
    // only the 998 limit applies; for example, a line holding just a 992-character field name and
    // its colon.
    const bool oneWord = line.substr(text, end + 1 - text).find(' ') == std::string::npos;
    if (!oneWord) {
      EXPECT_LE(line.size(), 78u) << line;
    }
  }
}

// Python's parser keeps the blank between two encoded words of a display name,
// which RFC 2047 drops; names long enough to need two words are compared without
// their blanks.
std::string WithoutBlanks(std::string text)
{
  // std::erase on a string needs C++20.
  std::erase(text, ' ');
  return text;
}

class HeaderLinesTest : public HomeTest
{
protected:
  // Static and returning its argument; it sets the charset, the sender, one To address and a plain
  // body, so each test changes only the field it studies.
  static CkEmail& Message(CkEmail& email)
  {
    email.put_Charset("utf-8");
    email.put_From("ann@example.org");
    email.AddTo("", "bob@example.org");
    email.SetMbPlainTextBody("utf-8", "Hello\r\n");
    return email;
  }
};

TEST_F(HeaderLinesTest, DisplayNamesFitTheLinesOfEncodedWords)
{
  // Twelve repeats plus a last word give a name that needs more than one encoded word.
  const std::string longName = Repeat("J\xC3\xBCrgen ", 12) + "M\xC3\xBCller";
  // An ASCII name with a dot, a long ASCII name, 30 repeats of one non-ASCII character, and the
  // long name above.
  const std::string names[] = {"J\xC3\xBCrgen", "Dr. Ann Lee", Repeat("Ann Lee ", 15) + "Jr.", Repeat("\xC3\xA4", 30),
                               longName};
  for (const std::string& name : names) {
    CkEmail email;
    Message(email);
    email.put_From(name + " <ann@example.org>");
    email.AddTo("", "carol@example.org, " + name + " <dan@example.org>");
    email.AddCC("", name + " <erin@example.org>");
    // The same name in a field added by its name must also fold within the limits.
    ASSERT_TRUE(email.AddHeaderField("Disposition-Notification-To", name + " <ann@example.org>"));
    const std::string mime = email.GetMime();
    ExpectFoldedWell(mime, {"From", "To", "Cc", "Disposition-Notification-To"});
    const CParsedMessage parsed = ParseChecked(mime);
    EXPECT_EQ(WithoutBlanks(parsed.Get("name:from")), WithoutBlanks(name));
    // Index 2, because the To list starts with the address Message adds and then the first of this
    // call's two.
    EXPECT_EQ(WithoutBlanks(parsed.All("name:to")[2]), WithoutBlanks(name));
    EXPECT_EQ(parsed.All("address:to"),
              (std::vector<std::string>{"bob@example.org", "carol@example.org", "dan@example.org"}));
    EXPECT_EQ(WithoutBlanks(parsed.Get("name:cc")), WithoutBlanks(name));
  }
}

TEST_F(HeaderLinesTest, RunsOfBlanksAndLongNamesStayWithinTheLimits)
{
  struct Case
  {
    std::string m_Name;
    std::string m_Value;
  };
  // Long runs of blanks, including 1200 between two letters, which folding must not turn into a
  // blank-only line; a field name of 992 characters that alone nearly fills 998, once with ASCII
  // words and once with encoded words; and a 72-character name with encoded words.
  const Case cases[] = {
      {"X-Note", "a" + std::string(200, ' ') + "b c"},
      {"X-Note", Repeat("word ", 40) + std::string(100, ' ') + "end"},
      {"X-Note", "x" + std::string(1200, ' ') + "y"},
      {"X-" + std::string(990, 'N'), Repeat("word ", 30)},
      {"X-" + std::string(990, 'N'), Repeat("\xC3\xA4", 30)},
      {"X-" + std::string(70, 'N'), Repeat("\xC3\xA4", 30)},
  };
  for (const Case& c : cases) {
    CkEmail email;
    Message(email);
    ASSERT_TRUE(email.AddHeaderField(c.m_Name, c.m_Value)) << c.m_Name;
    // The same value in Subject checks that field's folding too.
    email.put_Subject(c.m_Value);
    const std::string mime = email.GetMime();
    ExpectFoldedWell(mime, {c.m_Name, "Subject"});
    // Called for its well-formedness and defect checks; the parse result is not used.
    ParseChecked(mime);
  }
}

TEST_F(HeaderLinesTest, ALongFileNameIsContinued)
{
  // A name of 120 non-ASCII characters, one of 200 characters with blanks, and a short name that
  // needs no continuation.
  const std::string names[] = {Repeat("\xC3\xA4", 120) + ".txt", Repeat("long name ", 20) + ".txt", "short.txt"};
  int n = 0;
  for (const std::string& name : names) {
    // A fresh folder per name keeps each file name exactly as given.
    const std::string path = m_Home.Path("file" + std::to_string(++n));
    std::filesystem::create_directories(path);
    std::ofstream(path + "/" + name) << "content";
    CkEmail email;
    Message(email);
    CkString type;
    ASSERT_TRUE(email.AddFileAttachment(path + "/" + name, type)) << email.get_LastErrorText();
    const std::string mime = email.GetMime();
    ExpectFoldedWell(mime, {"Content-Disposition"});
    const CParsedMessage parsed = ParseChecked(mime);
    // The parser must rebuild the whole name from the written Content-Disposition field.
    EXPECT_EQ(parsed.Get("part:1:filename"), name);
  }
}

}  // namespace
