#include "delivery/CEmailComposer.h"

#include <algorithm>

#include "mail/CkString.h"
#include "mail/HtmlScan.h"
#include "mail/MailFiles.h"
#include "platform/FileIo.h"
#include "platform/TextEncoding.h"
#include "platform/TextTools.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectLimits.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"

namespace {

// The message texts, header lines included, hold what the message-text buffer of
// the message page holds.
constexpr std::size_t MAX_TEXT_BYTES = MAX_BODY_BYTES;

// Values from the list may hold CR or LF; blank them so that a list cannot add a
// header line or a recipient.
std::string BlankLineBreaks(std::string text)
{
  for (char& c : text) {
    if (c == '\r' || c == '\n')
      c = ' ';
  }
  return text;
}

std::string CutText(const std::string& text) { return std::string(CutUtf8(text, MAX_TEXT_BYTES)); }

std::string TooLongText(const char* name)
{
  return std::string("The ") + name + " line is longer than " + std::to_string(MAX_TEXT_BYTES) +
         " bytes once merged; a message cannot carry it.";
}

}  // namespace

CEmailComposer::CEmailComposer(CRavenqulDoc& document) : m_Document(document), m_Merge(document)
{
  m_Email = std::make_unique<CkEmail>();
  m_Mht.put_UseCids(true);
  m_Mht.put_EmbedLocalOnly(true);
  m_Mht.put_FileCache(&m_Files);
}

CkEmail& CEmailComposer::GetEmail() { return *m_Email; }

void CEmailComposer::Prepare(const CMessageSettings& settings)
{
  m_To = CutText(m_Document.GetMessageTexts().GetTo());
  m_Subject = CutText(m_Document.GetMessageTexts().GetSubject());
  m_From = CutText(m_Document.GetMessageTexts().GetFrom());
  m_Attach = CutText(m_Document.GetMessageTexts().GetAttach());
  m_Body = m_Document.GetBody();
  const COptionsDlg& options = m_Document.GetOptions();
  m_MessageFormat = options.m_MessageFormat;
  m_Importance = options.m_Importance;
  m_bReadReceipt = options.m_bReadReceipt;
  m_ReplyToAddress = CutText(options.m_ReplyToAddress);
  m_UserHeader = CutText(options.m_UserHeader);
  m_Charset = settings.m_DefaultEncoding;
  m_TextEncode = settings.m_TextEncode;
  m_HtmlEncode = settings.m_HtmlEncode;
  m_Merge.SetWrapping(settings);

  m_BaseFolder = m_Document.GetMessageFolder();
  m_Mht.put_BaseFolder(m_BaseFolder);

  m_Files.Clear();
  m_MissingAttachments.clear();
  m_LeftOut.clear();
  // Files named without a merge field go with every message: they are encoded once.
  SplitAttachments(m_Attach, m_AttachEntries);
  for (const std::string& entry : m_AttachEntries) {
    if (!entry.empty() && entry.find("[[") == std::string::npos)
      m_Files.Keep(ResolveMailPath(m_BaseFolder, entry));
  }
  m_HtmlPieces.clear();
  if (m_MessageFormat == MF_HTML)
    SplitHtmlBody();
}

void CEmailComposer::SplitHtmlBody()
{
  const std::string_view body = m_Body;
  // The merge fields of the body, as the merge finds them.
  std::vector<std::pair<std::size_t, std::size_t>> fields;
  for (std::size_t at = body.find("[["); at != std::string_view::npos;) {
    const std::size_t end = CMailMerge::FieldEnd(body, at);
    if (end != std::string_view::npos)
      fields.emplace_back(at, end);
    at = body.find("[[", end != std::string_view::npos ? end : at + 1);
  }
  // Pictures are looked for in the message as written, never in what the list
  // brings: markup in a merged value is text. A picture address may hold merge
  // fields; one that a field only partly covers (a field name holding markup) is
  // no picture, it merges as text.
  std::size_t at = 0;
  ForEachHtmlAttribute(body, [&](const CHtmlAttribute& attribute) {
    const std::size_t begin = attribute.m_ValueBegin;
    const std::size_t end = attribute.m_ValueEnd;
    if (!attribute.m_bHasValue || !IsPictureAttribute(attribute) || begin == end)
      return;
    bool bFixed = true;
    for (const auto& [fieldBegin, fieldEnd] : fields) {
      if (fieldBegin >= end || fieldEnd <= begin)
        continue;
      if (fieldBegin < begin || fieldEnd > end)
        return;
      bFixed = false;
    }
    m_HtmlPieces.push_back({std::string(body.substr(at, begin - at)), false});
    m_HtmlPieces.push_back({std::string(body.substr(begin, end - begin)), true});
    at = end;
    if (bFixed) {
      const std::string path = m_Mht.PicturePath(m_HtmlPieces.back().m_Text);
      if (!path.empty())
        m_Files.Keep(path);
    }
  });
  m_HtmlPieces.push_back({std::string(body.substr(at)), false});
}

