/*
 * Checks how CkMht::HtmlToEmail turns HTML into a message. Local pictures named by src or
 * background attributes become inline parts with content IDs, every other reference stays as
 * written, picture types come from file contents, a picture that cannot be read fails the whole
 * call, and the HTML part's charset and its meta declaration agree. The fixture writes two
 * pictures under the test home and points the converter at that folder. Message converts HTML and
 * returns the MIME text, which ParseChecked checks for well-formedness and parses into the keys
 * the tests assert on. One converter serves every call within a test, so settings made in SetUp or
 * in a test carry through each loop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "MailTestSupport.h"
#include "mail/CFileCache.h"
#include "mail/CkEmail.h"
#include "mail/CkMht.h"
#include "mail/CkString.h"
#include "support/TestHome.h"

namespace {

// Built with an explicit length so the string holds exactly these eight bytes; tests prepend it so
// that a body is detected as PNG by its content.
const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

class CkMhtTest : public HomeTest
{
protected:
  void SetUp() override
  {
    m_Png = PNG_SIGNATURE;
    m_Gif = "GIF89a";
    // Each header is followed by 700 bytes; i * 13 + 1 and i * 5 + 3 wrap modulo 256 when cast,
    // and since 13 and 5 are odd every byte value from 0 to 255 appears, so the hex comparisons
    // prove a byte-exact round trip.
    for (int i = 0; i < 700; ++i) {
      m_Png += static_cast<char>(i * 13 + 1);
      m_Gif += static_cast<char>(i * 5 + 3);
    }
    WriteTestFile(m_Home.Path("msg/logo.png"), m_Png);
    // The blank in the folder name is what the percent-encoded background reference in the first
    // test has to resolve to.
    WriteTestFile(m_Home.Path("msg/sub dir/bg.gif"), m_Gif);
    // With content IDs off nothing is embedded (see WithoutCidsNothingIsEmbedded); relative
    // references resolve against BaseFolder.
    m_Mht.put_UseCids(true);
    m_Mht.put_EmbedLocalOnly(true);
    m_Mht.put_BaseFolder(m_Home.Path("msg"));
  }

  // The HTML as the body of a message in charset and transfer encoding.
  std::string Message(const std::string& html, const std::string& charset = "utf-8", int encoding = 0)
  {
    CkEmail email;
    email.put_Charset(charset);
    email.put_HtmlEncoding(encoding);
    // The expectation sits inside the helper so that a failed conversion prints the converter's
    // error text, yet the MIME is still returned for the caller's checks.
    EXPECT_TRUE(m_Mht.HtmlToEmail(html, email)) << m_Mht.get_LastErrorText();
    return email.GetMime();
  }

  CkMht m_Mht;
  std::string m_Png;
  std::string m_Gif;
};

TEST_F(CkMhtTest, LocalPicturesAreEmbeddedOnceAndRemoteOnesLeftAlone)
{
  const std::string html =
      "<html><body background=\"sub%20dir/bg.gif\">\n"
      "<img src=\"logo.png\"><IMG SRC='./logo.png' alt=x><img alt=\"y\" src=file://" + m_Home.Path("msg/logo.png") + ">\n"
      "<img src=\"http://example.com/a.png\"><img src=\"https://example.com/b.png\">\n"
      "<img src=\"data:image/png;base64,AAAA\"><img src=\"cid:already@example.com\">\n"
      "<img src=\"file://otherhost/x.png\"><img src=\"//cdn.example.com/c.png\"><img src=\"#top\"><img src=\"\">\n"
      "<!-- <img src=\"missing.png\"> --><script>var s = '<img src=\"missing.png\">';</script>\n"
      "<a href=\"mailto:bob@example.com\">mail</a></body></html>";
  const CParsedMessage parsed = ParseChecked(Message(html));
  // Two pictures give one part each: the three logo.png references share a part, and the gif comes
  // first just as the background precedes the img tags in the HTML.
  EXPECT_EQ(parsed.Get("structure"), "multipart/related(text/html,image/gif,image/png)");
  // 5 counts the cid: references in the result: one for the background, three for the logo, and
  // the one already present, which matches no part and so is reported as unmatched.
  EXPECT_EQ(parsed.Get("cid-references"), "5");
  EXPECT_EQ(parsed.All("cid-unmatched"), std::vector<std::string>{"already@example.com"});
  EXPECT_EQ(parsed.All("content-id").size(), 2u);
  EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(m_Gif));
  EXPECT_EQ(parsed.Get("part:1:filename"), "bg.gif");
  EXPECT_EQ(parsed.Get("part:1:disposition"), "inline");
  EXPECT_EQ(parsed.Get("part:2:bytes-hex"), Hex(m_Png));
  EXPECT_EQ(parsed.Get("part:2:filename"), "logo.png");
  const std::string text = parsed.Get("part:0:text");
  for (const char* kept : {"\"http://example.com/a.png\"", "\"https://example.com/b.png\"", "\"data:image/png;base64,AAAA\"",
                           "\"file://otherhost/x.png\"", "\"//cdn.example.com/c.png\"", "\"#top\"",
                           "<!-- <img src=\"missing.png\"> -->", "'<img src=\"missing.png\">'", "mailto:bob@example.com",
                           "alt=x"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  }
  // The first img's reference has been replaced, so its original text no longer appears.
  EXPECT_EQ(text.find("src=\"logo.png\"><IMG"), std::string::npos);
}

TEST_F(CkMhtTest, PictureTypeComesFromTheFilesOwnBytes)
{
  // Each name's extension disagrees with its bytes or is missing, so only the content can give the
  // expected type; the SVG is found past an XML declaration and a comment, with its tag in
  // capitals.
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
    const char* m_Type;
  } CASES[] = {
      {"photo.jpg", PNG_SIGNATURE + "rest", "image/png"},
      {"photo.png", "\xFF\xD8\xFF\xE0 jpeg", "image/jpeg"},
      {"anim", "GIF87a....", "image/gif"},
      {"old.bmp", "BM\x36\x00", "image/bmp"},
      {"new.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"drawing.svg", "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<SVG xmlns=\"http://www.w3.org/2000/svg\"/>",
       "image/svg+xml"},
  };
  for (const auto& c : CASES) {
    WriteTestFile(m_Home.Path(std::string("msg/types/") + c.m_Name), c.m_Bytes);
    const CParsedMessage parsed = ParseChecked(Message(std::string("<img src=\"types/") + c.m_Name + "\">"));
    // Part 0 is the HTML, so part 1 is the one picture.
    EXPECT_EQ(parsed.Get("part:1:type"), c.m_Type) << c.m_Name;
    EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(c.m_Bytes)) << c.m_Name;
  }
}

TEST_F(CkMhtTest, APictureThatCannotBeEmbeddedFailsTheMessageAndNamesTheFile)
{
  const std::string fifo = m_Home.Path("msg/pipe.png");
  // A FIFO with no writer would block a plain read; this case expects a failure that names the
  // pipe instead.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteTestFile(m_Home.Path("msg/notes.png"), "these are notes, not a picture");
  WriteTestFile(m_Home.Path("msg/plain.svg"), "no drawing here");
  WriteTestFile(m_Home.Path("msg/empty.gif"), "");
  // m_Reference is what the HTML says and m_Named is the path the error text must contain,
  // resolved against the base folder, so the Windows-style path is expected joined under msg as it
  // stands. The cases are a missing file, a directory, a FIFO, an endless device, text named .png,
  // an SVG without a drawing and an empty gif.
  const struct
  {
    std::string m_Reference;
    std::string m_Named;
  } CASES[] = {
      {"missing.png", m_Home.Path("msg/missing.png")},
      {"sub dir", m_Home.Path("msg/sub dir")},
      {"pipe.png", fifo},
      {"/dev/zero", "/dev/zero"},
      {"notes.png", m_Home.Path("msg/notes.png")},
      {"plain.svg", m_Home.Path("msg/plain.svg")},
      {"empty.gif", m_Home.Path("msg/empty.gif")},
      {"C:\\Pictures\\logo.png", m_Home.Path("msg/C:\\Pictures\\logo.png")},
  };
  // Each call also references the valid logo.png, so one bad picture fails the call even when the
  // others embed, and the plain body set beforehand must remain as it was.
  for (const auto& c : CASES) {
    CkEmail email;
    email.SetMbPlainTextBody("utf-8", "before");
    EXPECT_FALSE(m_Mht.HtmlToEmail("<img src=\"logo.png\"><p background=\"" + c.m_Reference + "\">", email))
        << c.m_Reference;
    EXPECT_NE(m_Mht.get_LastErrorText().find(c.m_Named), std::string::npos) << m_Mht.get_LastErrorText();
    EXPECT_EQ(ParseChecked(email.GetMime()).Get("part:0:text"), "before") << c.m_Reference;
  }
}

TEST_F(CkMhtTest, MessageIsBuiltWithEverythingAddedOnTop)
{
  WriteTestFile(m_Home.Path("msg/terms.pdf"), "%PDF-terms");
  CkEmail email;
  email.put_Charset("ISO-8859-1");
  // Encoding 1 asks for quoted-printable, which part:0:cte is checked against below.
  email.put_HtmlEncoding(1);
  // The email's own base folder resolves the relative attachment name terms.pdf.
  email.put_BaseFolder(m_Home.Path("msg"));
  ASSERT_TRUE(m_Mht.HtmlToEmail("<p>Grüße <img src=\"logo.png\"></p>", email));
  email.AddTo("", "bob@example.com, Ann <ann@example.com>");
  email.AddBcc("", "hidden@example.com");
  email.put_Subject("Frühling");
  email.put_From("Shop <shop@example.com>");
  CkString type;
  ASSERT_TRUE(email.AddFileAttachment("terms.pdf", type));
  ASSERT_TRUE(email.AddHeaderField("X-Campaign: spring", ""));

  const std::string out = email.GetMime();
  const CParsedMessage parsed = ParseChecked(out);
  EXPECT_EQ(parsed.Get("structure"), "multipart/mixed(multipart/related(text/html,image/png),application/pdf)");
  EXPECT_EQ(parsed.Get("cid-references"), "1");
  EXPECT_TRUE(parsed.All("cid-unmatched").empty());
  EXPECT_EQ(parsed.Get("part:0:charset"), "iso-8859-1");
  EXPECT_EQ(parsed.Get("part:0:cte"), "quoted-printable");
  EXPECT_NE(parsed.Get("part:0:text").find("<p>Grüße <img src=\"cid:"), std::string::npos);
  EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(m_Png));
  EXPECT_EQ(parsed.Get("part:2:bytes-hex"), Hex("%PDF-terms"));
  EXPECT_EQ(parsed.All("address:to"), (std::vector<std::string>{"bob@example.com", "ann@example.com"}));
  EXPECT_EQ(parsed.Get("header:subject"), "Frühling");
  EXPECT_EQ(parsed.Get("header:x-campaign"), "spring");
  EXPECT_EQ(parsed.All("header:mime-version").size(), 1u);
  // Bcc stays out of the header yet still counts as a recipient: two To addresses plus one Bcc
  // make 3.
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_EQ(email.GetRecipients().size(), 3u);
}

struct CHtmlCharsetCase
{
  const char* m_Charset;
  const char* m_Html;
  // The value passed to put_HtmlEncoding: in these rows 0 gives quoted-printable for non-ASCII
  // text and 7bit for ASCII, and 2 gives base64.
  int m_Encoding;
  const char* m_Label;
  const char* m_Transfer;
  const char* m_Meta;  // what the <meta> declaration says afterwards
};

TEST_F(CkMhtTest, HtmlPartAndItsMetaDeclarationNameTheCharsetSent)
{
  // The rows cover a meta http-equiv rewritten to the charset sent, text that ISO-8859-1 cannot
  // hold going out as utf-8, an empty charset defaulting to utf-8, base64 on request, and GB2312
  // kept.
  const CHtmlCharsetCase CASES[] = {
      {"ISO-8859-1", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"><p>Grüße</p>", 0,
       "iso-8859-1", "quoted-printable", "content=\"text/html; charset=ISO-8859-1\""},
      {"ISO-8859-1", "<meta charset=\"windows-1252\"><p>Łódź</p>", 0, "utf-8", "quoted-printable",
       "<meta charset=\"utf-8\">"},
      {"", "<meta charset=UTF-8><p>plain</p>", 0, "utf-8", "7bit", "<meta charset=utf-8>"},
      {"ISO-8859-1", "<p>plain</p>", 2, "iso-8859-1", "base64", ""},
      {"GB2312", "<p>中文</p>", 0, "gb2312", "quoted-printable", ""},
      // Text that is not UTF-8 is read as Windows-1252.
      {"ISO-8859-1", "<p>caf\xE9</p>", 0, "iso-8859-1", "quoted-printable", "<p>café</p>"},
  };
  for (const auto& c : CASES) {
    const CParsedMessage parsed = ParseChecked(Message(c.m_Html, c.m_Charset, c.m_Encoding));
    EXPECT_EQ(parsed.Get("structure"), "text/html") << c.m_Html;
    EXPECT_EQ(parsed.Get("part:0:charset"), c.m_Label) << c.m_Html;
    EXPECT_EQ(parsed.Get("part:0:cte"), c.m_Transfer) << c.m_Html;
    // find of an empty string returns 0, so rows without meta text check only the label and the
    // transfer encoding.
    EXPECT_NE(parsed.Get("part:0:text").find(c.m_Meta), std::string::npos) << parsed.Get("part:0:text");
  }
}

TEST_F(CkMhtTest, WithoutCidsNothingIsEmbedded)
{
  // With content IDs off, even a missing file is not an error: the HTML goes out unchanged as a
  // lone text/html part.
  m_Mht.put_UseCids(false);
  const CParsedMessage parsed = ParseChecked(Message("<img src=\"logo.png\"><img src=\"missing.png\">"));
  EXPECT_EQ(parsed.Get("structure"), "text/html");
  EXPECT_EQ(parsed.Get("part:0:text"), "<img src=\"logo.png\"><img src=\"missing.png\">");
}

TEST_F(CkMhtTest, EachMessageGetsItsOwnContentIds)
{
  const std::string html = "<img src=\"logo.png\">";
  // The same converter and the same HTML make two messages, whose content IDs must still differ.
  const CParsedMessage first = ParseChecked(Message(html));
  const CParsedMessage second = ParseChecked(Message(html));
  ASSERT_EQ(first.All("content-id").size(), 1u);
  EXPECT_NE(first.Get("content-id"), second.Get("content-id"));
}

TEST_F(CkMhtTest, AKeptPictureIsReadOnceAndAgainWhenItChanges)
{
  // The converter reads through this cache; Keep marks the logo's path so its bytes are held after
  // the first read.
  CFileCache cache;
  m_Mht.put_FileCache(&cache);
  const std::string path = m_Home.Path("msg/logo.png");
  cache.Keep(path);
  EXPECT_EQ(ParseChecked(Message("<img src=\"logo.png\">")).Get("part:1:bytes-hex"), Hex(m_Png));

  // Kept: the part is made from what was read first, as long as the file is the same.
  const std::string other = PNG_SIGNATURE + std::string(m_Png.size() - PNG_SIGNATURE.size(), 'x');
  // The new bytes have the same size and the same leading signature, so only a reread would change
  // the hex result.
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteTestFile(path, other);
  // utimensat takes the access time and then the modification time; restoring the old ones leaves
  // size and times as they were before the rewrite, so the kept bytes are still served.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(ParseChecked(Message("<img src=\"logo.png\">")).Get("part:1:bytes-hex"), Hex(m_Png));

  // Changed (its time moves on): read again.
  const struct timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_EQ(ParseChecked(Message("<img src=\"logo.png\">")).Get("part:1:bytes-hex"), Hex(other));

  // Gone: the message fails, whatever was kept.
  std::remove(path.c_str());
  CkEmail email;
  EXPECT_FALSE(m_Mht.HtmlToEmail("<img src=\"logo.png\">", email));
}

}  // namespace
