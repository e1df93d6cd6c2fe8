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
  if (!CRecordTable::IsIndex(record)) {
    m_LastFileError = "A send result was given for record " + std::to_string(record) + ", which does not exist.";
    return false;
  }
  m_Records.SetResult(record, code);
  // Both files are tried, so that one that cannot be written does not cost the
  // other its entry. A project that has no files yet keeps its results in memory.
  std::string errors;
  if (!m_Files.GetHelperFile().empty() && !UpdateHelperByte(record))
    errors = m_LastFileError;
  // One time stamp, so that the list shows what its file keeps.
  std::string reason;
  const std::string& projectPath = m_Files.GetProjectPath();
  if (!m_SentItems.Add(projectPath, {code == SR_SENT, address, CSentItemsFile::FormatTime(m_pClock->Now()), statusText},
                       reason))
    errors += (errors.empty() ? "" : " ") +
              FileError("The sent-items file", CSentItemsFile::StatusFilePath(projectPath), reason);
  m_LastFileError = errors;
  ForEachView([&](IProjectView& v) { v.ShowRecordResult(record, address, code, statusText); });
  return errors.empty();
}

void CRavenqulDoc::UpdateSelectedCount(int count)
{
  if (count < 0)
    RecountSelected();
  else
    ShowSelectedCount(count);
  SetModifiedFlag(true);
}

void CRavenqulDoc::RecountSelected() { ShowSelectedCount(m_Records.CountSelected()); }

void CRavenqulDoc::ShowSelectedCount(int count)
{
  m_Records.SetSelectedCount(count);
  if (m_pFrame != nullptr)
    m_pFrame->ShowSelectedCount(count, m_Records.GetRecordCount());
}

void CRavenqulDoc::ClearStatus(int start)
{
  m_Records.ClearResults(start);
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::ToggleRecordSelection(int record)
{
  if (!CRecordTable::IsIndex(record))
    return;
  m_Records.Toggle(record);
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::SetRecordsSelected(int first, int last, bool bSelect)
{
  if (!CRecordTable::IsIndex(first) || !CRecordTable::IsIndex(last))
    return;
  m_Records.SetSelected(first, last, bSelect);
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::OnSelectAllRecipients()
{
  m_Records.SelectAll();
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(m_Records.GetRecordCount());
}

void CRavenqulDoc::OnUnselectAllRecipients()
{
  m_Records.UnselectAll();
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(0);
}

void CRavenqulDoc::OnInvertSelection()
{
  m_Records.InvertSelection();
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::OnUnselectSuccessful()
{
  m_Records.UnselectSent();
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

bool CRavenqulDoc::WriteHelperFile()
{
  m_HelperFileKept.Close();
  std::string reason;
  if (WriteStatusHelperFile(m_Files.GetHelperFile(), m_Records.GetStatusBytes(), reason))
    return true;
  m_LastFileError = FileError("The status helper file", m_Files.GetHelperFile(), reason);
  return false;
}

bool CRavenqulDoc::UpdateHelperByte(int record)
{
  if (!CRecordTable::IsIndex(record))
    return false;
  std::string reason;
  if (UpdateStatusHelperByte(m_HelperFileKept, m_Files.GetHelperFile(), record, m_Records.GetStatus(record), reason))
    return true;
  m_LastFileError = FileError("The status helper file", m_Files.GetHelperFile(), reason);
  return false;
}

void CRavenqulDoc::CloseResultFiles()
{
  m_HelperFileKept.Close();
  m_SentItems.CloseStatusFile();
}

CProjectOutcome CRavenqulDoc::ReadHelperFile() { return ReadHelperFileFrom(m_Files.GetHelperFile()); }

CProjectOutcome CRavenqulDoc::ReadHelperFileFrom(const std::string& path)
{
  std::string reason;
  if (m_Records.ReadHelperFile(path, reason) != FilePresence::Unreadable)
    return {};
  // Taken as missing, it would select everyone again, and the next send would write
  // that over the file and mail those it says were sent to.
  return CProjectOutcome::Failure("The status file " + path + " cannot be read (" + reason +
                                      "). It keeps which recipients have been sent to; the project is not opened "
                                      "until it can be read.",
                                  MB_OK | MB_ICONEXCLAMATION);
}
