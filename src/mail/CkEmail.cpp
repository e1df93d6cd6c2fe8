/*
 * Builds an e-mail message in memory and writes it out as MIME text. Impl holds the sender,
 * recipient lists, subject, date, message id and extra fields as state, the body as a CMimePart
 * tree, and attachments as separate parts. Setters check and encode their input as it comes,
 * putting problems in m_LastError and returning false. SetFromMimeText goes the other way, lifting
 * the fields Impl owns out of a parsed message and leaving only Content-* fields on the body.
 * GetMime writes the own fields in a fixed order, then the extra fields, then the body, wrapped
 * with any attachments in a multipart/mixed.
 */
#include "mail/CkEmail.h"

#include "mail/AddressList.h"
#include "mail/CFileCache.h"
#include "mail/CMimePart.h"
#include "mail/CkString.h"
#include "mail/HeaderText.h"
#include "mail/HtmlScan.h"
#include "mail/MailCharset.h"
#include "mail/MailDate.h"
#include "mail/MailFiles.h"
#include "mail/MimeEncoding.h"
#include "mail/MimeIds.h"
#include "mail/MimeParts.h"
#include "platform/TextEncoding.h"
#include "platform/TextTools.h"

namespace {

const char* const DEFAULT_CHARSET = "utf-8";

bool IsContentField(std::string_view name)
{
  // More than eight characters are needed, so a bare "Content-" does not count while
  // "Content-Type" does; the prefix is matched case-blind.
  return name.size() > 8 && EqualsIgnoringCase(name.substr(0, 8), "Content-");
}

// Fields the message writes from its own state; a caller cannot add them as text.
bool IsOwnField(std::string_view name)
{
  // Besides these names every Content-* field is own, since the body part writes those.
  static const char* const OWN[] = {"From", "To", "Cc", "Bcc", "Subject", "Date", "Message-ID", "MIME-Version"};
  for (const char* own : OWN) {
    if (EqualsIgnoringCase(name, own))
      return true;
  }
  return IsContentField(name);
}

// Fields whose value is a list of mailboxes: their display names are encoded one by
// one, so that the addresses stay readable.
bool IsAddressField(std::string_view name)
{
  // Only these four get mailbox handling in AddHeaderField; To, Cc and Bcc are own fields and are
  // refused before this test.
  static const char* const ADDRESS_FIELDS[] = {"Reply-To", "Sender", "Disposition-Notification-To",
                                               "Return-Receipt-To"};
  for (const char* field : ADDRESS_FIELDS) {
    if (EqualsIgnoringCase(name, field))
      return true;
  }
  return false;
}

// Removes every CR and LF, joining folded lines; the blank that began a continuation stays, so
// "a,\r\n b" becomes "a, b".
std::string Unfold(std::string_view value)
{
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c != '\r' && c != '\n')
      out += c;
  }
  return out;
}

void AppendField(std::string& out, std::string_view name, std::string_view value)
{
  out.append(name);
  out += ": ";
  // A value read from a parsed message keeps its own folding.
  if (value.find("\r\n") != std::string_view::npos)
    out.append(value);
  else
    out += FoldHeaderValue(name, value);
  out += "\r\n";
}

// Text parts at any depth that are still raw get the transfer encoding asked for.
void ReencodeRawTextParts(CMimePart& part, int textEncoding, int htmlEncoding)
{
  // Multiparts only recurse; a leaf that is neither text/plain nor text/html keeps its body as
  // parsed.
  if (part.IsMultipart()) {
    for (auto& child : part.m_Parts)
      ReencodeRawTextParts(child, textEncoding, htmlEncoding);
    return;
  }
  const std::string type = part.MediaType();
  if (type == "text/plain")
    ReencodeRawText(part, textEncoding);
  else if (type == "text/html")
    ReencodeRawText(part, htmlEncoding);
}

}  // namespace

