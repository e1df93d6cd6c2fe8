/*
 * Checks the text helpers. DecodeFileText turns a file's bytes into UTF-8: it keeps valid UTF-8
 * and drops its byte-order mark, decodes UTF-16 after either byte-order mark and reads anything
 * else as Windows-1252. The scan helpers report where ASCII ends and whether bytes are valid
 * UTF-8. CutUtf8 shortens text only at character boundaries, and the trim and case helpers act on
 * ASCII only.
 */
#include <gtest/gtest.h>

#include "platform/TextEncoding.h"

namespace {

TEST(TextEncoding, FilesThatAreNotUtf8AreReadAsWindows1252)
{
  // Any invalid UTF-8, whether overlong, cut short or a surrogate, makes every byte of the input
  // be read as Windows-1252. In UTF-16, a lone surrogate or an odd last byte each become one
  // replacement character.
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
    std::string m_Text;
  } cases[] = {
      {"ascii", "plain", "plain"},
      {"utf-8 stays", "M\xC3\xBCller", "M\xC3\xBCller"},
      {"utf-8 byte-order mark dropped", "\xEF\xBB\xBFName", "Name"},
      {"latin letters", "M\xFCller", "M\xC3\xBCller"},
      {"euro and quotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"undefined 0x81 kept as a control", "a\x81", "a\xC2\x81"},
      {"overlong utf-8 is not utf-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"truncated utf-8 is not utf-8", "ab\xC3", "ab\xC3\x83"},
      {"surrogates are not utf-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      // A Windows "Unicode" save: UTF-16 after its byte-order mark.
      {"utf-16 little-endian", std::string("\xFF\xFE" "M\0\xFC\0*\0\r\0\n\0", 12), "M\xC3\xBC*\r\n"},
      {"utf-16 big-endian", std::string("\xFE\xFF" "\0M\x20\xAC", 6), "M\xE2\x82\xAC"},
      {"utf-16 surrogate pair", std::string("\xFF\xFE" "\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"utf-16 lone surrogate and odd byte", std::string("\xFF\xFE" "\x3D\xD8" "a\0" "b", 7),
       "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD"},
      {"utf-16 keeps a NUL for the reader to see", std::string("\xFF\xFE" "a\0\0\0b\0", 8), std::string("a\0b", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeFileText(c.m_Bytes), c.m_Text) << c.m_Name;
}

TEST(TextEncoding, BytesBeyondAsciiAreFoundWhereverTheyStand)
{
  // Long ASCII runs are checked eight bytes at a time: the first byte beyond ASCII
  // may stand anywhere in or after such a block.
  const std::string run = "abcdefghijklmnop";
  // at runs from 0 to 16, so the first byte beyond ASCII falls at every place in two eight-byte
  // blocks and just after them.
  for (std::size_t at = 0; at <= run.size(); ++at) {
    const std::string before = run.substr(0, at);
    // The count is of the bytes before the first one above 0x7F, which here is exactly at.
    EXPECT_EQ(AsciiPrefixLength(before + "\xC3\xBC" + "xyz"), at);
    EXPECT_TRUE(IsValidUtf8(before + "\xC3\xBC" + "xyz")) << at;
    EXPECT_FALSE(IsValidUtf8(before + "\xC3")) << at;
    // A byte that is never valid in UTF-8 fails the check even when a long ASCII run follows it.
    EXPECT_FALSE(IsValidUtf8(before + "\xFF" + run)) << at;
    EXPECT_FALSE(IsAscii(before + "\x80"));
    EXPECT_TRUE(IsAscii(before));
  }
}

TEST(TextEncoding, CutsNeverSplitACharacter)
{
  const std::string text = "ab\xE2\x82\xAC" "cd";  // a, b, euro sign (3 bytes), c, d
  // CutUtf8 gives the longest prefix of at most n bytes that ends on a character boundary. At 3
  // and 4 the three-byte sign does not fit and is left out whole; at 5 it fits.
  EXPECT_EQ(CutUtf8(text, 2), "ab");
  EXPECT_EQ(CutUtf8(text, 3), "ab");
  EXPECT_EQ(CutUtf8(text, 4), "ab");
  EXPECT_EQ(CutUtf8(text, 5), "ab\xE2\x82\xAC");
  EXPECT_EQ(CutUtf8(text, 100), text);
}

}  // namespace

#include "platform/TextTools.h"

namespace {

TEST(TextTools, TrimsWhiteSpaceAndComparesWithoutCase)
{
  // Blanks, tabs, CR, LF, vertical tabs and form feeds go from both ends, while the inner blank
  // stays.
  EXPECT_EQ(TrimWhiteSpace(" \t\r\n a b \v\f"), "a b");
  EXPECT_EQ(TrimWhiteSpace(" \r\n "), "");
  EXPECT_TRUE(EqualsIgnoringCase("Default.PRJ", "default.prj"));
  // A trailing blank counts as a difference.
  EXPECT_FALSE(EqualsIgnoringCase("default.prj ", "default.prj"));
  // Only A to Z fold: other bytes must match exactly.
  EXPECT_FALSE(EqualsIgnoringCase("\xC3\x84", "\xC3\xA4"));
}

}  // namespace
