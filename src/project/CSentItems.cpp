#include "project/CSentItems.h"

#include <algorithm>

#include "platform/IMessageBox.h"
#include "platform/RegularFile.h"

CSentItems::CSentItems(IMessageBox& messageBox) : m_MessageBox(messageBox) {}

bool CSentItems::Add(const std::string& projectPath, CSentItem item, std::string& reason)
{
  // The file first: it keeps the result even if the program ends right after.
  const bool written =
      projectPath.empty() ||
      CSentItemsFile::Append(m_StatusFile, CSentItemsFile::StatusFilePath(projectPath), item, reason);
  m_Items.push_back(std::move(item));
  return written;
}

void CSentItems::DeleteRows(std::size_t first, std::size_t count)
{
  first = std::min(first, m_Items.size());
  const std::size_t last = first + std::min(count, m_Items.size() - first);
  if (first < m_ArchivedRows)
    m_ArchivedRows -= std::min(last, m_ArchivedRows) - first;
  m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(first),
                m_Items.begin() + static_cast<std::ptrdiff_t>(last));
}

void CSentItems::Clear()
{
  m_Items.clear();
  m_ArchivedRows = 0;
}

bool CSentItems::WriteStatusReport(const std::string& path)
{
  if (!m_UnreadFile.empty() && IsSameFile(path, m_UnreadFile)) {
    m_MessageBox.Show("The sent items were not written to " + path + ": it could not be read when the project was "
                      "opened (" + m_UnreadReason + "), and the list would replace the entries it holds.",
                      MB_OK);
    return false;
  }
  // The path may be the status file's: the one held open is being replaced.
  m_StatusFile.Close();
  if (CSentItemsFile::Write(path, m_Items))
    return true;
  m_MessageBox.Show("The sent items could not be written to " + path + ".", MB_OK);
  return false;
}

void CSentItems::Save(const std::string& projectPath, int archiveThreshold,
                      const std::function<void(std::size_t)>& deleteArchived)
{
  const std::string statusPath = CSentItemsFile::StatusFilePath(projectPath);
  const std::string archivePath = CSentItemsFile::ArchiveFilePath(projectPath);
  // Entries archived beside the project under another name are not in this name's archive.
  if (archivePath != m_ArchivedTo) {
    m_ArchivedRows = 0;
    m_ArchivedTo = archivePath;
  }
  // The count stored with the project describes the status file on disk: it moves
  // only when a write of that file went through.
  if (static_cast<long long>(m_Items.size()) <= archiveThreshold ||
      m_MessageBox.Show(MSG_ARCHIVE_NOW, MB_YESNO | MB_NOICON) != IDYES) {
    if (WriteStatusReport(statusPath))
      m_SavedArchivedRows = static_cast<int>(m_ArchivedRows);
  } else {
    Archive(statusPath, archivePath, deleteArchived);
  }
}

void CSentItems::Archive(const std::string& statusPath, const std::string& archivePath,
                         const std::function<void(std::size_t)>& deleteArchived)
{
  // The status file first holds exactly the list; the archive then takes its lines
  // after the first ones, which an earlier archiving put there, so that entries kept
  // then are not archived twice.
  if (!WriteStatusReport(statusPath))
    return;
  if (!CSentItemsFile::AppendToArchive(statusPath, archivePath, m_ArchivedRows)) {
    m_MessageBox.Show("The sent items could not be archived to " + archivePath + ".", MB_OK);
    return;
  }
  m_ArchivedRows = m_Items.size();
  m_SavedArchivedRows = static_cast<int>(m_ArchivedRows);
  // Results that come in while the user is asked are not archived yet: only the
  // archived entries may go.
  deleteArchived(m_ArchivedRows);
  m_MessageBox.Show(MSG_ARCHIVED + archivePath, MB_OK | MB_NOICON);
  if (WriteStatusReport(statusPath))
    m_SavedArchivedRows = static_cast<int>(m_ArchivedRows);
}

void CSentItems::Load(const std::string& projectPath)
{
  m_StatusFile.Close();
  const std::string statusPath = CSentItemsFile::StatusFilePath(projectPath);
  std::vector<CSentItem> items;
  std::string reason;
  m_UnreadFile.clear();
  m_UnreadReason.clear();
  if (CSentItemsFile::Read(statusPath, items, reason) == FilePresence::Unreadable) {
    m_UnreadFile = statusPath;
    m_UnreadReason = reason;
    m_MessageBox.Show("The sent items could not be read from " + statusPath + " (" + reason +
                          "). It is left as it is: saving the project does not write the list over it.",
                      MB_OK);
  }
  m_ArchivedRows = std::min(items.size(), static_cast<std::size_t>(m_SavedArchivedRows));
  m_ArchivedTo = CSentItemsFile::ArchiveFilePath(projectPath);
  m_Items = std::move(items);
}
