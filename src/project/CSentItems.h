#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/CKeptFile.h"
#include "project/CSentItemsFile.h"

class IMessageBox;

// The project's sent items: one entry per send result, in the order they came, and
// the status file beside the project that keeps them from one opening to the next.
// Each result reaches the file at once; the file is rewritten from the list when the
// project is saved (when the list has grown long, after offering to move its entries
// into the archive file) and read back when the project is opened. Deleting entries
// changes only the list until the next save.
class CSentItems
{
public:
  static constexpr const char* MSG_ARCHIVE_NOW =
      "It is strongly recommended that you archive your status entries now to avoid application performance "
      "problems.  Do you want to archive now?";
  // Followed by the archive's path.
  static constexpr const char* MSG_ARCHIVED = "Status entries successfully archived to file ";

  explicit CSentItems(IMessageBox& messageBox);

  const std::vector<CSentItem>& Items() const { return m_Items; }

  // One send result, with the time it was stamped with: a line at the end of the
  // status file of the project at projectPath (none while the project has no path)
  // and an entry at the end of the list. False, with the reason, when the line could
  // not be written; the entry is in the list all the same.
  bool Add(const std::string& projectPath, CSentItem item, std::string& reason);
  // Removes count entries from first on, or to the end of the list.
  void DeleteRows(std::size_t first, std::size_t count);
  // Removes every entry.
  void Clear();
  // The status file stays open from one result to the next; this lets it go.
  void CloseStatusFile() { m_StatusFile.Close(); }

  // The project at projectPath is being saved: the status file is rewritten from the
  // list. With more entries than archiveThreshold the user is first asked whether to
  // archive them; archiving appends the entries not archived before to the archive
  // file, then runs deleteArchived with the number of entries now archived (it may
  // delete those first entries; results that came in meanwhile stay) and rewrites the
  // status file again. A file that cannot be written is said.
  void Save(const std::string& projectPath, int archiveThreshold,
            const std::function<void(std::size_t)>& deleteArchived);
  // The project at projectPath was opened: the list is read again from its status
  // file. A project that has sent nothing has none; one that is there but cannot be
  // read is said, and is not written over until another Load: it holds the
  // history the list could not show.
  void Load(const std::string& projectPath);
  // Writes the list to the file in the status file's line format; a failure, or a
  // file that was there but could not be read at Load, is said.
  bool WriteStatusReport(const std::string& path);

  // How many of the first lines of the status file, as last saved, are in its
  // archive already. The project file keeps it with the status file.
  int GetSavedArchivedRows() const { return m_SavedArchivedRows; }
  void SetSavedArchivedRows(int rows) { m_SavedArchivedRows = rows > 0 ? rows : 0; }

private:
  void Archive(const std::string& statusPath, const std::string& archivePath,
               const std::function<void(std::size_t)>& deleteArchived);

  IMessageBox& m_MessageBox;
  std::vector<CSentItem> m_Items;
  CKeptFile m_StatusFile;
  // The first entries, as many as this, are in the archive m_ArchivedTo already:
  // entries only ever join at the end, and deleting keeps the order.
  std::size_t m_ArchivedRows = 0;
  std::string m_ArchivedTo;
  int m_SavedArchivedRows = 0;
  // The status file that Load found but could not read, and why; empty when none.
  std::string m_UnreadFile;
  std::string m_UnreadReason;
};
