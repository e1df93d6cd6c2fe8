#include "delivery/CEmailComposer.h"

#include "mail/CkMht.h"
#include "mail/CkString.h"
#include "mail/MailFiles.h"
#include "platform/FileIo.h"
#include "platform/TextTools.h"
#include "project/CRavenqulDoc.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"

namespace {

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

}  // namespace

CEmailComposer::CEmailComposer(CRavenqulDoc& document) : m_Document(document), m_Merge(document)
{
  m_Email.emplace();
}

CkEmail& CEmailComposer::GetEmail() { return *m_Email; }

std::string CEmailComposer::BaseFolder() const
{
  // The message file's folder; a project without one takes the current folder.
  const std::size_t slash = m_Document.m_MessageFile.rfind('/');
  return slash == std::string::npos ? std::string() : m_Document.m_MessageFile.substr(0, slash + 1);
}

bool CEmailComposer::ComposeEmail(int record, std::string& failureText)
{
  failureText.clear();
  // A new message for every record, in the same place: nothing of the last record's
  // message (an attachment, a header whose option has since been turned off) stays.
  CkEmail& email = m_Email.emplace();
  const auto failed = [&] {
    failureText = email.get_LastErrorText();
    return false;
  };
  const CMessageSettings settings;
  const std::string baseFolder = BaseFolder();
  email.put_Charset(settings.m_DefaultEncoding);
  email.put_TextEncoding(settings.m_TextEncode);
  email.put_HtmlEncoding(settings.m_HtmlEncode);
  email.put_BaseFolder(baseFolder);
  email.put_EmailDate(email.get_LocalDate());

  m_Merge.MergeBody(m_MergeBuffer, record);
  if (m_Document.m_pOptions->m_MessageFormat == MF_HTML) {
    CkMht mht;
    mht.put_UseCids(true);
    mht.put_EmbedLocalOnly(true);
    mht.put_BaseFolder(baseFolder);
    mht.put_Charset(settings.m_DefaultEncoding);
    mht.put_HtmlEncoding(settings.m_HtmlEncode);
    email.SetFromMimeText(mht.HtmlToEML(m_MergeBuffer));
  } else {
    email.SetMbPlainTextBody(settings.m_DefaultEncoding, m_MergeBuffer);
  }

  // A recipient the message cannot carry fails the record rather than leaving the
  // message without that recipient.
  m_Merge.MergeText(m_Document.m_To, m_MergeBuffer, record);
  std::string to;
  std::string cc;
  std::string bcc;
  SplitRecipients(m_MergeBuffer, to, cc, bcc);
  if (!email.AddTo("", BlankLineBreaks(to)) || !email.AddCC("", BlankLineBreaks(cc)) ||
      !email.AddBcc("", BlankLineBreaks(bcc)))
    return failed();

  m_Merge.MergeText(m_Document.m_Subject, m_MergeBuffer, record);
  email.put_Subject(BlankLineBreaks(m_MergeBuffer));
  m_Merge.MergeText(m_Document.m_From, m_MergeBuffer, record);
  const std::string from = BlankLineBreaks(m_MergeBuffer);
  email.put_From(from);
  // Without a sender address the message would go out with an empty envelope sender.
  if (email.GetFromAddress().empty()) {
    failureText = "The From line holds no e-mail address: " + from;
    return false;
  }

  // An attachment that cannot be read fails the record: the message never goes
  // out without it.
  m_Merge.MergeText(m_Document.m_Attach, m_MergeBuffer, record);
  std::vector<std::string> attachments;
  SplitAttachments(m_MergeBuffer, attachments);
  for (const std::string& path : attachments) {
    CkString contentType;
    if (!path.empty() && !email.AddFileAttachment(path, contentType))
      return failed();
  }

  return AddMessageHeaders(failureText);
}

bool CEmailComposer::AddMessageHeaders(std::string& failureText)
{
  CkEmail& email = *m_Email;
  const COptionsDlg& options = *m_Document.m_pOptions;
  if (options.m_Importance == IMP_LOW)
    email.AddHeaderField("Importance", "Low");
  else if (options.m_Importance == IMP_HIGH)
    email.AddHeaderField("Importance", "High");
  // The receipt is asked for the From line as the message holds it. One made of
  // merge fields names no address to send a receipt to; the message then goes
  // without the request.
  if (options.m_bReadReceipt != 0)
    email.AddHeaderField("Disposition-Notification-To", m_Document.m_From);
  if (!options.m_ReplyToAddress.empty() && !email.AddHeaderField("Reply-To", options.m_ReplyToAddress)) {
    failureText = email.get_LastErrorText();
    return false;
  }
  // The user's header, typed over several lines perhaps, goes out as one line.
  const std::string userHeader(TrimWhiteSpace(BlankLineBreaks(options.m_UserHeader)));
  if (!userHeader.empty() && !email.AddHeaderField(userHeader, "")) {
    failureText = email.get_LastErrorText();
    return false;
  }
  return true;
}

bool CEmailComposer::CheckAttachments()
{
  std::vector<std::string> entries;
  SplitAttachments(m_Document.m_Attach, entries);
  const std::string baseFolder = BaseFolder();
  for (const std::string& entry : entries) {
    // An entry with a merge field names a file only once it is merged for a record.
    if (entry.empty() || entry.find("[[") != std::string::npos)
      continue;
    if (!IsReadableFile(ResolveMailPath(baseFolder, entry)))
      return false;
  }
  return true;
}