struct CkEmail::Impl
{
  std::string m_Charset = DEFAULT_CHARSET;
  int m_TextEncoding = MTE_AUTO;
  int m_HtmlEncoding = MTE_AUTO;
  std::string m_BaseFolder;
  // Borrowed, not owned; when null, AddFileAttachment uses a cache that lasts just that call.
  CFileCache* m_pFileCache = nullptr;

  // Set when the object is made; put_EmailDate replaces it, and a non-empty m_ParsedDate is
  // written in its place.
  std::time_t m_Date = std::time(nullptr);
  std::string m_ParsedDate;
  bool m_bHasFrom = false;
  CMailAddress m_From;
  std::vector<CMailAddress> m_To;
  std::vector<CMailAddress> m_Cc;
  std::vector<CMailAddress> m_Bcc;
  std::string m_Subject;            // UTF-8
  std::string m_ParsedSubject;      // in header form, from a parsed message
  // The left side of a generated Message-ID; NewMessage draws a new one, and a parsed id overrides
  // it.
  std::string m_MessageIdLeft = RandomHex(32);
  std::string m_ParsedMessageId;
  std::vector<CMimeHeader> m_Headers;  // further fields, in header form
  CMimePart m_Content;                 // the body: Content-* fields and what they describe
  std::vector<CMimePart> m_Attachments;
  // Used only when attachments exist and the body is not multipart/mixed already.
  std::string m_MixedBoundary = MakeBoundary();
  std::string m_LastError;

  // Every address that parses is added even when others are refused, so a false return can still
  // leave the list longer; only the first refused text is reported.
  bool AddRecipients(std::vector<CMailAddress>& target, const std::string& list)
  {
    std::vector<std::string> refused;
    for (auto& mailbox : ParseAddressList(BlankControls(list), &refused))
      target.push_back(std::move(mailbox));
    if (refused.empty())
      return true;
    m_LastError = "Not an e-mail address: " + refused.front();
    return false;
  }

  // Runs whenever the body is replaced, so a new body never goes out under an earlier message's id
  // or mixed boundary.
  void NewMessage()
  {
    m_MessageIdLeft = RandomHex(32);
    m_ParsedMessageId.clear();
    m_MixedBoundary = MakeBoundary();
  }

  std::string MessageId() const
  {
    if (!m_ParsedMessageId.empty())
      return m_ParsedMessageId;
    std::string domain = "ravenquill.invalid";
    const std::size_t at = m_From.m_Address.rfind('@');
    if (at != std::string::npos)
      domain = m_From.m_Address.substr(at + 1);
    return "<" + m_MessageIdLeft + "@" + domain + ">";
  }

  void WriteContent(std::string& out) const
  {
    // Without attachments the body part is written whole, its own Content-* fields with it.
    if (m_Attachments.empty()) {
      m_Content.Write(out);
      return;
    }
    // Attachments join a mixed body; a body that is mixed already takes them in.
    const bool mixed = m_Content.IsMultipart() && m_Content.MediaType() == "multipart/mixed";
    const std::string& boundary = mixed ? m_Content.m_Boundary : m_MixedBoundary;
    // A mixed body keeps its own header fields; any other body gets a new multipart/mixed
    // Content-Type as the only field of the wrapper.
    if (mixed)
      m_Content.WriteHeaders(out);
    else
      out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";
    auto writePart = [&](const CMimePart& part) {
      out += "--";
      out += boundary;
      out += "\r\n";
      part.Write(out);
      out += "\r\n";
    };
    // A mixed body's children become siblings of the attachments; any other body, multipart or
    // not, becomes the first part.
    if (mixed) {
      for (const auto& child : m_Content.m_Parts)
        writePart(child);
    } else {
      writePart(m_Content);
    }
    for (const auto& attachment : m_Attachments)
      writePart(attachment);
    out += "--";
    out += boundary;
    out += "--\r\n";
  }
};

CkEmail::CkEmail() : m_pImpl(std::make_unique<Impl>()) {}

