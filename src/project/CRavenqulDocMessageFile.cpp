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
  if (m_MessageFile.empty())
    return false;
  // The document keeps the header texts as the file has them: one line each.
  for (std::string* text : {&m_To, &m_From, &m_Subject, &m_Attach})
    CutAtNewline(*text);
  return WriteFileAtomically(m_MessageFile, FormatMessageFile(m_To, m_From, m_Subject, m_Attach, m_Body), 0600);
}

bool CRavenqulDoc::ReadMessageFile()
{
  std::string bytes;
  bool bWhole = false;
  std::string reason;
  if (!ReadRegularFilePrefix(m_MessageFile, MAX_MESSAGE_FILE_BYTES, bytes, bWhole, reason))
    return false;
  // A file read only in part is judged by its whole characters.
  if (!bWhole)
    bytes.resize(WholeUtf8Length(bytes));
  const CMessageFileContents contents = ParseMessageFile(DecodeFileText(bytes));
  SetTo(contents.m_To);
  SetFrom(contents.m_From);
  SetSubject(contents.m_Subject);
  SetAttach(contents.m_Attach);
  SetBody(contents.m_Body);
  // The body ends at its first NUL byte. One that goes on past the limit, or past
  // what was read, is kept cut: the user must know before a save writes the cut body
  // over the file.
  const std::string_view body = std::string_view(contents.m_Body).substr(0, contents.m_Body.find('\0'));
  const bool bBodyGoesOnUnread = !bWhole && body.size() == contents.m_Body.size();
  if (body.size() > MAX_BODY_BYTES || bBodyGoesOnUnread)
    m_MessageBox.Show(CutNoticeText("message body", MAX_BODY_BYTES), MB_OK | MB_ICONEXCLAMATION);
  if (contents.m_bFromMissing) {
    CIdentificationSettings identification;
    SetFrom(identification.FormatFromLine());
  }
  return true;
}

bool CRavenqulDoc::WriteFieldsFile()
{
  if (m_MessageFile.empty())
    return false;
  std::string names;
  for (int i = 0; i < m_FieldCount; ++i)
    names += m_FieldNames[static_cast<std::size_t>(i)] + "\r\n";
  // Only the extension changes: a folder whose name holds ".msg" is not touched.
  return WriteFileAtomically(ReplaceExtension(m_MessageFile, "fields"), names, 0600);
}
