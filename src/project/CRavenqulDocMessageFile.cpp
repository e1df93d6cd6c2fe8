// The message file and the field-name file of the project document.
#include "platform/FileIo.h"
#include "platform/TextEncoding.h"
#include "project/CRavenqulDoc.h"
#include "project/MessageFileFormat.h"
#include "project/ProjectPaths.h"
#include "settings/CIdentificationSettings.h"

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
  if (!IsReadableFile(m_MessageFile) || !ReadWholeFile(m_MessageFile, bytes))
    return false;
  const CMessageFileContents contents = ParseMessageFile(DecodeFileText(bytes));
  SetTo(contents.m_To);
  SetFrom(contents.m_From);
  SetSubject(contents.m_Subject);
  SetAttach(contents.m_Attach);
  SetBody(contents.m_Body);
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