CkEmail::~CkEmail() = default;
CkEmail::CkEmail(CkEmail&&) noexcept = default;
CkEmail& CkEmail::operator=(CkEmail&&) noexcept = default;

void CkEmail::ClearTo()
{
  m_pImpl->m_To.clear();
}

void CkEmail::ClearCC()
{
  m_pImpl->m_Cc.clear();
}

void CkEmail::ClearBcc()
{
  m_pImpl->m_Bcc.clear();
}

void CkEmail::DropAttachments()
{
  m_pImpl->m_Attachments.clear();
}

void CkEmail::put_Charset(const std::string& charset)
{
  // An empty charset falls back to UTF-8, so m_Charset is never empty.
  m_pImpl->m_Charset = charset.empty() ? DEFAULT_CHARSET : charset;
}

std::string CkEmail::get_Charset() const
{
  return m_pImpl->m_Charset;
}

void CkEmail::put_TextEncoding(int encoding)
{
  m_pImpl->m_TextEncoding = encoding;
}

void CkEmail::put_HtmlEncoding(int encoding)
{
  m_pImpl->m_HtmlEncoding = encoding;
}

void CkEmail::put_BaseFolder(const std::string& folder)
{
  m_pImpl->m_BaseFolder = folder;
}

void CkEmail::put_FileCache(CFileCache* cache)
{
  m_pImpl->m_pFileCache = cache;
}

std::time_t CkEmail::get_LocalDate() const
{
  // Reports the clock at the time of the call, not the message's date.
  return std::time(nullptr);
}

void CkEmail::put_EmailDate(std::time_t date)
{
  m_pImpl->m_Date = date;
  // Clearing the parsed text makes GetMime format this time instead.
  m_pImpl->m_ParsedDate.clear();
}

bool CkEmail::SetMbPlainTextBody(const std::string& charset, const std::string& text)
{
  // Replaces the whole body, HTML and pictures included; attachments stay.
  m_pImpl->m_Content = MakeTextPart("plain", text, charset, m_pImpl->m_TextEncoding);
  m_pImpl->NewMessage();
  return true;
}

bool CkEmail::SetHtmlBody(const std::string& html, std::vector<CMimePart> pictures)
{
  Impl& m = *m_pImpl;
  // Valid UTF-8 is used in place; otherwise a repaired copy is made, and text then views that
  // copy, which must outlive every use of text below.
  const std::string repaired = IsValidUtf8(html) ? std::string() : RepairUtf8(html);
  std::string_view text = repaired.empty() ? std::string_view(html) : std::string_view(repaired);
  std::string converted;
  const bool bConverted = ConvertFromUtf8(m.m_Charset, text, converted);
  // When the text cannot be converted to the chosen charset the part is labelled and sent as UTF-8
  // instead.
  const std::string label = bConverted ? m.m_Charset : std::string(DEFAULT_CHARSET);
  std::string declared;
  // When the HTML's meta declaration is rewritten to name the label, text now views declared, and
  // the conversion is run again so converted matches the rewritten text.
  if (RewriteMetaCharset(text, label, declared)) {
    text = declared;
    // The declaration names the label in ASCII: the text converts as before.
    if (bConverted)
      ConvertFromUtf8(m.m_Charset, text, converted);
  }
  CMimePart htmlPart = MakeConvertedTextPart("html", bConverted ? std::string_view(converted) : text, label,
                                             m.m_HtmlEncoding);
  if (pictures.empty()) {
    m.m_Content = std::move(htmlPart);
  } else {
    // Pictures join the HTML in a multipart/related whose first part is the HTML; the Content-Type
    // value already holds its fold, so it is written as stored.
    CMimePart related;
    related.m_Boundary = MakeBoundary();
    related.m_Headers.push_back(
        {"Content-Type", "multipart/related; type=\"text/html\";\r\n boundary=\"" + related.m_Boundary + "\""});
    related.m_Parts.reserve(pictures.size() + 1);
    related.m_Parts.push_back(std::move(htmlPart));
    for (auto& picture : pictures)
      related.m_Parts.push_back(std::move(picture));
    m.m_Content = std::move(related);
  }
  m.NewMessage();
  return true;
}

