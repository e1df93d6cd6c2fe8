/*
 * Builds messages through CkEmail setters and hands the text from GetMime to ParseChecked. That
 * parser's flattened keys (header:, address:, name:, part:N:, structure) let each test compare
 * decoded values rather than raw MIME. The fixture pins local time through TZ so Date headers
 * carry a known offset, then restores the previous TZ. Tests cover header encoding and folding,
 * refusal of values that would add header lines or recipients, and the charset and transfer
 * encoding chosen for bodies and attachments. They also cover recipient de-duplication and merging
 * a parsed message with later edits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

#include "MailTestSupport.h"
#include "mail/CkEmail.h"
#include "mail/CkString.h"
#include "support/TestHome.h"

namespace {

// 2025-06-03 12:05:09 UTC.
constexpr std::time_t SOME_DATE = 1748952309;

// Central European time without a zone database: the offset in the Date header is
// then known.
class CkEmailTest : public HomeTest
{
protected:
  // Saves any existing TZ before overwriting it. tzset must follow setenv, or the C library keeps
  // using the zone it read earlier.
  void SetUp() override
  {
    if (const char* tz = std::getenv("TZ"))
      m_OldTz = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  // An empty saved value is treated as TZ having been unset, so it is removed rather than set.
  // tzset runs again so later tests see the restored zone.
  void TearDown() override
  {
    if (m_OldTz.empty())
      unsetenv("TZ");
    else
      setenv("TZ", m_OldTz.c_str(), 1);
    tzset();
  }

  // TZ as found at SetUp; empty when it was not set.
  std::string m_OldTz;
};

TEST_F(CkEmailTest, PlainMessageCarriesHeadersRecipientsAndBody)
{
  CkEmail email;
  email.put_Charset("ISO-8859-1");
  // A fixed timestamp lets the Date header be matched exactly; under the fixture's rule its offset
  // comes out as +0200.
  email.put_EmailDate(SOME_DATE);
  // The text mixes a bare LF and a CRLF; the decoded body below shows both read back as LF.
  ASSERT_TRUE(email.SetMbPlainTextBody("ISO-8859-1", "Grüße, Anna!\nZweite Zeile\r\n"));
  EXPECT_TRUE(email.AddTo("", "bob@example.com, Ann Lee <ann@example.com>"));
  EXPECT_TRUE(email.AddCC("", "carl@example.com"));
  EXPECT_TRUE(email.AddBcc("", "secret@example.com"));
  // An empty list is accepted and adds no recipient.
  EXPECT_TRUE(email.AddBcc("", ""));
  email.put_Subject("Prüfung für Anna");
  email.put_From("Jörg Müller <joerg@example.com>");

  const std::string mime = email.GetMime();
  const CParsedMessage parsed = ParseChecked(mime);
  // Date is matched in the raw text because the check needs the exact day format and offset, not a
  // parsed value.
  EXPECT_NE(mime.find("Date: Tue, 3 Jun 2025 14:05:09 +0200\r\n"), std::string::npos);
  EXPECT_EQ(parsed.Get("header:subject"), "Prüfung für Anna");
  EXPECT_EQ(parsed.All("address:to"), (std::vector<std::string>{"bob@example.com", "ann@example.com"}));
  // Names line up with addresses; the bare address has an empty name.
  EXPECT_EQ(parsed.All("name:to"), (std::vector<std::string>{"", "Ann Lee"}));
  EXPECT_EQ(parsed.Get("address:cc"), "carl@example.com");
  EXPECT_EQ(parsed.Get("address:from"), "joerg@example.com");
  EXPECT_EQ(parsed.Get("name:from"), "Jörg Müller");
  EXPECT_EQ(parsed.Get("header:mime-version"), "1.0");
  EXPECT_NE(parsed.Get("header:message-id").find("@example.com>"), std::string::npos);
  // Bcc recipients appear neither as a header nor anywhere in the text, yet GetRecipients still
  // lists them at the end.
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_EQ(mime.find("secret"), std::string::npos);
  EXPECT_EQ(parsed.Get("structure"), "text/plain");
  EXPECT_EQ(parsed.Get("part:0:charset"), "iso-8859-1");
  EXPECT_EQ(parsed.Get("part:0:text"), "Grüße, Anna!\nZweite Zeile\n");
  // substr(0, 10) takes the hex of the first five raw body bytes, showing the text went out in the
  // declared single-byte charset rather than UTF-8.
  EXPECT_EQ(parsed.Get("part:0:bytes-hex").substr(0, 10), Hex("Gr\xFC\xDF" "e"));

  EXPECT_EQ(email.GetTo(0), "bob@example.com");
  // An index past the end gives an empty string rather than failing.
  EXPECT_EQ(email.GetTo(2), "");
  EXPECT_EQ(email.get_NumTo(), 2);
  EXPECT_EQ(email.GetFromAddress(), "joerg@example.com");
  // Order is To, then CC, then Bcc, each in the order added.
  EXPECT_EQ(email.GetRecipients(), (std::vector<std::string>{"bob@example.com", "ann@example.com",
                                                             "carl@example.com", "secret@example.com"}));
}

// One body case: the charset asked for, the text, the TextEncoding value, and the charset label
// and Content-Transfer-Encoding expected.
struct CBodyCase
{
  const char* m_Charset;
  const char* m_Text;
  int m_Encoding;
  const char* m_Label;
  const char* m_Transfer;
};

TEST_F(CkEmailTest, BodyIsLabelledWithTheCharsetItIsWrittenIn)
{
  const std::string longLine(1200, 'x');
  // The label falls back to utf-8 when the requested charset is empty, unknown, UTF-16, carries a
  // suffix, or cannot hold the text. With encoding 0, ASCII goes 7bit and other text
  // quoted-printable; 1 forces quoted-printable and 2 forces base64. The 1200-character ASCII line
  // still goes quoted-printable.
  const CBodyCase CASES[] = {
      {"ISO-8859-1", "plain text", 0, "iso-8859-1", "7bit"},
      {"ISO-8859-1", "café", 0, "iso-8859-1", "quoted-printable"},
      {"ISO-8859-1", "Łódź is not Latin-1", 0, "utf-8", "quoted-printable"},
      {"ISO-8859-2", "Zażółć gęślą jaźń", 0, "iso-8859-2", "quoted-printable"},
      {"GB2312", "中文邮件", 2, "gb2312", "base64"},
      {"", "café", 0, "utf-8", "quoted-printable"},
      {"no-such-charset", "café", 0, "utf-8", "quoted-printable"},
      {"UTF-16", "café", 0, "utf-8", "quoted-printable"},
      {"ISO-8859-1//TRANSLIT", "Łódź", 0, "utf-8", "quoted-printable"},
      {"ISO-8859-1", "plain text", 1, "iso-8859-1", "quoted-printable"},
      {"ISO-8859-1", "café", 2, "iso-8859-1", "base64"},
      {"utf-8", "trailing blanks   \nand = signs\tand tabs\t\n", 1, "utf-8", "quoted-printable"},
      {"utf-8", longLine.c_str(), 0, "utf-8", "quoted-printable"},
  };
  for (const auto& c : CASES) {
    CkEmail email;
    email.put_TextEncoding(c.m_Encoding);
    email.SetMbPlainTextBody(c.m_Charset, c.m_Text);
    const CParsedMessage parsed = ParseChecked(email.GetMime());
    EXPECT_EQ(parsed.Get("part:0:charset"), c.m_Label) << c.m_Charset << " " << c.m_Text;
    EXPECT_EQ(parsed.Get("part:0:cte"), c.m_Transfer) << c.m_Charset << " " << c.m_Text;
    // Decoding with the label must give back the original text, so label and bytes agree in every
    // row.
    EXPECT_EQ(parsed.Get("part:0:text"), c.m_Text) << c.m_Charset;
  }
}

TEST_F(CkEmailTest, ValuesCannotAddHeaderLinesOrRecipients)
{
  CkEmail email;
  email.SetMbPlainTextBody("utf-8", "body");
  email.put_Subject("Hello\r\nBcc: evil@example.com");
  email.put_From("Ann <ann@example.com>\nX-Evil: 1");
  // A list holding a line break is refused as a whole, adds no recipient, and the error text names
  // the address.
  EXPECT_FALSE(email.AddTo("", "bob@example.com\r\nBcc: evil@example.com"));
  // A single trailing CR is accepted and the address kept.
  EXPECT_TRUE(email.AddCC("", "carl@example.com\r"));
  // The field is accepted, but its line break is turned into blanks like the subject's, as the
  // expected value shows.
  EXPECT_TRUE(email.AddHeaderField("X-Note", "one\r\nBcc: evil@example.com"));

  const std::string mime = email.GetMime();
  const CParsedMessage parsed = ParseChecked(mime);
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_FALSE(parsed.Has("header:x-evil"));
  // CR and LF each became a blank, hence the two spaces, and the text after them stayed inside
  // Subject.
  EXPECT_EQ(parsed.Get("header:subject"), "Hello  Bcc: evil@example.com");
  EXPECT_EQ(parsed.Get("header:x-note"), "one  Bcc: evil@example.com");
  // Only the CC survives; the refused To and the rewritten From add no recipient.
  EXPECT_EQ(email.GetRecipients(), std::vector<std::string>{"carl@example.com"});
  EXPECT_NE(email.get_LastErrorText().find("bob@example.com"), std::string::npos);
}

// One AddHeaderField case: name, value, whether it is accepted, the lowercase field to look up,
// and the decoded value expected there, where empty means absent.
struct CHeaderCase
{
  const char* m_Name;
  const char* m_Value;
  bool m_Accepted;
  const char* m_Field;
  const char* m_Decoded;
};

TEST_F(CkEmailTest, HeaderFieldsAreCheckedAndEncoded)
{
  // A name holding a colon with an empty value is split at the first colon, and both sides are
  // trimmed. Refused: empty values, names with a blank or non-ASCII letter, an empty name,
  // recipient fields, Subject, Content-Type, and Reply-To without a usable address. Text that only
  // looks like an encoded word is kept literally.
  const CHeaderCase CASES[] = {
      {"X-Campaign: spring", "", true, "x-campaign", "spring"},
      {"  X-Campaign :  spring sale ", "", true, "x-campaign", "spring sale"},
      {"X-Campaign", "spring", true, "x-campaign", "spring"},
      {"X-Note: a: b", "", true, "x-note", "a: b"},
      {"Importance", "High", true, "importance", "High"},
      {"X-Note", "Grüße aus Köln", true, "x-note", "Grüße aus Köln"},
      {"X-Note", "=?utf-8?Q?looks_encoded?=", true, "x-note", "=?utf-8?Q?looks_encoded?="},
      {"Reply-To", "Jörg <joerg@example.com>", true, "reply-to", "Jörg <joerg@example.com>"},
      {"Disposition-Notification-To", "ann@example.com", true, "disposition-notification-to", "ann@example.com"},
      {"X-Campaign", "", false, "x-campaign", ""},
      {"Bad Name: x", "", false, "bad name", ""},
      {"X-Ünicode: v", "", false, "x-ünicode", ""},
      {": value", "", false, "", ""},
      {"Bcc: evil@example.com", "", false, "bcc", ""},
      {"To", "evil@example.com", false, "to", ""},
      {"Subject", "Other", false, "subject", "Subject"},
      {"Content-Type: text/html", "", false, "content-type", "text/plain; charset=\"utf-8\""},
      {"Reply-To", "not an address", false, "reply-to", ""},
  };
  for (const auto& c : CASES) {
    CkEmail email;
    email.SetMbPlainTextBody("utf-8", "body");
    email.put_Subject("Subject");
    EXPECT_EQ(email.AddHeaderField(c.m_Name, c.m_Value), c.m_Accepted) << c.m_Name;
    // A refused field is absent, or keeps the value the message gave it.
    const std::vector<std::string> expected =
        std::string(c.m_Decoded).empty() ? std::vector<std::string>() : std::vector<std::string>{c.m_Decoded};
    const CParsedMessage parsed = ParseChecked(email.GetMime());
    EXPECT_EQ(parsed.All(std::string("header:") + c.m_Field), expected) << c.m_Name;
  }
}

TEST_F(CkEmailTest, HeaderWordsUseTheMessageCharsetWhenItHoldsTheText)
{
  // Each row gives the message charset, a subject, and a fragment the raw text must contain. The
  // message charset names the encoded word when it can hold the text, and utf-8 does otherwise.
  const struct
  {
    const char* m_Charset;
    const char* m_Subject;
    const char* m_Word;
  } CASES[] = {
      {"ISO-8859-1", "Grüße aus Köln", "=?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?="},
      {"ISO-8859-1", "Łódź", "=?utf-8?"},
      {"GB2312", "中文邮件主题，中文邮件主题，中文邮件主题，中文邮件主题", "=?GB2312?B?"},
      {"", "Grüße", "=?utf-8?"},
  };
  for (const auto& c : CASES) {
    CkEmail email;
    email.put_Charset(c.m_Charset);
    email.SetMbPlainTextBody("utf-8", "body");
    email.put_Subject(c.m_Subject);
    // A display name that needs more than one encoded word is read back with blanks
    // between the words by Python's parser, against RFC 2047; names fit one word.
    const std::string name = std::string(c.m_Subject).substr(0, 15);
    email.AddTo("", name + " <bob@example.com>");
    const std::string mime = email.GetMime();
    const CParsedMessage parsed = ParseChecked(mime);
    // Searched in the raw text because parsing would hide which charset the encoded word used.
    EXPECT_NE(mime.find(c.m_Word), std::string::npos) << mime;
    EXPECT_EQ(parsed.Get("header:subject"), c.m_Subject);
    EXPECT_EQ(parsed.Get("name:to"), name);
  }
}

TEST_F(CkEmailTest, SameHeaderFieldIsReplacedNotRepeated)
{
  CkEmail email;
  email.SetMbPlainTextBody("utf-8", "body");
  // Field names compare ignoring case, so the next call replaces this value instead of adding a
  // second field.
  email.AddHeaderField("Importance", "Low");
  email.AddHeaderField("importance", "High");
  const CParsedMessage parsed = ParseChecked(email.GetMime());
  EXPECT_EQ(parsed.All("header:importance"), std::vector<std::string>{"High"});
}

TEST_F(CkEmailTest, LongHeadersAreFoldedAndReadBackWhole)
{
  std::string subject;
  for (int i = 0; i < 40; ++i)
    subject += "Wörter und Sätze " + std::to_string(i) + " ";
  subject += "中文 end";
  std::string to;
  for (int i = 0; i < 30; ++i)
    to += (i ? ", " : "") + std::string("Person Nummer ") + std::to_string(i) + " <p" + std::to_string(i) + "@example.com>";
  CkEmail email;
  email.SetMbPlainTextBody("utf-8", "body");
  email.put_Subject(subject);
  email.AddTo("", to);
  const std::string mime = email.GetMime();
  const CParsedMessage parsed = ParseChecked(mime);
  EXPECT_EQ(parsed.Get("header:subject"), subject);
  EXPECT_EQ(parsed.All("address:to").size(), 30u);
  // Every header line fits 78 characters once folded.
  const std::string headers = mime.substr(0, mime.find("\r\n\r\n"));
  std::size_t start = 0;
  while (start < headers.size()) {
    std::size_t end = headers.find("\r\n", start);
    end = end == std::string::npos ? headers.size() : end;
    // end - start is a line's length without its CRLF.
    EXPECT_LE(end - start, 78u) << headers.substr(start, end - start);
    // Skips the CRLF; when none remained, end equals headers.size() and the loop ends.
    start = end + 2;
  }
}

TEST_F(CkEmailTest, RecipientsAreSentToOnceEach)
{
  CkEmail email;
  email.AddTo("", "bob@example.com");
  // Duplicates are found ignoring case; the spelling seen first is the one kept.
  email.AddCC("", "BOB@EXAMPLE.COM");
  email.AddBcc("", "bob@example.com, ann@example.com");
  EXPECT_EQ(email.GetRecipients(), (std::vector<std::string>{"bob@example.com", "ann@example.com"}));
  email.ClearTo();
  email.ClearCC();
  email.ClearBcc();
  EXPECT_TRUE(email.GetRecipients().empty());
  EXPECT_EQ(email.GetTo(0), "");
}

TEST_F(CkEmailTest, AttachmentsKeepNameAndContent)
{
  std::string binary;
  for (int i = 0; i < 3000; ++i)
    binary += static_cast<char>(i * 7);
  WriteTestFile(m_Home.Path("msg/report.pdf"), binary);
  WriteTestFile(m_Home.Path("msg/files/Grüße an \"alle\".txt"), "hello\r\n");
  CkEmail email;
  // BaseFolder resolves the relative name used next; the second attachment passes an absolute path
  // instead.
  email.put_BaseFolder(m_Home.Path("msg"));
  email.SetMbPlainTextBody("utf-8", "see attached");
  CkString type;
  ASSERT_TRUE(email.AddFileAttachment("report.pdf", type));
  // The bytes are no PDF, so the reported type follows the file extension.
  EXPECT_EQ(type.str(), "application/pdf");
  ASSERT_TRUE(email.AddFileAttachment(m_Home.Path("msg/files/Grüße an \"alle\".txt"), type));
  EXPECT_EQ(type.str(), "text/plain");

  const CParsedMessage parsed = ParseChecked(email.GetMime());
  EXPECT_EQ(parsed.Get("structure"), "multipart/mixed(text/plain,application/pdf,text/plain)");
  EXPECT_EQ(parsed.Get("part:0:text"), "see attached");
  EXPECT_EQ(parsed.Get("part:1:filename"), "report.pdf");
  EXPECT_EQ(parsed.Get("part:1:disposition"), "attachment");
  EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(binary));
  // Non-ASCII letters and quotes in the file name come back intact after parameter encoding.
  EXPECT_EQ(parsed.Get("part:2:filename"), "Grüße an \"alle\".txt");
  EXPECT_EQ(parsed.Get("part:2:bytes-hex"), Hex("hello\r\n"));

  // Removes only the attachments; the body stays, and the message falls back to a single text
  // part.
  email.DropAttachments();
  EXPECT_EQ(ParseChecked(email.GetMime()).Get("structure"), "text/plain");
}

TEST_F(CkEmailTest, AnAttachedMessageGoesAs7bitOrAsPlainBytes)
{
  const std::string message = "From: a@example.com\nSubject: inner\n\nHello inside.\n";
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
    const char* m_Type;
    const char* m_Structure;
  } CASES[] = {
      {"note.eml", message, "message/rfc822", "multipart/mixed(text/plain,message/rfc822(text/plain))"},
      // A message/rfc822 part may not be base64: 8-bit text or over-long lines go as bytes.
      {"umlaut.eml", message + "Gr\xC3\xBC\xC3\x9F" "e\n", "application/octet-stream",
       "multipart/mixed(text/plain,application/octet-stream)"},
      {"long.eml", message + std::string(1200, 'x') + "\n", "application/octet-stream",
       "multipart/mixed(text/plain,application/octet-stream)"},
  };
  for (const auto& c : CASES) {
    WriteTestFile(m_Home.Path(c.m_Name), c.m_Bytes);
    CkEmail email;
    email.SetMbPlainTextBody("utf-8", "see attached");
    CkString type;
    ASSERT_TRUE(email.AddFileAttachment(m_Home.Path(c.m_Name), type));
    EXPECT_EQ(type.str(), c.m_Type);
    const std::string mime = email.GetMime();
    const CParsedMessage parsed = ParseChecked(mime);
    EXPECT_EQ(parsed.Get("structure"), c.m_Structure) << c.m_Name;
    if (std::string(c.m_Type) == "message/rfc822") {
      // The attached message keeps its name parameter and declares 7bit instead of being encoded.
      EXPECT_NE(mime.find("Content-Type: message/rfc822; name=\"note.eml\"\r\nContent-Transfer-Encoding: 7bit\r\n"),
                std::string::npos);
      EXPECT_EQ(parsed.Get("part:1:text"), "Hello inside.\n");
    } else {
      // Sent as generic bytes instead, the file goes base64 and must decode to exactly what was
      // written.
      EXPECT_EQ(parsed.Get("part:1:cte"), "base64") << c.m_Name;
      EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(c.m_Bytes)) << c.m_Name;
    }
  }
}

TEST_F(CkEmailTest, ATextAttachmentInUtf8IsLabelledSo)
{
  const struct
  {
    const char* m_Name;
    std::string m_Bytes;
    const char* m_Charset;  // as the reader sees it
  } CASES[] = {
      {"plain.txt", "Hello\n", "us-ascii"},
      {"utf8.txt", "Gr\xC3\xBC\xC3\x9F" "e\n", "utf-8"},
      {"utf8.csv", "Name\nJ\xC3\xB6rg\n", "utf-8"},
      // Bytes that are no UTF-8 are not labelled with a guess.
      {"cp1252.txt", "Gr\xFC\xDF" "e\n", "us-ascii"},
  };
  for (const auto& c : CASES) {
    WriteTestFile(m_Home.Path(c.m_Name), c.m_Bytes);
    CkEmail email;
    email.SetMbPlainTextBody("utf-8", "see attached");
    CkString type;
    ASSERT_TRUE(email.AddFileAttachment(m_Home.Path(c.m_Name), type));
    const CParsedMessage parsed = ParseChecked(email.GetMime());
    const std::string charset = parsed.Get("part:1:charset");
    // No charset parameter is read as us-ascii, the MIME default.
    EXPECT_EQ(charset.empty() ? "us-ascii" : charset, c.m_Charset) << c.m_Name;
    EXPECT_EQ(parsed.Get("part:1:bytes-hex"), Hex(c.m_Bytes)) << c.m_Name;
  }
}

TEST_F(CkEmailTest, UnreadableAttachmentFailsAndNamesTheFile)
{
  const std::string fifo = m_Home.Path("pipe.txt");
  // A FIFO is neither a regular file nor missing, and reading it could block without a writer, so
  // it must be refused.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each of these must fail, put the path in the error text, and leave the message without an
  // attachment part.
  const std::string paths[] = {m_Home.Path("missing.pdf"), m_Home.Root(), fifo, ""};
  for (const auto& path : paths) {
    CkEmail email;
    CkString type;
    EXPECT_FALSE(email.AddFileAttachment(path, type)) << path;
    EXPECT_NE(email.get_LastErrorText().find(path), std::string::npos) << email.get_LastErrorText();
    EXPECT_EQ(ParseChecked(email.GetMime()).Get("structure"), "text/plain") << path;
  }
}

TEST_F(CkEmailTest, ParsedMessageTakesRecipientsSubjectAndAttachmentsOnTop)
{
  const std::string text =
      "From: Old Sender <old@example.com>\n"
      "To: first@example.com\n"
      "Bcc: hidden@example.com\n"
      "Subject: =?utf-8?Q?Gr=C3=BC=C3=9Fe?=\n"
      "X-Custom: kept\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/alternative; boundary=\"alt\"\n"
      "\n"
      "preamble\n"
      "--alt\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: 8bit\n"
      "\n"
      "Grüße als Text\n"
      "--alt\n"
      "Content-Type: text/html; charset=utf-8\n"
      "\n"
      "<p>Grüße</p>\n"
      "--alt--\n";
  WriteTestFile(m_Home.Path("a.pdf"), "%PDF-1.4");
  CkEmail email;
  email.put_EmailDate(SOME_DATE);
  // 2 asks for base64 on the HTML part, which part:1:cte checks below.
  email.put_HtmlEncoding(2);
  // Parsing keeps headers such as X-Custom along with the Bcc recipient; the calls that follow add
  // to or replace them.
  ASSERT_TRUE(email.SetFromMimeText(text));
  // Adds to the To list taken from the text instead of replacing it.
  EXPECT_TRUE(email.AddTo("", "second@example.com"));
  // Replaces the sender that came from the parsed text.
  email.put_From("New <new@example.com>");
  CkString type;
  ASSERT_TRUE(email.AddFileAttachment(m_Home.Path("a.pdf"), type));

  const std::string mime = email.GetMime();
  const CParsedMessage parsed = ParseChecked(mime);
  // Adding an attachment wraps the parsed multipart/alternative inside a new multipart/mixed.
  EXPECT_EQ(parsed.Get("structure"), "multipart/mixed(multipart/alternative(text/plain,text/html),application/pdf)");
  EXPECT_EQ(parsed.All("address:to"), (std::vector<std::string>{"first@example.com", "second@example.com"}));
  EXPECT_EQ(parsed.Get("address:from"), "new@example.com");
  EXPECT_EQ(parsed.Get("header:subject"), "Grüße");
  EXPECT_EQ(parsed.Get("header:x-custom"), "kept");
  // MIME-Version appears once, though the parsed text already had one.
  EXPECT_EQ(parsed.All("header:mime-version").size(), 1u);
  // The date set before parsing still supplies the Date header.
  EXPECT_NE(mime.find("Date: Tue, 3 Jun 2025 14:05:09 +0200\r\n"), std::string::npos);
  EXPECT_FALSE(parsed.Has("header:bcc"));
  // The parsed Bcc stays a recipient though it is no longer written as a header.
  EXPECT_EQ(email.GetRecipients(),
            (std::vector<std::string>{"first@example.com", "second@example.com", "hidden@example.com"}));
  // The raw 8-bit parts went into a transfer form: text as asked by default, HTML in base64.
  EXPECT_EQ(parsed.Get("part:0:cte"), "quoted-printable");
  EXPECT_EQ(parsed.Get("part:0:text"), "Grüße als Text");
  EXPECT_EQ(parsed.Get("part:1:cte"), "base64");
  EXPECT_EQ(parsed.Get("part:1:text"), "<p>Grüße</p>");
  EXPECT_EQ(parsed.Get("part:2:bytes-hex"), Hex("%PDF-1.4"));
}

TEST_F(CkEmailTest, EmptyMimeTextIsRefused)
{
  CkEmail email;
  email.SetMbPlainTextBody("utf-8", "kept");
  // Empty text fails and leaves the earlier body in place, as the next check shows.
  EXPECT_FALSE(email.SetFromMimeText(""));
  EXPECT_EQ(ParseChecked(email.GetMime()).Get("part:0:text"), "kept");
}

TEST_F(CkEmailTest, FromWithoutAddressGivesNoEnvelopeSender)
{
  CkEmail email;
  email.put_From("Just A Name");
  // No address yields an empty envelope sender, and the error text quotes the value given.
  EXPECT_EQ(email.GetFromAddress(), "");
  EXPECT_NE(email.get_LastErrorText().find("Just A Name"), std::string::npos);
}

}  // namespace
