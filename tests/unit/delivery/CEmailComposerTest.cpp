/*
 * Tests CEmailComposer, which turns the document's To, From, Subject, body and attachment lines
 * plus one mailing-list record into a MIME message; each result is checked by parsing it back. The
 * fixture loads a two-record text list and places the message file, the attachments and a picture
 * in a project folder apart from the current folder. It also resets the options, so each test
 * starts from a plain-text message. Compose and ComposeFailure each call Prepare and then
 * ComposeEmail for one record, expecting success or failure. Tests reuse one composer across
 * records and table rows. A table-backed list lets values hold line breaks and markup, to check
 * that list values add no headers, recipients, attachments or embedded files and lead out of no
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeliveryFixtures.h"
#include "delivery/CEmailComposer.h"
#include "lists/IMailingList.h"
#include "settings/COptionsDlg.h"
#include "unit/mail/MailTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Record 0 has a boss address, an attachment that exists and a non-ASCII note. Record 1 has no
// boss, an attachment that is never written and an empty note.
const char* const LIST = "First,Last,Email,Boss,File,Note\r\n"
                         "Anna,Müller,anna@example.com,boss@example.com,anna.pdf,Grüße\r\n"
                         "Bob,Stone,bob@example.com,,missing.pdf,\r\n";

// Binary bytes, so that a picture or attachment that is not carried byte for byte shows.
std::string Bytes(std::size_t size, int seed)
{
  // Byte i is (i*131 + seed) mod 256, so neighbouring bytes differ and seeds differ: size 3 with
  // seed 1 gives 1, 132, 7.
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i)
    bytes += static_cast<char>((i * 131 + static_cast<std::size_t>(seed)) & 0xFF);
  return bytes;
}

// The parsed message's leaf part whose file name is name; -1 when none.
int PartNamed(const CParsedMessage& parsed, const std::string& name)
{
  // Parts are numbered from 0 with no gaps, so the first index without a type ends the search.
  for (int n = 0; parsed.Has("part:" + std::to_string(n) + ":type"); ++n) {
    if (parsed.Get("part:" + std::to_string(n) + ":filename") == name)
      return n;
  }
  return -1;
}

// Reads one attribute of a numbered part; e.g. part 2's "disposition" is the key
// "part:2:disposition".
std::string PartValue(const CParsedMessage& parsed, int part, const std::string& what)
{
  return parsed.Get("part:" + std::to_string(part) + ":" + what);
}

// No header line of the message starts with name.
bool HasHeaderLine(const std::string& mime, const std::string& name)
{
  // The head is everything before the first blank line, or the whole text when there is none. The
  // result is true when a line of the head starts with name and a colon, either at the very start
  // or right after a CRLF, so a name inside another header's value does not count.
  const std::string head = mime.substr(0, mime.find("\r\n\r\n"));
  return head.rfind(name + ":", 0) == 0 || head.find("\r\n" + name + ":") != std::string::npos;
}

// m_Doc and m_Home come from DocumentTest.
class CEmailComposerTest : public DocumentTest
{
protected:
  void SetUp() override
  {
    // Baseline message settings; tests that need wrapping or another charset save their own before
    // composing.
    LoadList(LIST);
    SaveMessageSettings(0, "76");
    // The project's files lie in a folder of their own, not the current one.
    std::filesystem::create_directories(m_Home.Path("project/pics"));
    std::filesystem::create_directories(m_Home.Path("project/files"));
    // Relative attachment and picture paths are read from this file's folder, as the later tests
    // show.
    m_Doc.GetFiles().SetMessageFile(m_Home.Path("project/message.msg"));
    WriteTestFile(m_Home.Path("project/anna.pdf"), m_AnnaPdf);
    WriteTestFile(m_Home.Path("project/files/price list.pdf"), m_PriceList);
    WriteTestFile(m_Home.Path("project/pics/logo.png"), m_Logo);
    // Each record's own address, so every record has a recipient.
    m_Doc.SetTo("[[Email]]");
    m_Doc.SetFrom("\"Shop Team\" <shop@example.com>\r\n");
    m_Doc.SetSubject("Hello [[First]]");
    m_Doc.SetBody("Dear [[First]]");
    COptionsDlg& options = m_Doc.GetOptions();
    // Set so that each test starts from a plain, normal-importance message with no read receipt,
    // reply-to address or user header.
    options.m_MessageFormat = MF_PLAIN_TEXT;
    options.m_Importance = IMP_NORMAL;
    options.m_bReadReceipt = 0;
    options.m_ReplyToAddress.clear();
    options.m_UserHeader.clear();
  }

  CParsedMessage Compose(int record)
  {
    // Prepare runs with default settings before each compose here.
    m_Composer.Prepare(CMessageSettings());
    std::string failure;
    // Both a true result and an empty failure text are required, so a success that still leaves a
    // failure text is caught.
    EXPECT_TRUE(m_Composer.ComposeEmail(record, failure)) << failure;
    EXPECT_EQ(failure, "");
    return ParseChecked(m_Composer.GetEmail().GetMime());
  }

  std::string ComposeFailure(int record)
  {
    m_Composer.Prepare(CMessageSettings());
    std::string failure;
    // Returns the failure text, so a test can check which value, path or file it names.
    EXPECT_FALSE(m_Composer.ComposeEmail(record, failure));
    return failure;
  }

  const std::string m_AnnaPdf = Bytes(3000, 1);
  const std::string m_PriceList = Bytes(700, 2);
  // An 8-byte fixed prefix followed by pattern bytes, so the embedded part can be compared byte
  // for byte.
  const std::string m_Logo = std::string("\x89PNG\r\n\x1a\n", 8) + Bytes(5000, 3);
  // One composer over m_Doc, reused by every compose in a test.
  CEmailComposer m_Composer{m_Doc};
};

TEST_F(CEmailComposerTest, PlainMessageCarriesTheMergedRecord)
{
  // Wraps at column 10. The To line mixes a named address, a cc: entry and a bcc: entry, separated
  // by ';' and ','.
  SaveMessageSettings(1, "10");
  m_Doc.SetTo("[[First]] [[Last]] <[[Email]]>;cc:[[Boss]],bcc:audit@example.com");
  m_Doc.SetSubject("Für [[First]]: Ihre Bestellung");
  m_Doc.SetBody("Liebe [[First]],\r\nGrüße aus Köln. [[Note]]\r\n");

  const CParsedMessage parsed = Compose(0);
  EXPECT_EQ(parsed.Get("header:subject"), "Für Anna: Ihre Bestellung");
  EXPECT_EQ(parsed.All("address:to"), Strings{"anna@example.com"});
  EXPECT_EQ(parsed.All("name:to"), Strings{"Anna Müller"});
  EXPECT_EQ(parsed.All("address:cc"), Strings{"boss@example.com"});
  EXPECT_EQ(parsed.Get("address:from"), "shop@example.com");
  EXPECT_EQ(parsed.Get("name:from"), "Shop Team");
  EXPECT_TRUE(parsed.Has("header:date"));
  // The bcc address counts as a recipient of the email object but never appears in the MIME text,
  // as the search for "audit" confirms.
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_EQ(parsed.Get("structure"), "text/plain");
  EXPECT_EQ(parsed.Get("part:0:charset"), "iso-8859-1");
  // Wrapped at column 10, after the blank that passes it.
  EXPECT_EQ(parsed.Get("part:0:text"), "Liebe Anna,\nGrüße aus Köln. \nGrüße\n");

  const CkEmail& email = m_Composer.GetEmail();
  EXPECT_EQ(email.GetMime().find("audit"), std::string::npos);
  EXPECT_EQ(email.GetRecipients(), (Strings{"anna@example.com", "boss@example.com", "audit@example.com"}));
  EXPECT_EQ(email.GetTo(0), "anna@example.com");

  // Bob has no boss: his "cc:" entry is empty and adds nobody.
  const CParsedMessage bob = Compose(1);
  // The fixed bcc entry still counts for this record.
  EXPECT_EQ(bob.All("address:to"), Strings{"bob@example.com"});
  EXPECT_FALSE(bob.Has("header:cc"));
  EXPECT_EQ(m_Composer.GetEmail().GetRecipients(), (Strings{"bob@example.com", "audit@example.com"}));
}

// One row per combination: format, charset setting, text and HTML encoding choices, the body
// before and after merging, and the charset label and transfer encoding expected on the part.
struct CCharsetCase
{
  int m_Format;
  const char* m_Charset;
  int m_TextEncode;
  int m_HtmlEncode;
  const char* m_Body;
  const char* m_Merged;
  const char* m_Label;
  const char* m_Transfer;
};

TEST_F(CEmailComposerTest, BodyGoesOutInTheCharsetAndEncodingOfTheSettings)
{
  const CCharsetCase CASES[] = {
      {MF_PLAIN_TEXT, "ISO-8859-1", 0, 0, "café [[First]]", "café Anna", "iso-8859-1", "quoted-printable"},
      {MF_PLAIN_TEXT, "ISO-8859-1", 0, 0, "plain [[First]]", "plain Anna", "iso-8859-1", "7bit"},
      {MF_PLAIN_TEXT, "ISO-8859-1", 1, 2, "plain [[First]]", "plain Anna", "iso-8859-1", "quoted-printable"},
      {MF_PLAIN_TEXT, "ISO-8859-2", 2, 0, "Zażółć [[First]]", "Zażółć Anna", "iso-8859-2", "base64"},
      // Text the charset cannot hold goes out as UTF-8, labelled so.
      {MF_PLAIN_TEXT, "ISO-8859-1", 0, 0, "Łódź [[First]]", "Łódź Anna", "utf-8", "quoted-printable"},
      // A charset stored by its place in the table.
      {MF_PLAIN_TEXT, "3", 0, 0, "ąčė [[First]]", "ąčė Anna", "iso-8859-4", "quoted-printable"},
      {MF_HTML, "ISO-8859-1", 2, 0, "<p>café [[First]]</p>", "<p>café Anna</p>", "iso-8859-1", "quoted-printable"},
      {MF_HTML, "ISO-8859-1", 0, 2, "<p>café [[First]]</p>", "<p>café Anna</p>", "iso-8859-1", "base64"},
      {MF_HTML, "ISO-8859-2", 0, 1, "<p>[[First]]</p>", "<p>Anna</p>", "iso-8859-2", "quoted-printable"},
  };
  // The subject is checked on every row, so no charset or encoding choice may change how it is
  // merged.
  m_Doc.SetSubject("Grüße an [[First]] [[Last]]");
  for (const auto& c : CASES) {
    // Settings are saved again for each row; m_Format chooses plain text or HTML.
    SaveMessageSettings(0, "76", c.m_Charset, c.m_TextEncode, c.m_HtmlEncode);
    m_Doc.GetOptions().m_MessageFormat = c.m_Format;
    m_Doc.SetBody(c.m_Body);
    const CParsedMessage parsed = Compose(0);
    EXPECT_EQ(parsed.Get("structure"), c.m_Format == MF_HTML ? "text/html" : "text/plain") << c.m_Body;
    EXPECT_EQ(parsed.Get("part:0:charset"), c.m_Label) << c.m_Body;
    EXPECT_EQ(parsed.Get("part:0:cte"), c.m_Transfer) << c.m_Body;
    EXPECT_EQ(parsed.Get("part:0:text"), c.m_Merged) << c.m_Body;
    EXPECT_EQ(parsed.Get("header:subject"), "Grüße an Anna Müller") << c.m_Body;
  }
}

TEST_F(CEmailComposerTest, HtmlMessageEmbedsItsPicturesAndCarriesItsAttachments)
{
  m_Doc.GetOptions().m_MessageFormat = MF_HTML;
  m_Doc.SetBody("<html><body><p>Hallo [[First]]</p><img src=\"pics/logo.png\">"
                "<table background='pics/logo.png'></table>"
                "<img src=\"http://example.com/remote.png\"></body></html>");
  // The blanks around entries and the trailing ';' are dropped; [[File]] merges to the record's
  // own file, anna.pdf for record 0.
  m_Doc.SetAttach(" files/price list.pdf ; [[File]] ;");

  const CParsedMessage parsed = Compose(0);
  // The related group of HTML and one picture comes first, then the two attachments.
  EXPECT_EQ(parsed.Get("structure"),
            "multipart/mixed(multipart/related(text/html,image/png),application/pdf,application/pdf)");
  const std::string html = parsed.Get("part:0:text");
  EXPECT_NE(html.find("<p>Hallo Anna</p>"), std::string::npos);
  // A web address stays in the HTML as written and is not embedded.
  EXPECT_NE(html.find("src=\"http://example.com/remote.png\""), std::string::npos);
  // One picture, embedded once, and both references point at it.
  EXPECT_EQ(parsed.Get("cid-references"), "2");
  EXPECT_FALSE(parsed.Has("cid-unmatched"));
  EXPECT_EQ(parsed.All("content-id").size(), 1u);
  const int picture = PartNamed(parsed, "logo.png");
  ASSERT_GE(picture, 0);
  // The embedded picture must equal m_Logo byte for byte, compared in hex.
  EXPECT_EQ(PartValue(parsed, picture, "bytes-hex"), Hex(m_Logo));

  const struct
  {
    const char* m_Name;
    const std::string& m_Bytes;
  } ATTACHMENTS[] = {{"price list.pdf", m_PriceList}, {"anna.pdf", m_AnnaPdf}};
  for (const auto& a : ATTACHMENTS) {
    const int part = PartNamed(parsed, a.m_Name);
    ASSERT_GE(part, 0) << a.m_Name;
    EXPECT_EQ(PartValue(parsed, part, "disposition"), "attachment") << a.m_Name;
    EXPECT_EQ(PartValue(parsed, part, "bytes-hex"), Hex(a.m_Bytes)) << a.m_Name;
  }
  EXPECT_EQ(parsed.Get("address:to"), "anna@example.com");
  EXPECT_EQ(parsed.Get("address:from"), "shop@example.com");
}

TEST_F(CEmailComposerTest, AttachmentThatCannotBeReadFailsTheRecord)
{
  // Record 0 composes with both files before record 1 fails on its own.
  m_Doc.SetAttach("files/price list.pdf;[[File]]");
  Compose(0);
  // Bob's file does not exist: his message is not sent without it.
  const std::string failure = ComposeFailure(1);
  EXPECT_NE(failure.find("missing.pdf"), std::string::npos) << failure;

  // A folder is no file to attach, nor is a path from the current folder.
  m_Doc.SetAttach("pics");
  // project/pics exists but is a folder, so the failure names it.
  EXPECT_NE(ComposeFailure(0).find("pics"), std::string::npos);
  const std::filesystem::path currentFolder = std::filesystem::current_path();
  // The current folder now holds price list.pdf, yet a bare name is not looked up there; the
  // folder is set back afterwards.
  std::filesystem::current_path(m_Home.Path("project/files"));
  m_Doc.SetAttach("price list.pdf");
  EXPECT_NE(ComposeFailure(0).find("price list.pdf"), std::string::npos);
  std::filesystem::current_path(currentFolder);
}

TEST_F(CEmailComposerTest, CheckAttachmentsTestsTheFilesTheLineNames)
{
  // Each row is an attachment line and whether CheckAttachments finds every file. An empty line or
  // one of separators only counts as all there; relative names resolve in the project folder, and
  // an absolute path is used as given.
  const struct
  {
    std::string m_Attach;
    bool m_AllThere;
  } CASES[] = {
      {"", true},
      {" ; ;", true},
      {"anna.pdf", true},
      {"anna.pdf ; files/price list.pdf", true},
      {m_Home.Path("project/anna.pdf"), true},
      {"anna.pdf;missing.pdf", false},
      {"missing.pdf;anna.pdf", false},
      // Merged per record: never opened here.
      {"[[File]];anna.pdf", true},
      {"files/[[File]]", true},
      {"pics", false},
  };
  for (const auto& c : CASES) {
    m_Doc.SetAttach(c.m_Attach);
    m_Composer.Prepare(CMessageSettings());
    // CheckAttachments is called after Prepare, in the same order the other tests compose.
    EXPECT_EQ(m_Composer.CheckAttachments(), c.m_AllThere) << c.m_Attach;
  }
}

TEST_F(CEmailComposerTest, OptionHeadersFollowTheOptions)
{
  const struct
  {
    int m_Importance;
    const char* m_Header;
  } IMPORTANCE[] = {{IMP_NORMAL, ""}, {IMP_LOW, "Low"}, {IMP_HIGH, "High"}};
  // Normal importance writes no Importance header; low and high write their word.
  for (const auto& c : IMPORTANCE) {
    m_Doc.GetOptions().m_Importance = c.m_Importance;
    const CParsedMessage parsed = Compose(0);
    EXPECT_EQ(parsed.Has("header:importance"), *c.m_Header != '\0');
    EXPECT_EQ(parsed.Get("header:importance"), c.m_Header);
    // With the receipt off and no reply-to address, neither header appears.
    EXPECT_FALSE(parsed.Has("header:disposition-notification-to"));
    EXPECT_FALSE(parsed.Has("header:reply-to"));
  }

  COptionsDlg& options = m_Doc.GetOptions();
  options.m_bReadReceipt = 1;
  options.m_ReplyToAddress = "Replies <replies@example.com>";
  // The user header is folded over two lines, and the parser reads it back unfolded as "spring
  // 2025".
  options.m_UserHeader = "X-Campaign:\r\n spring 2025\r\n";
  m_Doc.SetFrom("\"[[First]] from the Shop\" <shop@example.com>\r\n");
  const CParsedMessage parsed = Compose(0);
  EXPECT_EQ(parsed.Get("name:from"), "Anna from the Shop");
  // The receipt goes to the From line as the message holds it, fields unmerged.
  EXPECT_EQ(parsed.Get("header:disposition-notification-to"), "\"[[First]] from the Shop\" <shop@example.com>");
  EXPECT_EQ(parsed.Get("address:reply-to"), "replies@example.com");
  EXPECT_EQ(parsed.Get("header:x-campaign"), "spring 2025");
  // High is left from the importance loop above, which ended on IMP_HIGH.
  EXPECT_EQ(parsed.Get("header:importance"), "High");
}

// The From line is read once for all the messages that carry the same one; each
// message still carries its own.
TEST_F(CEmailComposerTest, EveryMessageCarriesItsOwnSender)
{
  m_Doc.SetFrom("\"[[First]] from the Shop\" <shop@example.com>");
  // Composing record 0, then 1, then 0 again shows that the sender is merged for each record and
  // not kept from the compose before.
  EXPECT_EQ(Compose(0).Get("name:from"), "Anna from the Shop");
  EXPECT_EQ(Compose(1).Get("name:from"), "Bob from the Shop");
  EXPECT_EQ(Compose(0).Get("name:from"), "Anna from the Shop");
  m_Doc.SetFrom("[[First]]");
  // A merged From that holds no address fails, and the failure quotes what it merged to for that
  // record.
  EXPECT_EQ(ComposeFailure(1), "The From line holds no e-mail address: Bob");
  m_Doc.SetFrom("Shop <shop@example.com>");
  for (const int record : {0, 1, 0})
    EXPECT_EQ(Compose(record).Get("address:from"), "shop@example.com");
}

TEST_F(CEmailComposerTest, TextTheMessageCannotCarryFailsTheRecord)
{
  // Each row sets one line to text the message cannot carry and names what the failure must
  // contain: a To entry that is no address, a cc entry with a leading blank, a From whose field is
  // not in the list, a From without an address, a reply-to that is no address, a user header that
  // would set Subject, and one without a colon.
  const struct
  {
    const char* m_To;
    const char* m_From;
    const char* m_ReplyTo;
    const char* m_UserHeader;
    const char* m_Named;
  } CASES[] = {
      // A recipient is never silently left out, nor written "CC:" or " cc:".
      {"[[Email]];[[First]]", "shop@example.com", "", "", "Anna"},
      {"[[Email]]; cc:[[Boss]]", "shop@example.com", "", "", "cc:boss@example.com"},
      {"[[Email]]", "[[Nobody]]", "", "", "From"},
      {"[[Email]]", "The Shop", "", "", "The Shop"},
      {"[[Email]]", "shop@example.com", "not an address", "", "not an address"},
      {"[[Email]]", "shop@example.com", "", "Subject: another subject", "Subject"},
      {"[[Email]]", "shop@example.com", "", "No header here", "No header here"},
  };
  for (const auto& c : CASES) {
    m_Doc.SetTo(c.m_To);
    m_Doc.SetFrom(c.m_From);
    m_Doc.GetOptions().m_ReplyToAddress = c.m_ReplyTo;
    m_Doc.GetOptions().m_UserHeader = c.m_UserHeader;
    const std::string failure = ComposeFailure(0);
    EXPECT_NE(failure.find(c.m_Named), std::string::npos) << failure;
  }
}

TEST_F(CEmailComposerTest, EveryRecordStartsFromAnEmptyMessage)
{
  // The address of the email object is kept to show that the same object is reused between records
  // rather than replaced.
  CkEmail* const email = &m_Composer.GetEmail();
  m_Doc.GetOptions().m_Importance = IMP_HIGH;
  m_Doc.GetOptions().m_UserHeader = "X-First: yes";
  m_Doc.SetTo("[[Email]];cc:[[Boss]]");
  m_Doc.SetAttach("anna.pdf");
  // Record 0 gets a cc, an attachment, high importance and a user header.
  EXPECT_EQ(Compose(0).Get("structure"), "multipart/mixed(text/plain,application/pdf)");

  m_Doc.GetOptions().m_Importance = IMP_NORMAL;
  m_Doc.GetOptions().m_UserHeader.clear();
  m_Doc.SetAttach("");
  // Record 1 has no boss and the options are cleared, so none of record 0's additions may remain.
  const CParsedMessage parsed = Compose(1);
  EXPECT_EQ(parsed.Get("structure"), "text/plain");
  EXPECT_FALSE(parsed.Has("header:importance"));
  EXPECT_FALSE(parsed.Has("header:x-first"));
  EXPECT_FALSE(parsed.Has("header:cc"));
  EXPECT_EQ(&m_Composer.GetEmail(), email);
}

// A database list, whose values may hold line breaks that a text list cannot.
class CTableList : public IMailingList
{
public:
  // Open always succeeds, and each row's values are returned exactly as given, line breaks
  // included.
  CTableList(Strings names, std::vector<Strings> rows) : m_Names(std::move(names)), m_Rows(std::move(rows)) {}
  bool Open(const CListSource&, IMessageBox&, CListOpenFailure&) override { return true; }
  const std::vector<std::string>& GetFieldNames() const override { return m_Names; }
  int GetRecordCount() const override { return static_cast<int>(m_Rows.size()); }
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override
  {
    values = m_Rows[static_cast<std::size_t>(record)];
    count = static_cast<int>(values.size());
    return true;
  }
  void Close() override {}

private:
  Strings m_Names;
  std::vector<Strings> m_Rows;
};

TEST_F(CEmailComposerTest, ListValuesCannotAddHeaderLinesOrRecipients)
{
  // A CRLF and a Bcc line, put in turn into the address, the subject and the boss value.
  const std::string INJECTED = "\r\nBcc: x@evil.example";
  m_Doc.SetMailingList(std::make_unique<CTableList>(
      Strings{"Email", "Boss", "Subject"},
      std::vector<Strings>{{"a@example.com" + INJECTED, "", "Hi"},
                           {"b@example.com", "", "Hi" + INJECTED},
                           {"c@example.com", "d@example.com" + INJECTED, "Hi"}}));
  // The list must load before any compose.
  m_Doc.SetListSource(LSK_ACCESS, m_Home.Path("list.mdb"), "");
  ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
  m_Doc.SetTo("[[Email]],cc:[[Boss]]");
  m_Doc.SetSubject("[[Subject]]");
  m_Doc.SetFrom("[[Subject]] <shop@example.com>");

  // Records 0 and 2 carry the added text in a To entry and in a cc entry.
  for (const int record : {0, 2}) {
    // The address and the text after it are one entry, which is no address: the
    // record fails rather than going out to somebody else.
    const std::string failure = ComposeFailure(record);
    EXPECT_NE(failure.find("Bcc: x@evil.example"), std::string::npos) << failure;
    const CkEmail& email = m_Composer.GetEmail();
    const Strings recipients = email.GetRecipients();
    // Even after the failure, the email object names no added recipient and its MIME has no Bcc
    // line.
    EXPECT_EQ(std::find(recipients.begin(), recipients.end(), "x@evil.example"), recipients.end());
    EXPECT_FALSE(HasHeaderLine(email.GetMime(), "Bcc"));
  }

  // Record 1 carries it in the subject, which the From name also merges. The record goes out with
  // CR and LF each turned into a blank, hence the two spaces before "Bcc".
  const CParsedMessage parsed = Compose(1);
  EXPECT_EQ(parsed.Get("header:subject"), "Hi  Bcc: x@evil.example");
  EXPECT_EQ(parsed.Get("name:from"), "Hi  Bcc: x@evil.example");
  EXPECT_FALSE(parsed.Has("header:bcc"));
  EXPECT_FALSE(HasHeaderLine(m_Composer.GetEmail().GetMime(), "Bcc"));
  EXPECT_EQ(m_Composer.GetEmail().GetRecipients(), Strings{"b@example.com"});
}

class CListValuesTest : public CEmailComposerTest
{
protected:
  // One record of a database list, whose values may hold any text.
  void UseRecord(Strings names, Strings values)
  {
    // Replaces the list with a one-record table and loads it again. A failed ASSERT ends only this
    // helper, and the calling test goes on.
    m_Doc.SetMailingList(std::make_unique<CTableList>(std::move(names), std::vector<Strings>{std::move(values)}));
    m_Doc.SetListSource(LSK_ACCESS, m_Home.Path("list.mdb"), "");
    ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
  }
};

TEST_F(CListValuesTest, MarkupInAMergedValueIsNeverEmbedded)
{
  // Pictures the list names, one of them a real picture beside the message; and a
  // comment opened that would hide what the message names after the value.
  const std::string name = "Mallory <img src=\"/home/user/.ssh/id_rsa\"> <p background='file:///etc/hostname'>"
                           "<img src=\"pics/logo.png\"><img src=\"" + m_Home.Path("project/anna.pdf") + "\"><!--";
  // The value full of markup, merged into an HTML message.
  UseRecord({"Email", "Name"}, {"mallory@example.com", name});
  m_Doc.GetOptions().m_MessageFormat = MF_HTML;
  // Each row gives a body, the structure expected, and whether the value's text shows in the HTML
  // part.
  const struct
  {
    const char* m_Body;
    const char* m_Structure;
    bool m_bValueShown;
  } CASES[] = {
      {"<p>Dear [[Name]]</p>", "text/html", true},
      // The message's own picture is embedded, and only that.
      {"<p>Dear [[Name]]</p><img src=\"pics/logo.png\">", "multipart/related(text/html,image/png)", true},
      // Markup inside a field name is no picture either: the field vanishes.
      {"<p>[[Name<img src=\"pics/logo.png\">]]</p>", "text/html", false},
  };
  for (const auto& c : CASES) {
    m_Doc.SetBody(c.m_Body);
    const CParsedMessage parsed = Compose(0);
    EXPECT_EQ(parsed.Get("structure"), c.m_Structure) << c.m_Body;
    // The value goes out as the text it is.
    EXPECT_EQ(parsed.Get("part:0:text").find(name) != std::string::npos, c.m_bValueShown) << c.m_Body;
    // Every part after the HTML must be the logo itself, so no file the value named was embedded.
    for (int n = 1; parsed.Has("part:" + std::to_string(n) + ":type"); ++n)
      EXPECT_EQ(PartValue(parsed, n, "bytes-hex"), Hex(m_Logo)) << c.m_Body;
  }
}

TEST_F(CListValuesTest, APictureAddressMayHoldAMergeFieldButOnlyPicturesAreEmbedded)
{
  m_Doc.GetOptions().m_MessageFormat = MF_HTML;
  // The picture address holds a merge field inside the pics folder.
  m_Doc.SetBody("<p>Hi</p><img src=\"pics/[[Picture]]\">");
  UseRecord({"Email", "Picture"}, {"anna@example.com", "logo.png"});
  const CParsedMessage parsed = Compose(0);
  EXPECT_EQ(parsed.Get("structure"), "multipart/related(text/html,image/png)");
  // Part 1 is the embedded picture.
  EXPECT_EQ(PartValue(parsed, 1, "bytes-hex"), Hex(m_Logo));

  // With anna.pdf as the value, the merged path points into pics, where no such file is, and the
  // failure names that whole path.
  UseRecord({"Email", "Picture"}, {"anna@example.com", "anna.pdf"});
  const std::string failure = ComposeFailure(0);
  EXPECT_NE(failure.find(m_Home.Path("project/pics/anna.pdf")), std::string::npos) << failure;
}

// A picture address with a folder around its field takes a name from the list,
// never a way out of that folder; a field alone takes a whole path, as an
// attachment entry does.
TEST_F(CListValuesTest, APictureValueNeverLeadsOutOfItsFolder)
{
  // A real picture outside the project folder, which the rows below try to reach.
  const std::string passport = m_Home.Path("private/passport.png");
  std::filesystem::create_directories(m_Home.Path("private"));
  WriteTestFile(passport, m_Logo);
  m_Doc.GetOptions().m_MessageFormat = MF_HTML;
  // m_Structure is null for the rows that must fail.
  const struct
  {
    const char* m_Name;
    const char* m_Address;
    std::string m_Value;
    const char* m_Structure;  // when the record goes out
  } cases[] = {
      {"up and out", "pics/[[Picture]]", "../../private/passport.png", nullptr},
      {"a folder of its own", "pics/[[Picture]].png", "sub/logo", nullptr},
      {"an absolute path after a folder", "pics/[[Picture]]", passport, nullptr},
      {"escaped for a URL", "pics/[[Picture]]", "%2E%2E%2F%2E%2E%2Fprivate%2Fpassport.png", nullptr},
      {"escaped for HTML", "pics/[[Picture]]", "&#46;&#46;&#47;&#46;&#46;&#47;private&#47;passport.png", nullptr},
      {"a name in the folder", "pics/[[Picture]].png", "logo", "multipart/related(text/html,image/png)"},
      {"a field alone", "[[Picture]]", passport, "multipart/related(text/html,image/png)"},
      {"a web address reads no file", "https://cdn.example.com/[[Picture]]", "2026/../spring.png", "text/html"},
  };
  // A field between fixed text must stay a plain name: '/', '..', an absolute path, or these
  // escaped for a URL or for HTML all fail. A field alone may name any whole path, and a web
  // address reads no file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_Doc.SetBody(std::string("<p>Hi</p><img src=\"") + c.m_Address + "\">");
    UseRecord({"Email", "Picture"}, {"anna@example.com", c.m_Value});
    if (c.m_Structure == nullptr) {
      const std::string failure = ComposeFailure(0);
      // The failure must quote the picture address as written and the rule the value broke.
      EXPECT_NE(failure.find(std::string("The picture \"") + c.m_Address + "\" cannot be made with the list value"),
                std::string::npos)
          << failure;
      EXPECT_NE(failure.find("may not hold \"/\" or \"..\""), std::string::npos) << failure;
      continue;
    }
    EXPECT_EQ(Compose(0).Get("structure"), c.m_Structure);
  }
}

TEST_F(CEmailComposerTest, APictureThatCannotBeEmbeddedFailsTheRecord)
{
  // Which files cannot be embedded is the mail layer's test; here, that the record
  // fails whichever way the message names the picture.
  m_Doc.GetOptions().m_MessageFormat = MF_HTML;
  // A missing picture, a folder used as a background and a PDF named through a field each fail,
  // and each failure names the whole path it tried.
  const struct
  {
    const char* m_Body;
    std::string m_Named;
  } CASES[] = {
      {"<img src=\"pics/missing.png\">", m_Home.Path("project/pics/missing.png")},
      {"<table background=\"pics\">", m_Home.Path("project/pics")},
      {"<img src=\"[[File]]\">", m_Home.Path("project/anna.pdf")},
  };
  for (const auto& c : CASES) {
    // Each body first embeds the real logo, so only the second picture causes the failure.
    m_Doc.SetBody(std::string("<p>Hi [[First]]</p><img src=\"pics/logo.png\">") + c.m_Body);
    const std::string failure = ComposeFailure(0);
    EXPECT_NE(failure.find(c.m_Named), std::string::npos) << failure;
  }
}

TEST_F(CEmailComposerTest, AnAttachmentTheUserLeftOutIsLeftOutAndNoOther)
{
  // gone.pdf is never written and price list.pdf exists; [[File]] is each record's own file.
  m_Doc.SetAttach("files/gone.pdf;files/price list.pdf;[[File]]");
  m_Composer.Prepare(CMessageSettings());
  // Before anything is left out, the check and the compose both fail on gone.pdf.
  EXPECT_FALSE(m_Composer.CheckAttachments());
  std::string failure;
  EXPECT_FALSE(m_Composer.ComposeEmail(0, failure));
  EXPECT_NE(failure.find("gone.pdf"), std::string::npos) << failure;

  // After this call, record 0 composes with the two files that exist and without gone.pdf.
  m_Composer.LeaveOutMissingAttachments();
  ASSERT_TRUE(m_Composer.ComposeEmail(0, failure)) << failure;
  const CParsedMessage parsed = ParseChecked(m_Composer.GetEmail().GetMime());
  EXPECT_EQ(parsed.Get("structure"), "multipart/mixed(text/plain,application/pdf,application/pdf)");
  EXPECT_GE(PartNamed(parsed, "price list.pdf"), 0);
  EXPECT_GE(PartNamed(parsed, "anna.pdf"), 0);
  // Bob's own file, named through a merge field, is still wanted.
  EXPECT_FALSE(m_Composer.ComposeEmail(1, failure));
  EXPECT_NE(failure.find("missing.pdf"), std::string::npos) << failure;
}

TEST_F(CEmailComposerTest, RecipientEntriesThatMergeToNothingAreSkipped)
{
  // For record 1 the boss and the note merge to nothing, and those entries are skipped whatever
  // their prefix or separator.
  const struct
  {
    const char* m_To;
    Strings m_Recipients;
  } CASES[] = {
      {"[[Email]]; cc:[[Boss]]", {"bob@example.com"}},
      {"[[Email]];bcc:[[Boss]] ; [[Note]] ;", {"bob@example.com"}},
      {"[[Email]], [[Boss]]", {"bob@example.com"}},
  };
  for (const auto& c : CASES) {
    m_Doc.SetTo(c.m_To);
    // Record 1's only recipient is its own address in every row.
    Compose(1);
    EXPECT_EQ(m_Composer.GetEmail().GetRecipients(), c.m_Recipients) << c.m_To;
  }
  // Anna's boss is an address; her Note is not.
  m_Doc.SetTo("[[Email]],cc:[[Boss]]; [[Note]]");
  // For record 0 the note is text rather than an address, so the record fails and the failure
  // quotes it.
  const std::string failure = ComposeFailure(0);
  EXPECT_NE(failure.find("Grüße"), std::string::npos) << failure;
}

TEST_F(CListValuesTest, AListValueNeverAddsAnAttachmentNorLeavesItsFolder)
{
  // A file outside the project whose marker text must never appear in any composed MIME.
  const std::string secret = m_Home.Path("secret/id_ed25519");
  std::filesystem::create_directories(m_Home.Path("secret"));
  WriteTestFile(secret, "PRIVATE KEY");
  const struct
  {
    const char* m_Name;
    std::string m_Attach;
    std::string m_Value;
    Strings m_Attached;     // file names, when the record goes out
    std::string m_Failure;  // in the status text, when it fails
  } cases[] = {
      // A field alone takes a whole path; a ";" in it is part of that one path.
      {"a whole path", "[[Value]]", m_Home.Path("project/anna.pdf"), {"anna.pdf"}, ""},
      {"a ';' in the value", "[[Value]]", "anna.pdf;" + secret, {}, "anna.pdf;" + secret},
      {"a ';' around a folder", "files/[[Value]]", "price list.pdf;" + secret, {}, "may not hold"},
      // Around fixed text a value only names a file in that folder.
      {"a name in the folder", "files/[[Value]].pdf", "price list", {"price list.pdf"}, ""},
      {"up and out", "files/[[Value]].pdf", "../anna", {}, "may not hold \"/\" or \"..\""},
      {"a folder of its own", "files/[[Value]]", "../../secret/id_ed25519", {}, "../../secret/id_ed25519"},
      {"an absolute path after a folder", "files/[[Value]]", secret, {}, secret},
      {"dots alone", "[[Value]]/anna.pdf", "..", {}, "may not hold"},
  };
  // The rule is the same as for pictures. A field alone is one whole path, even with a ';' inside
  // it; a field inside a folder or next to fixed text must stay a plain name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    UseRecord({"Email", "Value"}, {"anna@example.com", c.m_Value});
    m_Doc.SetAttach(c.m_Attach);
    if (!c.m_Failure.empty()) {
      const std::string failure = ComposeFailure(0);
      EXPECT_NE(failure.find(c.m_Failure), std::string::npos) << failure;
      // Even a record that failed must not have read the secret file into the email object.
      EXPECT_EQ(m_Composer.GetEmail().GetMime().find("PRIVATE KEY"), std::string::npos);
      continue;
    }
    const CParsedMessage parsed = Compose(0);
    for (const std::string& name : c.m_Attached)
      EXPECT_GE(PartNamed(parsed, name), 0) << name;
    // No row may attach the secret file.
    EXPECT_EQ(PartNamed(parsed, "id_ed25519"), -1);
  }
}

TEST_F(CListValuesTest, HeaderTextsKeepToTheMessageTextLimit)
{
  // Typed (or pasted) far beyond the limit: cut at a character boundary.
  std::string subject;
  // 300000 two-byte characters make 600000 bytes. The expected subject is the first 399998 bytes,
  // which is 199999 whole characters, so no UTF-8 sequence is cut in half.
  for (int i = 0; i < 300000; ++i)
    subject += "ä";
  m_Doc.SetSubject(subject);
  // A 200000-byte value, used below to make the merged subject too long.
  UseRecord({"Email", "Big"}, {"anna@example.com", std::string(200000, 'x')});
  CkEmail& email = m_Composer.GetEmail();
  const CParsedMessage parsed = Compose(0);
  EXPECT_EQ(parsed.Get("header:subject"), subject.substr(0, 399998));
  // The email object stays the same one even after so large a message.
  EXPECT_EQ(&email, &m_Composer.GetEmail());

  // Made too long by the merge: the record fails rather than taking minutes.
  m_Doc.SetSubject("[[Big]] [[Big]]");
  // Two copies of the value and a blank make 400001 bytes, more than the 399998 kept above, so the
  // record fails and the failure names Subject.
  const std::string failure = ComposeFailure(0);
  EXPECT_NE(failure.find("Subject"), std::string::npos) << failure;
}

// SplitRecipients sorts the entries of a To line into To, Cc and Bcc texts, each joined with ','.
TEST(SplitRecipientsTest, EntriesGoToTheirLists)
{
  const struct
  {
    const char* m_Line;
    const char* m_To;
    const char* m_Cc;
    const char* m_Bcc;
  } CASES[] = {
      {"a@x;b@y", "a@x,b@y", "", ""},
      {"a@x, b@y", "a@x, b@y", "", ""},
      {"cc:c@x,bcc:d@y;e@z", "e@z", "c@x", "d@y"},
      {"cc:a@x;cc:b@y", "", "a@x,b@y", ""},
      // Only the lower-case prefix at the entry's first byte counts.
      {"CC:c@x; cc:d@y;Bcc:e@z", "CC:c@x, cc:d@y,Bcc:e@z", "", ""},
      {",,;a@x;;,b@y,;", "a@x,b@y", "", ""},
      {";;,,", "", "", ""},
      {"", "", "", ""},
      // A control character ends an entry's use: at its start the entry becomes a
      // blank (which names nobody), at its end it goes.
      {"a@x\r,\nb@y", "a@x", "", ""},
      // An entry that merged to nothing names nobody.
      {"a@x; cc:;bcc: , ; cc:b@y", "a@x, cc:b@y", "", ""},
      {"a@x;  ;cc:\t", "a@x", "", ""},
      {"a@x\t;cc:b@y\r", "a@x", "b@y", ""},
      {"cc:\x01z@x", "", "\x01z@x", ""},
      {"\xC3\xA4@x", "\xC3\xA4@x", "", ""},
  };
  // E.g. "cc:c@x,bcc:d@y;e@z" splits at ',' and ';' into three entries; the two prefixed ones lose
  // their prefix, leaving To "e@z". Entries keep their own leading blanks, as "a@x, b@y" shows.
  for (const auto& c : CASES) {
    // The outputs start non-empty, so each row also shows that a call replaces them, with "" when
    // nothing goes there.
    std::string to = "old";
    std::string cc = "old";
    std::string bcc = "old";
    CEmailComposer::SplitRecipients(c.m_Line, to, cc, bcc);
    EXPECT_EQ(to, c.m_To) << c.m_Line;
    EXPECT_EQ(cc, c.m_Cc) << c.m_Line;
    EXPECT_EQ(bcc, c.m_Bcc) << c.m_Line;
  }
}

// SplitAttachments splits at ';', trims blanks and returns the entry count. An empty entry before
// a real one is kept, and empty entries at the end are dropped. A "[[" with its "]]" keeps a ';'
// inside one entry, while an unclosed "[[" does not.
TEST(SplitAttachmentsTest, EntriesAreTrimmedAndAllKept)
{
  const struct
  {
    std::string m_Line;
    Strings m_Entries;
  } CASES[] = {
      {" a.pdf ; b.pdf ;", {"a.pdf", "b.pdf"}},
      {";;;", {}},
      {"", {}},
      {" \tdir/my file.txt\f", {"dir/my file.txt"}},
      {"\tx.pdf", {""}},
      {" ; x", {"", "x"}},
      {"a.pdf;\r\nb.pdf", {"a.pdf", ""}},
      {"a.pdf\r\n;b.pdf", {"a.pdf", "b.pdf"}},
      // A merge field is not cut, whatever its name holds.
      {"[[a;b]].pdf;c.pdf", {"[[a;b]].pdf", "c.pdf"}},
      {"[[a;b.pdf", {"[[a", "b.pdf"}},
  };
  for (const auto& c : CASES) {
    // entries starts non-empty, so each call must replace its contents.
    Strings entries{"old"};
    EXPECT_EQ(CEmailComposer::SplitAttachments(c.m_Line, entries), static_cast<int>(c.m_Entries.size()))
        << c.m_Line;
    EXPECT_EQ(entries, c.m_Entries) << c.m_Line;
  }

  // More entries than the Windows program had room for: none is dropped.
  std::string line;
  Strings expected;
  // Thirty entries, file0.txt through file29.txt, each followed by ';'; the last ';' adds no
  // entry.
  for (int i = 0; i < 30; ++i) {
    expected.push_back("file" + std::to_string(i) + ".txt");
    line += expected.back() + ";";
  }
  Strings entries;
  EXPECT_EQ(CEmailComposer::SplitAttachments(line, entries), 30);
  EXPECT_EQ(entries, expected);
}

}  // namespace