RecordStart CEmailComposer::MergeRecipients(int record, std::string& failureText)
{
  failureText.clear();
  // A new message for every record, in the same place: nothing of the last record's
  // message (an attachment, a header whose option has since been turned off) stays.
  if (m_Email == nullptr)
    m_Email = std::make_unique<CkEmail>();
  CkEmail& email = *m_Email;
  email = CkEmail();
  email.put_Charset(m_Charset);
  email.put_TextEncoding(m_TextEncode);
  email.put_HtmlEncoding(m_HtmlEncode);
  email.put_BaseFolder(m_BaseFolder);
  email.put_FileCache(&m_Files);
  email.put_EmailDate(email.get_LocalDate());

  // Read once: every text of the message takes the values of this one reading. A
  // record that cannot be read must not go out with its fields empty.
  if (!m_Merge.ReadRecord(record)) {
    failureText = m_Document.GetListReadError();
    if (failureText.empty())
      failureText = "The record could not be read from the mailing list.";
    return RECORD_UNREADABLE;
  }
  // A recipient the message cannot carry fails the record rather than leaving the
  // message without that recipient.
  if (!MergeHeaderText(m_To, "To", failureText))
    return RECORD_FAILED;
  std::string to;
  std::string cc;
  std::string bcc;
  SplitRecipients(m_MergeBuffer, to, cc, bcc);
  if (!email.AddTo("", BlankLineBreaks(to)) || !email.AddCC("", BlankLineBreaks(cc)) ||
      !email.AddBcc("", BlankLineBreaks(bcc))) {
    failureText = email.get_LastErrorText();
    return RECORD_FAILED;
  }
  return RECORD_READY;
}

bool CEmailComposer::ComposeMessage(std::string& failureText)
{
  failureText.clear();
  CkEmail& email = *m_Email;
  if (m_MessageFormat == MF_HTML) {
    if (!ComposeHtmlBody(email, failureText))
      return false;
  } else {
    m_Merge.MergeBody(m_Body, m_MergeBuffer);
    email.SetMbPlainTextBody(m_Charset, m_MergeBuffer);
  }

  if (!MergeHeaderText(m_Subject, "Subject", failureText))
    return false;
  email.put_Subject(BlankLineBreaks(m_MergeBuffer));
  if (!MergeHeaderText(m_From, "From", failureText))
    return false;
  const std::string from = BlankLineBreaks(m_MergeBuffer);
  // A From line without merge fields is the same for every message: read once.
  if (!m_bFromParsed || from != m_FromText) {
    m_ParsedFrom = CkEmail::ParseFrom(from, m_Charset);
    m_FromText = from;
    m_bFromParsed = true;
  }
  email.put_From(m_ParsedFrom);
  // Without a sender address the message would go out with an empty envelope sender.
  if (email.GetFromAddress().empty()) {
    failureText = "The From line holds no e-mail address: " + from;
    return false;
  }

  // An attachment that cannot be read fails the record: the message never goes
  // out without it, unless the user chose to send without that file.
  std::string path;
  for (const std::string& entry : m_AttachEntries) {
    if (!MergeAttachment(entry, path, failureText))
      return false;
    if (path.size() > MAX_TEXT_BYTES) {
      failureText = TooLongText("attachment");
      return false;
    }
    CkString contentType;
    if (path.empty() || IsLeftOut(ResolveMailPath(m_BaseFolder, path)))
      continue;
    if (!email.AddFileAttachment(path, contentType)) {
      failureText = email.get_LastErrorText();
      return false;
    }
  }

  return AddMessageHeaders(email, failureText);
}

bool CEmailComposer::ComposeEmail(int record, std::string& failureText)
{
  return MergeRecipients(record, failureText) == RECORD_READY && ComposeMessage(failureText);
}