bool CkEmail::SetFromMimeText(const std::string& mimeText)
{
  if (mimeText.empty()) {
    m_pImpl->m_LastError = "The MIME text is empty.";
    return false;
  }
  Impl& m = *m_pImpl;
  // Text with CR LF line ends already is parsed as it is; only other text is copied.
  std::string normalised;
  if (!HasCrLfLineEnds(mimeText))
    normalised = NormaliseLineEnds(mimeText);
  // Parses the normalised copy only when one was made, otherwise the caller's text directly.
  CMimePart parsed = CMimePart::Parse(normalised.empty() ? std::string_view(mimeText) : normalised);

  // Earlier message state is reset before parsed fields apply; charset, encodings, base folder and
  // cache stay, and m_Date is not reset, so a message without a Date field gets the earlier date.
  m.NewMessage();
  m.m_ParsedDate.clear();
  m.m_bHasFrom = false;
  m.m_From = CMailAddress();
  m.m_To.clear();
  m.m_Cc.clear();
  m.m_Bcc.clear();
  m.m_Subject.clear();
  m.m_ParsedSubject.clear();
  m.m_Headers.clear();
  m.m_Attachments.clear();

  // Content-* fields stay with the body and everything else moves into Impl, so GetMime never
  // writes a field twice.
  std::vector<CMimeHeader> contentFields;
  for (auto& field : parsed.m_Headers) {
    const std::string& name = field.m_Name;
    if (IsContentField(name)) {
      contentFields.push_back(std::move(field));
    } else if (EqualsIgnoringCase(name, "From")) {
      const std::string value = Unfold(field.m_Value);
      auto mailboxes = ParseAddressList(value, nullptr, true);
      // A From field with no mailbox that parses still counts as present, and its trimmed,
      // unfolded text is kept for writing back.
      m.m_bHasFrom = true;
      if (!mailboxes.empty())
        m.m_From = std::move(mailboxes.front());
      else
        m.m_From.m_HeaderText = std::string(TrimWhiteSpace(value));
    } else if (EqualsIgnoringCase(name, "To") || EqualsIgnoringCase(name, "Cc") || EqualsIgnoringCase(name, "Bcc")) {
      auto& target = EqualsIgnoringCase(name, "To") ? m.m_To : EqualsIgnoringCase(name, "Cc") ? m.m_Cc : m.m_Bcc;
      for (auto& mailbox : ParseAddressList(Unfold(field.m_Value), nullptr, true))
        target.push_back(std::move(mailbox));
    } else if (EqualsIgnoringCase(name, "Subject")) {
      // Subject and Date keep their header form, folding and encoded words included, and go back
      // out unchanged.
      m.m_ParsedSubject = std::move(field.m_Value);
    } else if (EqualsIgnoringCase(name, "Date")) {
      m.m_ParsedDate = std::move(field.m_Value);
    } else if (EqualsIgnoringCase(name, "Message-ID")) {
      m.m_ParsedMessageId = std::string(TrimWhiteSpace(Unfold(field.m_Value)));
    } else if (!EqualsIgnoringCase(name, "MIME-Version")) {
      m.m_Headers.push_back(std::move(field));
    }
  }
  parsed.m_Headers = std::move(contentFields);
  ReencodeRawTextParts(parsed, m.m_TextEncoding, m.m_HtmlEncoding);
  m.m_Content = std::move(parsed);
  return true;
}

// The name argument is not used; display names come only from the list text.
bool CkEmail::AddTo(const std::string& /*name*/, const std::string& list)
{
  return m_pImpl->AddRecipients(m_pImpl->m_To, list);
}

bool CkEmail::AddCC(const std::string& /*name*/, const std::string& list)
{
  return m_pImpl->AddRecipients(m_pImpl->m_Cc, list);
}

