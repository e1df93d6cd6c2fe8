// Record status of the project document: selection, results, the selected count and
// the status helper file.
#include <algorithm>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/CSentItemsFile.h"
#include "project/FileError.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"
#include "project/StatusHelperFile.h"

bool CRavenqulDoc::SetRecordResult(int record, const std::string& address, int code, const std::string& statusText)
{
  // A bad index must not put one recipient's result on another record.
  if (!IsRecordIndex(record)) {
    m_LastFileError = "A send result was given for record " + std::to_string(record) + ", which does not exist.";
    return false;
  }
  std::uint8_t& status = m_StatusBytes[static_cast<std::size_t>(record)];
  status = static_cast<std::uint8_t>((status & ~RS_RESULT_MASK) | (code & RS_RESULT_MASK));
  // Both files are tried, so that one that cannot be written does not cost the
  // other its entry. A project that has no files yet keeps its results in memory.
  std::string errors;
  if (!m_HelperFile.empty() && !UpdateHelperByte(record))
    errors = m_LastFileError;
  // One time stamp, so that the list shows what its file keeps.
  std::string reason;
  if (!m_SentItems.Add(m_PathName, {code == SR_SENT, address, CSentItemsFile::FormatTime(m_pClock->Now()), statusText},
                       reason))
    errors += (errors.empty() ? "" : " ") +
              FileError("The sent-items file", CSentItemsFile::StatusFilePath(m_PathName), reason);
  m_LastFileError = errors;
  ForEachView([&](IProjectView& v) { v.ShowRecordResult(record, address, code, statusText); });
  return errors.empty();
}

int CRavenqulDoc::GetRecordResult(int record) const
{
  return IsRecordIndex(record) ? m_StatusBytes[static_cast<std::size_t>(record)] & RS_RESULT_MASK : SR_NONE;
}

int CRavenqulDoc::IsRecordSelected(int record) const
{
  return IsRecordIndex(record) && (m_StatusBytes[static_cast<std::size_t>(record)] & RS_SELECTED) != 0 ? 1 : 0;
}

void CRavenqulDoc::UpdateSelectedCount(int count)
{
  if (count < 0)
    RecountSelected();
  else
    ShowSelectedCount(count);
  SetModifiedFlag(true);
}

void CRavenqulDoc::RecountSelected()
{
  const auto first = m_StatusBytes.begin();
  ShowSelectedCount(static_cast<int>(
      std::count_if(first, first + m_RecordCount, [](std::uint8_t s) { return (s & RS_SELECTED) != 0; })));
}

void CRavenqulDoc::ShowSelectedCount(int count)
{
  m_SelectedCount = count;
  if (m_pFrame != nullptr)
    m_pFrame->ShowSelectedCount(count, m_RecordCount);
}

void CRavenqulDoc::ClearStatus(int start)
{
  if (start < 0 || start > MAX_RECORDS)
    start = 0;
  for (int i = start; i < m_RecordCount; ++i)
    m_StatusBytes[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~RS_RESULT_MASK);
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::ToggleRecordSelection(int record)
{
  if (!IsRecordIndex(record))
    return;
  m_StatusBytes[static_cast<std::size_t>(record)] ^= RS_SELECTED;
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::SetRecordsSelected(int first, int last, bool bSelect)
{
  if (!IsRecordIndex(first) || !IsRecordIndex(last))
    return;
  for (int i = first; i <= last; ++i) {
    std::uint8_t& status = m_StatusBytes[static_cast<std::size_t>(i)];
    status = static_cast<std::uint8_t>(bSelect ? status | RS_SELECTED : status & ~RS_SELECTED);
  }
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::OnSelectAllRecipients()
{
  for (int i = 0; i < m_RecordCount; ++i)
    m_StatusBytes[static_cast<std::size_t>(i)] |= RS_SELECTED;
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(m_RecordCount);
}

void CRavenqulDoc::OnUnselectAllRecipients()
{
  for (int i = 0; i < m_RecordCount; ++i)
    m_StatusBytes[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~RS_SELECTED);
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(0);
}

void CRavenqulDoc::OnInvertSelection()
{
  for (int i = 0; i < m_RecordCount; ++i)
    m_StatusBytes[static_cast<std::size_t>(i)] ^= RS_SELECTED;
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::OnUnselectSuccessful()
{
  for (int i = 0; i < m_RecordCount; ++i) {
    if (GetRecordResult(i) == SR_SENT)
      m_StatusBytes[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(~RS_SELECTED);
  }
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

bool CRavenqulDoc::WriteHelperFile()
{
  m_HelperFileKept.Close();
  std::string reason;
  if (WriteStatusHelperFile(m_HelperFile, m_StatusBytes, reason))
    return true;
  m_LastFileError = FileError("The status helper file", m_HelperFile, reason);
  return false;
}

bool CRavenqulDoc::UpdateHelperByte(int record)
{
  if (!IsRecordIndex(record))
    return false;
  std::string reason;
  if (UpdateStatusHelperByte(m_HelperFileKept, m_HelperFile, record, m_StatusBytes[static_cast<std::size_t>(record)],
                             reason))
    return true;
  m_LastFileError = FileError("The status helper file", m_HelperFile, reason);
  return false;
}

void CRavenqulDoc::CloseResultFiles()
{
  m_HelperFileKept.Close();
  m_SentItems.CloseStatusFile();
}

bool CRavenqulDoc::ReadHelperFile() { return ReadHelperFileFrom(m_HelperFile); }

bool CRavenqulDoc::ReadHelperFileFrom(const std::string& path)
{
  std::string reason;
  switch (ReadStatusHelperFile(path, m_StatusBytes, reason)) {
  case FilePresence::Read:
    return true;
  case FilePresence::Missing:
    // Without the file every record is selected and not sent.
    std::fill(m_StatusBytes.begin(), m_StatusBytes.end(), RS_INITIAL);
    return true;
  case FilePresence::Unreadable:
    break;
  }
  // Taken as missing, it would select everyone again, and the next send would write
  // that over the file and mail those it says were sent to.
  m_MessageBox.Show("The status file " + path + " cannot be read (" + reason +
                        "). It keeps which recipients have been sent to; the project is not opened until it can "
                        "be read.",
                    MB_OK | MB_ICONEXCLAMATION);
  return false;
}