bool CEmailComposer::ComposeHtmlBody(CkEmail& email, std::string& failureText)
{
  m_Mht.StartMessage();
  m_MergeBuffer.clear();
  for (const CHtmlPiece& piece : m_HtmlPieces) {
    if (!piece.m_bPicture) {
      m_Merge.AppendMerged(piece.m_Text, m_MergeBuffer);
      continue;
    }
    // A value that would lead out of the picture's folder fails the record only
    // where it makes the address name a file here: a web address reads none.
    std::string folderStep;
    if (!MergeFileAddress(piece.m_Text, "picture", true, m_Reference, folderStep)) {
      m_Merge.MergeText(piece.m_Text, m_Reference);
      if (!m_Mht.PicturePath(m_Reference).empty()) {
        failureText = folderStep;
        return false;
      }
    }
    switch (m_Mht.EmbedPicture(m_Reference, m_Url)) {
      case PE_FAILED:
        // A picture the message shows is as much a part of it as an attachment.
        failureText = m_Mht.get_LastErrorText();
        return false;
      case PE_EMBEDDED:
        m_MergeBuffer += m_Url;
        break;
      case PE_NOT_LOCAL:
        m_MergeBuffer += m_Reference;
        break;
    }
  }
  m_Merge.WrapBody(m_MergeBuffer);
  m_Mht.FinishMessage(m_MergeBuffer, email);
  return true;
}

bool CEmailComposer::MergeHeaderText(const std::string& source, const char* name, std::string& failureText)
{
  m_Merge.MergeText(source, m_MergeBuffer);
  if (m_MergeBuffer.size() <= MAX_TEXT_BYTES)
    return true;
  failureText = TooLongText(name);
  return false;
}

bool CEmailComposer::AddMessageHeaders(CkEmail& email, std::string& failureText)
{
  if (m_Importance == IMP_LOW)
    email.AddHeaderField("Importance", "Low");
  else if (m_Importance == IMP_HIGH)
    email.AddHeaderField("Importance", "High");
  // The receipt is asked for the From line as the message holds it. One made of
  // merge fields names no address to send a receipt to; the message then goes
  // without the request.
  if (m_bReadReceipt != 0)
    email.AddHeaderField("Disposition-Notification-To", m_From);
  if (!m_ReplyToAddress.empty() && !email.AddHeaderField("Reply-To", m_ReplyToAddress)) {
    failureText = email.get_LastErrorText();
    return false;
  }
  // The user's header, typed over several lines perhaps, goes out as one line.
  const std::string userHeader(TrimWhiteSpace(BlankLineBreaks(m_UserHeader)));
  if (!userHeader.empty() && !email.AddHeaderField(userHeader, "")) {
    failureText = email.get_LastErrorText();
    return false;
  }
  return true;
}

bool CEmailComposer::CheckAttachments()
{
  m_MissingAttachments.clear();
  std::vector<std::string> entries;
  SplitAttachments(m_Attach, entries);
  for (const std::string& entry : entries) {
    // An entry with a merge field names a file only once it is merged for a record.
    if (entry.empty() || entry.find("[[") != std::string::npos)
      continue;
    // Looked at before it is opened: a pipe is never opened.
    const std::string path = ResolveMailPath(m_BaseFolder, entry);
    CFileStamp stamp;
    std::string reason;
    if (!StampRegularFile(path, stamp, reason) || !IsReadableFile(path))
      m_MissingAttachments.push_back(path);
  }
  return m_MissingAttachments.empty();
}

void CEmailComposer::LeaveOutMissingAttachments() { m_LeftOut = m_MissingAttachments; }

bool CEmailComposer::CarriesFiles() const
{
  const auto attached = [this](const std::string& entry) {
    if (entry.empty())
      return false;
    return entry.find("[[") != std::string::npos || !IsLeftOut(ResolveMailPath(m_BaseFolder, entry));
  };
  const auto picture = [](const CHtmlPiece& piece) { return piece.m_bPicture; };
  return std::any_of(m_AttachEntries.begin(), m_AttachEntries.end(), attached) ||
         std::any_of(m_HtmlPieces.begin(), m_HtmlPieces.end(), picture);
}

bool CEmailComposer::IsLeftOut(const std::string& path) const
{
  return std::find(m_LeftOut.begin(), m_LeftOut.end(), path) != m_LeftOut.end();
}
