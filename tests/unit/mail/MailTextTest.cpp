/*
 * Checks small mail helpers, each against a table of inputs. The helpers covered are the mail
 * log's entries and secret masking, PrintableText, Base64Encode, the SMTP DATA encoding and its
 * size count, and the 7-bit test. Also covered are envelope address checks, header extraction, the
 * domain of an address and loopback recognition.
 */
#include <gtest/gtest.h>

#include "mail/Base64.h"
#include "mail/CMailLog.h"
#include "mail/LoopbackAddress.h"
#include "mail/MimeEncoding.h"
#include "mail/MxLookup.h"
#include "mail/PrintableText.h"
#include "mail/SmtpData.h"

TEST(CMailLogTest, ErrorEntriesUseCdataOnlyForMarkup)
{
  CMailLog log;
  log.Begin("SendEmail");
  log.Error("Login to mail.example.org failed: 535 bad credentials");
  log.Error("mail.example.org refused the recipient <bob@example.org>: 550 unknown");
  // CDATA wraps only the entry with angle brackets; the plain entry is written as it is.
  EXPECT_EQ(log.Text(), "SendEmail:\r\n"
                        "  <error>Login to mail.example.org failed: 535 bad credentials</error>\r\n"
                        "  <error><![CDATA[mail.example.org refused the recipient <bob@example.org>: 550 unknown]]></error>\r\n");
  // A new Begin discards the earlier section, so Text holds only the latest one.
  log.Begin("CloseSmtpConnection");
  EXPECT_EQ(log.Text(), "CloseSmtpConnection:\r\n");
}

TEST(CMailLogTest, AnEntryIsOneLineAndCannotEndItsCdataEarly)
{
  CMailLog log;
  log.Begin("x");
  log.Error("550-first line\r\n550 second <a]]>b>\tend\x01");
  // CR LF becomes two blanks and the tab one blank, the \x01 is dropped, and "]]>" is split as "]
  // ]>" so the section cannot close early.
  EXPECT_EQ(log.Text(), "x:\r\n  <error><![CDATA[550-first line  550 second <a] ]>b> end]]></error>\r\n");
}

TEST(CMailLogTest, SecretsNeverReachTheLog)
{
  CMailLog log;
  // Both forms of the secret are registered; each occurrence of either is written as eight
  // asterisks, whatever its length.
  log.SetSecrets({"s3cret!", Base64Encode("s3cret!")});
  log.Begin("SendEmail");
  log.Info("echo s3cret!");
  log.Error("535 you sent " + Base64Encode("s3cret!") + " and s3cret!");
  EXPECT_EQ(log.Text().find("s3cret"), std::string::npos);
  EXPECT_EQ(log.Text().find(Base64Encode("s3cret!")), std::string::npos);
  EXPECT_NE(log.Text().find("535 you sent ******** and ********"), std::string::npos);
}