bool CkEmail::AddBcc(const std::string& /*name*/, const std::string& list)
{
  return m_pImpl->AddRecipients(m_pImpl->m_Bcc, list);
}

void CkEmail::put_Subject(const std::string& subject)
{
  m_pImpl->m_Subject = BlankControls(subject);
  // Setting a subject discards any parsed one, which GetMime would otherwise prefer.
  m_pImpl->m_ParsedSubject.clear();
}

// The fallback From text is encoded in the charset current at this call; a later put_Charset does
// not re-encode it.
void CkEmail::put_From(const std::string& from) { put_From(ParseFrom(from, m_pImpl->m_Charset)); }

CkEmail::CFromLine CkEmail::ParseFrom(const std::string& from, const std::string& charset)
{
  CFromLine line;
  const std::string text = BlankControls(from);
  std::vector<std::string> refused;
  auto mailboxes = ParseAddressList(text, &refused);
  // Blank text means no From line at all; text with no address still gives a From line, with an
  // error.
  line.m_bHasFrom = !TrimWhiteSpace(text).empty();
  if (!mailboxes.empty()) {
    line.m_Address = std::move(mailboxes.front());
  } else if (line.m_bHasFrom) {
    // No address to send from: the text still shows who it was meant to be.
    line.m_Address.m_HeaderText = EncodePhrase(TrimWhiteSpace(text), charset);
    line.m_Error = "The From line holds no e-mail address: " + std::string(TrimWhiteSpace(text));
  }
  return line;
}

void CkEmail::put_From(const CFromLine& from)
{
  Impl& m = *m_pImpl;
  m.m_bHasFrom = from.m_bHasFrom;
  m.m_From = from.m_Address;
  // The address applies even when an error comes with it, and a call without error leaves an
  // earlier m_LastError as it was.
  if (!from.m_Error.empty())
    m.m_LastError = from.m_Error;
}

bool CkEmail::AddFileAttachment(const std::string& path, CkString& contentType)
{
  Impl& m = *m_pImpl;
  if (path.empty()) {
    m.m_LastError = "Cannot read attachment file: no file named";
    return false;
  }
  CFileCache uncached;
  CEncodedFile file;
  CFileCache& files = m.m_pFileCache != nullptr ? *m.m_pFileCache : uncached;
  // The path is resolved against the base folder first; on failure Encode has already filled
  // m_LastError.
  if (!files.Encode(ResolveMailPath(m.m_BaseFolder, path), FU_ATTACHMENT, file, m.m_LastError))
    return false;
  contentType.setString(file.m_ContentType);
  m.m_Attachments.push_back(MakeFilePart(file, "attachment", std::string()));
  return true;
}

bool CkEmail::AddHeaderField(const std::string& name, const std::string& value)
{
  Impl& m = *m_pImpl;
  std::string_view fieldName = TrimWhiteSpace(name);
  std::string fieldValue = value;
  // A whole header line given as the name: "X-Campaign: spring".
  if (value.empty()) {
    // Only the first colon splits, so "X-Link: a:b" gives the value "a:b".
    const std::size_t colon = fieldName.find(':');
    if (colon == std::string_view::npos) {
      m.m_LastError = "Not a header line: " + name;
      return false;
    }
    fieldValue = std::string(TrimWhiteSpace(fieldName.substr(colon + 1)));
    fieldName = TrimWhiteSpace(fieldName.substr(0, colon));
  }
  if (!IsValidHeaderName(fieldName)) {
    m.m_LastError = "Not a valid header name: " + std::string(fieldName);
    return false;
  }
  // The own-field test runs on the name after splitting, so "Subject: hi" given as one line is
  // refused too.
  if (IsOwnField(fieldName)) {
    m.m_LastError = "The message sets this header itself: " + std::string(fieldName);
    return false;
  }
  const std::string text = BlankControls(fieldValue);
  std::string headerValue;
  if (IsAddressField(fieldName)) {
    std::vector<std::string> refused;
    const auto mailboxes = ParseAddressList(text, &refused);
    // The value must give at least one mailbox and no refused text; a single bad entry rejects the
    // whole value.
    if (mailboxes.empty() || !refused.empty()) {
      m.m_LastError = "Not an e-mail address in " + std::string(fieldName) + ": " + text;
      return false;
    }
    headerValue = FormatMailboxList(mailboxes, m.m_Charset);
  } else {
    // The field name's length goes along, as GetMime passes 7 for "Subject".
    headerValue = EncodeUnstructured(TrimWhiteSpace(text), m.m_Charset, fieldName.size());
  }
  // A field already present under that name, in any case, gets the new value in place and keeps
  // its position and original spelling.
  for (auto& field : m.m_Headers) {
    if (EqualsIgnoringCase(field.m_Name, fieldName)) {
      field.m_Value = std::move(headerValue);
      return true;
    }
  }
  m.m_Headers.push_back({std::string(fieldName), std::move(headerValue)});
  return true;
}

