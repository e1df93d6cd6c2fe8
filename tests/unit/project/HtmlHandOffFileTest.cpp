/*
 * Checks the pure helpers behind the HTML editor hand-off. FormatHtmlHandOffFile turns a body into
 * the file's bytes, ParseHtmlHandOffFile takes the editor's file back into a body, and
 * HtmlHandOffPath names the file. The cases pin down line-end handling, which body tag is found,
 * and how UTF-8, single-byte, NUL-ended and UTF-16 files are decoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/HtmlHandOffFile.h"

namespace {

using namespace std::string_literals;

// Little-endian UTF-16 of an ASCII text.
std::string Utf16Le(const std::string& ascii)
{
  std::string out;
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The little-endian UTF-16 byte-order mark.
const std::string BOM16 = "\xFF\xFE";

struct FormatCase
{
  const char* m_Name;
  std::string m_Body;
  std::string m_File;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.m_Name; }

class FormatHandOffFileTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatHandOffFileTest, WritesEachLineBreakAsOneCrLf)
{
  // Only a bare LF gains a CR; an existing CR LF and a lone CR stay as they are, and the other
  // bytes are copied unchanged.
  EXPECT_EQ(FormatHtmlHandOffFile(GetParam().m_Body), GetParam().m_File);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatHandOffFileTest,
    ::testing::Values(FormatCase{"line feeds", "<p>a</p>\n<p>b</p>\n", "<p>a</p>\r\n<p>b</p>\r\n"},
                      FormatCase{"CR LF pairs get no second CR", "a\r\nb\r\n", "a\r\nb\r\n"},
                      FormatCase{"mixed and empty lines", "\na\r\n\nb", "\r\na\r\n\r\nb"},
                      FormatCase{"a CR on its own is no line break", "a\rb", "a\rb"},
                      FormatCase{"empty body", "", ""},
                      FormatCase{"non-ASCII text is written as it is", "Gr\xC3\xBC\xC3\x9F" "e\n",
                                 "Gr\xC3\xBC\xC3\x9F" "e\r\n"}));

struct ParseCase
{
  const char* m_Name;
  std::string m_File;
  bool m_bFound;
  std::string m_Body;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.m_Name; }

class ParseHandOffFileTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseHandOffFileTest, TakesTheTextFromTheBodyTagOn)
{
  const ParseCase& c = GetParam();
  // The sentinel shows that a failed parse leaves the output string untouched.
  std::string body = "unchanged";
  EXPECT_EQ(ParseHtmlHandOffFile(c.m_File, body), c.m_bFound);
  EXPECT_EQ(body, c.m_bFound ? c.m_Body : "unchanged");
}

// A found tag gives "<HTML><HEAD></HEAD>" followed by the file from the tag to its end, so
// everything before the tag, the head included, is dropped. Only an all upper-case or all
// lower-case tag is looked for, and the upper-case one wins even when a lower-case one comes
// first. Text that is not UTF-8 is converted as Windows-1252. A NUL, whether a single byte or a
// UTF-16 unit, ends the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHandOffFileTest,
    ::testing::Values(
        ParseCase{"tag with attributes; the file's head is dropped",
                  "<html><head><title>T</title><style>p{}</style></head>\r\n<BODY bgcolor=\"#fff\" class=x>Hi</BODY>"
                  "</html>",
                  true, "<HTML><HEAD></HEAD><BODY bgcolor=\"#fff\" class=x>Hi</BODY></html>"},
        ParseCase{"lower-case tag", "<head></head><body>x</body>", true, "<HTML><HEAD></HEAD><body>x</body>"},
        ParseCase{"the upper-case tag wins over an earlier lower-case one", "<body>a<BODY>b", true,
                  "<HTML><HEAD></HEAD><BODY>b"},
        ParseCase{"a tag in mixed case is not recognised", "<Body>x</Body>", false, ""},
        ParseCase{"no tag", "<p>only a paragraph</p>", false, ""},
        ParseCase{"empty file", "", false, ""},
        ParseCase{"line feeds come back as CR LF, CR LF stays", "<body>\na\r\nb\n</body>", true,
                  "<HTML><HEAD></HEAD><body>\r\na\r\nb\r\n</body>"},
        ParseCase{"UTF-8 stays; its byte-order mark goes", "\xEF\xBB\xBF<body>Gr\xC3\xBC\xC3\x9F" "e", true,
                  "<HTML><HEAD></HEAD><body>Gr\xC3\xBC\xC3\x9F" "e"},
        ParseCase{"Windows-1252 is converted", "<body>Gr\xFC\xDF" "e \x80", true,
                  "<HTML><HEAD></HEAD><body>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        ParseCase{"a NUL byte ends the text", "<body>a\0b"s, true, "<HTML><HEAD></HEAD><body>a"},
        ParseCase{"UTF-16 with byte-order mark, upper-case tag", BOM16 + Utf16Le("<head></head><BODY>Hi</BODY>"),
                  true, "<HTML><HEAD></HEAD><BODY>Hi</BODY>"},
        ParseCase{"UTF-16 without byte-order mark, lower-case tag", Utf16Le("<html><body>Hi\n</body>"), true,
                  "<HTML><HEAD></HEAD><body>Hi\r\n</body>"},
        ParseCase{"UTF-16 beyond ASCII, a pair of surrogates and a lone one",
                  Utf16Le("<body>") + "\xFC\x00" "\x3D\xD8\x00\xDE" "\x00\xD8" "x\x00"s, true,
                  "<HTML><HEAD></HEAD><body>\xC3\xBC\xF0\x9F\x98\x80\xEF\xBF\xBDx"},
        ParseCase{"UTF-16 ends at its first NUL character", Utf16Le("<body>a") + "\0\0"s + Utf16Le("b"), true,
                  "<HTML><HEAD></HEAD><body>a"},
        ParseCase{"UTF-16 without a tag", BOM16 + Utf16Le("<p>x</p>"), false, ""}));

TEST(HtmlHandOffPathTest, AppendsHtmlToTheMessageFilesWholeName)
{
  // The ".msg" stays; ".html" is appended rather than swapped in.
  EXPECT_EQ(HtmlHandOffPath("/home/ann/Letters/Spring.msg"), "/home/ann/Letters/Spring.msg.html");
}

}  // namespace