TEST(PrintableTextTest, ControlCharactersAndBrokenUtf8BecomeAReplacementCharacter)
{
  using namespace std::string_literals;
  const std::string R = "\xEF\xBF\xBD"; // U+FFFD
  // Each control, including tab, CR, LF and DEL, is replaced rather than kept as whitespace; the
  // escape byte goes, but the printable rest of each sequence stays.
  const std::pair<std::string, std::string> cases[] = {
      {"550 5.1.1 unknown", "550 5.1.1 unknown"},
      // Text beyond ASCII stays, the no-break space (C2 A0) next to the C1 controls too.
      {"Gr\xC3\xBC\xC3\x9F" "e \xC2\xA0\xF0\x9F\x93\xAE \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xC2\xA0\xF0\x9F\x93\xAE \xE2\x82\xAC"},
      // A terminal title and colour, a bell, a NUL.
      {"\x1B]0;owned\x07\x1B[31mred"s + '\0' + "end", R + "]0;owned" + R + R + "[31mred" + R + "end"},
      {"tab\tcr\rlf\ndel\x7F", "tab" + R + "cr" + R + "lf" + R + "del" + R},
      // C1 controls: the one-character escape (CSI) and both ends of the range.
      {"\xC2\x9B" "2J \xC2\x80 \xC2\x9F", R + "2J " + R + " " + R},
      // Not UTF-8: a stray byte, a cut sequence, an overlong "/", a surrogate, a code
      // point beyond U+10FFFF; each byte that cannot be read is replaced.
      {"a\xFF" "b", "a" + R + "b"},
      {"end\xC3", "end" + R},
      {"\xC0\xAF", R + R},
      {"\xED\xA0\x80", R + R + R},
      {"\xF4\x90\x80\x80", R + R + R + R},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(PrintableText(in), out) << in;
}

TEST(Base64Test, EncodesTheStandardVectors)
{
  // One, two and no leftover bytes after full groups of three give two, one and no "=" of padding;
  // the binary case needs its explicit length 10 because of its NUL bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\0user\0pass", 10), "AHVzZXIAcGFzcw=="}, {"\xff\xfe", "//4="},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(Base64Encode(in), out) << in;
}

TEST(SmtpDataTest, LineEndsDotsAndTheClosingLine)
{
  // Bare LF and bare CR become CR LF, a line starting with a dot gets one more dot, a last line
  // without an end gets one, and ".\r\n" closes the data. Empty input yields only the closing
  // line, and "a\r\r\nb" shows a CR before CR LF counting as a line end of its own.
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n.\r\n"},
      {"a\nb", "a\r\nb\r\n.\r\n"},
      {"a\rb\r\n", "a\r\nb\r\n.\r\n"},
      {".\r\n", "..\r\n.\r\n"},
      {"x\r\n.\r\ny", "x\r\n..\r\ny\r\n.\r\n"},
      {"..dots\n.", "...dots\r\n..\r\n.\r\n"},
      {"mid.dle .", "mid.dle .\r\n.\r\n"},
      {"a\r\r\nb\n\n.c\r", "a\r\n\r\nb\r\n\r\n..c\r\n.\r\n"},
      {"", ".\r\n"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(EncodeSmtpData(in), out) << in;
}

TEST(MimeEncodingTest, SevenBitTextHasNoNulNoByteBeyondAsciiAndNoLineOver998Characters)
{
  // 998 is the longest line allowed; neither CR LF nor lone CRs count toward it.
  const std::string longest(998, 'x');
  // DEL (0x7F) still counts as 7-bit; NUL and any byte at or above 0x80 do not.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"a\r\nb\r\n", true},
      {longest + "\r\n" + longest, true},
      {longest + "x\r\n", false},
      {"a\r\n" + longest + "x", false},
      // CRs are not characters of the line.
      {longest.substr(0, 500) + "\r" + longest.substr(500) + "\r\n", true},
      {std::string("a\0b", 3), false},
      {"caf\xC3\xA9", false},
      {longest.substr(0, 20) + "\x7F", true},
  };
  for (const auto& [text, fits] : cases)
    EXPECT_EQ(FitsSevenBit(text), fits) << text.substr(0, 40) << " (" << text.size() << " bytes)";
}

TEST(SmtpDataTest, TheSizeCountsLineEndsAsCrLfButNeitherDoubledDotsNorTheClosingLine)
{
  // Sizes are counted after encoding: "a\nb" gives "a\r\nb\r\n", which is 6, and "..dots\n." gives
  // "...dots\r\n..\r\n.\r\n", which counts 6 + 2 + 1 + 2 = 11 once the added dots and the closing
  // line are left out.
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0}, {"a\r\nb\r\n", 6}, {"a\nb", 6}, {".\r\n", 3}, {"..dots\n.", 11}, {"x\r\n.\r\ny", 9},
  };
  for (const auto& [mime, size] : cases)
    EXPECT_EQ(SmtpMessageSize(EncodeSmtpData(mime)), size) << mime;
}

TEST(SmtpDataTest, EnvelopeAddressesCannotAddCommands)
{
  EXPECT_TRUE(IsSafeEnvelopeAddress("bob@example.org"));
  EXPECT_TRUE(IsSafeEnvelopeAddress("\"odd\"@example.org"));
  EXPECT_TRUE(IsSafeEnvelopeAddress("j\xC3\xBCrgen@example.org"));
  // Rejected: empty input, any CR or LF, a blank, either angle bracket, and DEL; a quoted local
  // part and UTF-8 both pass.
  for (const char* bad : {"", "bob@example.org>\r\nRCPT TO:<eve@example.org", "bob@example.org\n", "a b@example.org",
                          "bob@example.org> SIZE=1", "<bob@example.org", "bob\x7F@example.org"})
    EXPECT_FALSE(IsSafeEnvelopeAddress(bad)) << bad;
}

TEST(SmtpDataTest, TheHeaderEndsAtTheFirstEmptyLine)
{
  // The header keeps the line end of its last line but not the empty line. LF-only text works, a
  // leading empty line gives an empty header, and text with no empty line is all header.
  const std::pair<std::string, std::string> cases[] = {
      {"Subject: a\r\n\r\nbody\r\n\r\nmore", "Subject: a\r\n"},
      {"Subject: a\nX: b\n\nbody", "Subject: a\nX: b\n"},
      {"\r\nbody", ""},
      {"Subject: no body", "Subject: no body"},
      {"Subject: a\r\n folded\r\n", "Subject: a\r\n folded\r\n"},
  };
  for (const auto& [mime, header] : cases)
    EXPECT_EQ(HeaderSection(mime), header) << mime;
}

TEST(MxLookupTest, DomainOfAddress)
{
  // The display name and brackets go, surrounding blanks are trimmed and case is kept. The '@'
  // inside a quoted local part is skipped, a trailing root dot is dropped, and input without a
  // domain gives an empty result.
  const std::pair<std::string, std::string> cases[] = {
      {"bob@example.org", "example.org"},
      {"Bob <bob@Example.org>", "Example.org"},
      {"  bob@example.org  ", "example.org"},
      {"\"a@b\"@example.org", "example.org"},
      {"bob@example.org.", "example.org"},
      {"bob", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(DomainOfAddress(in), out) << in;
}

TEST(LoopbackAddressTest, OnlyTheLoopbackRangeIsLocal)
{
  for (const char* local : {"127.0.0.1", "127.255.0.9", "::1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(IsLoopbackAddress(local)) << local;
  for (const char* remote : {"128.0.0.1", "10.0.0.1", "192.168.1.1", "::2", "::ffff:10.0.0.1", "fe80::1", "localhost", ""})
    EXPECT_FALSE(IsLoopbackAddress(remote)) << remote;
}
