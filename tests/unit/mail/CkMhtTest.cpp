#include <gtest/gtest.h>

#include <set>

#include "MailTestSupport.h"
#include "mail/CkEmail.h"
#include "mail/CkMht.h"
#include "mail/CkString.h"
#include "support/TestHome.h"

namespace {

class CkMhtTest : public HomeTest
{
protected:
  void SetUp() override
  {
    for (int i = 0; i < 700; ++i) {
      m_Png += static_cast<char>(i * 13 + 1);
      m_Gif += static_cast<char>(i * 5 + 3);
    }
    WriteTestFile(m_Home.Path("msg/logo.png"), m_Png);
    WriteTestFile(m_Home.Path("msg/sub dir/bg.gif"), m_Gif);
  }

  CkMht Converter(const std::string& charset = "utf-8", int encoding = 0)
  {
    CkMht mht;
    mht.put_UseCids(true);
    mht.put_EmbedLocalOnly(true);
    mht.put_BaseFolder(m_Home.Path("msg"));
    mht.put_Charset(charset);
    mht.put_HtmlEncoding(encoding);
    return mht;
  }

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
      "<img src=\"missing.png\"><img src=\"sub dir\"><img src=\"file://otherhost/x.png\">\n"
      "<!-- <img src=\"logo.png\"> --><script>var s = '<img src=\"logo.png\">';</script>\n"
      "<a href=\"mailto:bob@example.com\">mail</a></body></html>";
  const std::string mime = Converter().HtmlToEML(html);
  const CParsedMessage parsed = ParseChecked(mime);
  EXPECT_EQ(parsed.Get("structure"), "multipart/related(text/html,image/gif,image/png)");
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
                           "\"missing.png\"", "\"sub dir\"", "\"file://otherhost/x.png\"", "<!-- <img src=\"logo.png\"> -->",
                           "'<img src=\"logo.png\">'", "mailto:bob@example.com", "alt=x"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  }
  EXPECT_EQ(text.find("src=\"logo.png\"><IMG"), std::string::npos);
}

TEST_F(CkMhtTest, MessageRoundTripsThroughTheEmailWithEverythingAddedOnTop)
{
  WriteTestFile(m_Home.Path("msg/terms.pdf"), "%PDF-terms");
  const std::string mime = Converter("ISO-8859-1", 1).HtmlToEML("<p>Grüße <img src=\"logo.png\"></p>");
  CkEmail email;
  email.put_Charset("ISO-8859-1");
  email.put_BaseFolder(m_Home.Path("msg"));
  ASSERT_TRUE(email.SetFromMimeText(mime));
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
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_EQ(email.GetRecipients().size(), 3u);
}

struct CHtmlCharsetCase
{
  const char* m_Charset;
  const char* m_Html;
  int m_Encoding;
  const char* m_Label;
  const char* m_Transfer;
  const char* m_Meta;  // what the <meta> declaration says afterwards
};

TEST_F(CkMhtTest, HtmlPartAndItsMetaDeclarationNameTheCharsetSent)
{
  const CHtmlCharsetCase CASES[] = {
      {"ISO-8859-1", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"><p>Grüße</p>", 0,
       "iso-8859-1", "quoted-printable", "content=\"text/html; charset=ISO-8859-1\""},
      {"ISO-8859-1", "<meta charset=\"windows-1252\"><p>Łódź</p>", 0, "utf-8", "quoted-printable",
       "<meta charset=\"utf-8\">"},
      {"", "<meta charset=UTF-8><p>plain</p>", 0, "utf-8", "7bit", "<meta charset=utf-8>"},
      {"ISO-8859-1", "<p>plain</p>", 2, "iso-8859-1", "base64", ""},
      {"GB2312", "<p>中文</p>", 0, "gb2312", "quoted-printable", ""},
  };
  for (const auto& c : CASES) {
    const CParsedMessage parsed = ParseChecked(Converter(c.m_Charset, c.m_Encoding).HtmlToEML(c.m_Html));
    EXPECT_EQ(parsed.Get("structure"), "text/html") << c.m_Html;
    EXPECT_EQ(parsed.Get("part:0:charset"), c.m_Label) << c.m_Html;
    EXPECT_EQ(parsed.Get("part:0:cte"), c.m_Transfer) << c.m_Html;
    EXPECT_NE(parsed.Get("part:0:text").find(c.m_Meta), std::string::npos) << parsed.Get("part:0:text");
  }
}

TEST_F(CkMhtTest, WithoutCidsNothingIsEmbedded)
{
  CkMht mht = Converter();
  mht.put_UseCids(false);
  const CParsedMessage parsed = ParseChecked(mht.HtmlToEML("<img src=\"logo.png\">"));
  EXPECT_EQ(parsed.Get("structure"), "text/html");
  EXPECT_EQ(parsed.Get("part:0:text"), "<img src=\"logo.png\">");
}

TEST_F(CkMhtTest, EachMessageGetsItsOwnContentIds)
{
  const std::string html = "<img src=\"logo.png\">";
  const CParsedMessage first = ParseChecked(Converter().HtmlToEML(html));
  const CParsedMessage second = ParseChecked(Converter().HtmlToEML(html));
  ASSERT_EQ(first.All("content-id").size(), 1u);
  EXPECT_NE(first.Get("content-id"), second.Get("content-id"));
}

}  // namespace
