// The message file and the field-name file of the project document.
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"
#include "platform/WholeUtf8.h"
#include "project/CRavenqulDoc.h"
#include "project/CutNotice.h"
#include "project/MessageFileFormat.h"
#include "project/ProjectLimits.h"
#include "project/ProjectPaths.h"
#include "settings/CIdentificationSettings.h"

namespace {

// The most of a message file that can count: a byte-order mark, the first line and
// four header lines of up to MAX_BODY_BYTES characters with their line ends, then
// the body. What lies beyond is never read.
constexpr std::size_t MAX_MESSAGE_FILE_BYTES = 3 + 5 * (MAX_BODY_BYTES + 2) + MAX_BODY_BYTES;

}  // namespace

bool CRavenqulDoc::WriteMessageFile()
{
  m_LastFileError.clear();
  if (m_Files.GetMessageFile().empty())
    return false;
  if (!m_CutMessageFile.empty() && m_Message.GetBody() == m_CutMessageBody &&
      IsSameFile(m_Files.GetMessageFile(), m_CutMessageFile)) {
    m_LastFileError = "The message file " + m_Files.GetMessageFile() +
                      " was not saved: its body was cut when it was read (" + m_CutMessageReason +
                      "), and saving it unchanged would lose the rest. Change the message body to save it, or "
                      "save the project under another name.";
    return false;
  }
  // The document keeps the header texts as the file has them: one line each.
  m_Message.CutHeadersAtNewline();
  const CMessageTexts& m = m_Message;
  if (!WriteFileAtomically(m_Files.GetMessageFile(),
                           FormatMessageFile(m.GetTo(), m.GetFrom(), m.GetSubject(), m.GetAttach(), m.GetBody()), 0600))
    return false;
  m_CutMessageFile.clear();
  return true;
}

CProjectOutcome CRavenqulDoc::ReadMessageFile()
{
  m_CutMessageFile.clear();
  m_CutMessageReason.clear();
  std::string bytes;
  bool bWhole = false;
  std::string reason;
  if (!ReadRegularFilePrefix(m_Files.GetMessageFile(), MAX_MESSAGE_FILE_BYTES, bytes, bWhole, reason)) {
    CProjectOutcome failure;
    if (!NothingAt(m_Files.GetMessageFile()))
      failure.Add("The message file " + m_Files.GetMessageFile() + " cannot be read (" + reason + ").");
    failure.Fail();
    return failure;
  }
  // A file read only in part is judged by its whole characters.
  if (!bWhole)
    bytes.resize(WholeUtf8Length(bytes));
  const CMessageFileContents contents = ParseMessageFile(DecodeFileText(bytes));
  SetTo(contents.m_To);
  SetFrom(contents.m_From);
  SetSubject(contents.m_Subject);
  SetAttach(contents.m_Attach);
  SetBody(contents.m_Body);
  // The body ends at its first NUL byte, and at its limit. One that goes on past
  // either, or past what was read, is kept cut: the user must know before a save
  // writes the cut body over the file.
  const std::size_t nul = contents.m_Body.find('\0');
  const std::string_view body = std::string_view(contents.m_Body).substr(0, nul);
  const bool bBodyGoesOnUnread = !bWhole && nul == std::string::npos;
  CProjectOutcome outcome;
  if (body.size() > MAX_BODY_BYTES || bBodyGoesOnUnread) {
    m_CutMessageReason = "it is longer than " + std::to_string(MAX_BODY_BYTES) + " bytes";
    outcome.Add(CutNoticeText("message body", MAX_BODY_BYTES), MB_OK | MB_ICONEXCLAMATION);
  } else if (nul != std::string::npos) {
    m_CutMessageReason = "it holds a NUL character";
    outcome.Add(NulCutNoticeText("message body", body.size()), MB_OK | MB_ICONEXCLAMATION);
  }
  if (!m_CutMessageReason.empty()) {
    m_CutMessageFile = m_Files.GetMessageFile();
    m_CutMessageBody = m_Message.GetBody();
  }
  if (contents.m_bFromMissing) {
    CIdentificationSettings identification;
    SetFrom(identification.FormatFromLine());
  }
  return outcome;
}

bool CRavenqulDoc::WriteFieldsFile()
{
  if (m_Files.GetMessageFile().empty())
    return false;
  std::string names;
  for (int i = 0; i < m_FieldCount; ++i)
    names += m_FieldNames[static_cast<std::size_t>(i)] + "\r\n";
  // Only the extension changes: a folder whose name holds ".msg" is not touched.
  return WriteFileAtomically(ReplaceExtension(m_Files.GetMessageFile(), "fields"), names, 0600);
}