std::string CkEmail::GetTo(int index) const
{
  const auto& to = m_pImpl->m_To;
  // An index out of range gives an empty string rather than failing.
  if (index < 0 || static_cast<std::size_t>(index) >= to.size())
    return {};
  return to[static_cast<std::size_t>(index)].m_Address;
}

int CkEmail::get_NumTo() const
{
  return static_cast<int>(m_pImpl->m_To.size());
}

std::string CkEmail::GetMime() const
{
  const Impl& m = *m_pImpl;
  std::string out;
  // The 2048 bytes added to the size hints leave room for the header fields written before the
  // body.
  std::size_t size = m.m_Content.WrittenSizeHint() + 2048;
  for (const auto& attachment : m.m_Attachments)
    size += attachment.WrittenSizeHint();
  out.reserve(size);
  // Fields go out in a fixed order: Date, From, To, Cc, Subject, Message-ID, MIME-Version, then
  // extra fields; Bcc is never written, its addresses reach only GetRecipients.
  AppendField(out, "Date", m.m_ParsedDate.empty() ? FormatMailDate(m.m_Date) : m.m_ParsedDate);
  if (m.m_bHasFrom)
    AppendField(out, "From", FormatMailbox(m.m_From, m.m_Charset));
  if (!m.m_To.empty())
    AppendField(out, "To", FormatMailboxList(m.m_To, m.m_Charset));
  if (!m.m_Cc.empty())
    AppendField(out, "Cc", FormatMailboxList(m.m_Cc, m.m_Charset));
  // A parsed subject goes out as it was read; 7 is the length of "Subject".
  if (!m.m_ParsedSubject.empty())
    AppendField(out, "Subject", m.m_ParsedSubject);
  else if (!m.m_Subject.empty())
    AppendField(out, "Subject", EncodeUnstructured(m.m_Subject, m.m_Charset, 7));
  AppendField(out, "Message-ID", m.MessageId());
  out += "MIME-Version: 1.0\r\n";
  for (const auto& field : m.m_Headers)
    AppendField(out, field.m_Name, field.m_Value);
  m.WriteContent(out);
  return out;
}

std::string CkEmail::GetFromAddress() const
{
  return m_pImpl->m_From.m_Address;
}

std::vector<std::string> CkEmail::GetRecipients() const
{
  std::vector<std::string> recipients;
  // To, then Cc, then Bcc; an address seen before, compared case-blind, is skipped, so "A@x" after
  // "a@x" counts once and the first spelling is kept.
  for (const auto* list : {&m_pImpl->m_To, &m_pImpl->m_Cc, &m_pImpl->m_Bcc}) {
    for (const auto& mailbox : *list) {
      bool seen = false;
      for (const auto& known : recipients)
        seen = seen || EqualsIgnoringCase(known, mailbox.m_Address);
      if (!seen)
        recipients.push_back(mailbox.m_Address);
    }
  }
  return recipients;
}

const std::string& CkEmail::get_LastErrorText() const
{
  return m_pImpl->m_LastError;
}
