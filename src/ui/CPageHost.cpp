/*
 * Implements the pages' host interfaces for the main window. Every file choice goes through the
 * one desktop service, starting in a folder derived from the current document: the project's
 * folder for attachments and reports, and the list source's folder for opening a mailing list. The
 * two gates forward to functions the frame supplies. The host holds references to the frame's
 * current-document pointer and merge-field text, so it sees a newly opened document without being
 * told, and it must not outlive them.
 */
#include "ui/CPageHost.h"

#include <QDialog>
#include <QMenu>
#include <filesystem>

#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "ui/DialogParent.h"
#include "ui/FileFilter.h"
#include "ui/IDesktopServices.h"
#include "ui/message/CInsertMergeField.h"

namespace {

// The folder a path is in, or the path itself when it is a folder (a list of one
// table a file); "" when there is none.
std::string FolderOf(const std::string& path)
{
  // An empty path yields no folder. The error_code form of is_directory reports a missing or
  // unreadable path as not a folder, without throwing, so such a path falls through to
  // DirectoryOf.
  if (path.empty())
    return {};
  std::error_code error;
  return std::filesystem::is_directory(path, error) ? path : DirectoryOf(path);
}

}  // namespace

// pCurrentDocument is a reference to the frame's pointer rather than a copy, so a later
// reassignment in the frame is seen here.
CPageHost::CPageHost(IDesktopServices& desktop, CRavenqulDoc*& pCurrentDocument, std::string& mergeFieldText,
                     std::function<bool()> mayRunCommand, std::function<bool()> mayChangeList)
    : m_Desktop(desktop),
      m_pCurrentDocument(pCurrentDocument),
      m_MergeFieldText(mergeFieldText),
      m_MayRunCommand(std::move(mayRunCommand)),
      m_MayChangeList(std::move(mayChangeList))
{
}

std::string CPageHost::ChooseMergeField(int x, int y)
{
  // The choice is also written into the frame's m_MergeFieldText, so the last field chosen stays
  // there, even when it is empty.
  m_MergeFieldText = CInsertMergeField::ChooseMergeField(m_pCurrentDocument, x, y, DialogParent());
  return m_MergeFieldText;
}

std::string CPageHost::ChooseAttachmentFile(const std::string& title, const std::string& filter)
{
  return m_Desktop.GetOpenFileName(title, ProjectFolder(), ToWindowsFileFilter(QString::fromStdString(filter)));
}

std::string CPageHost::GetOpenFileName(QWidget*, const QString& title, const QString& filter, const QString&)
{
  // The parent and default-suffix arguments are not used. With no document the start folder is
  // empty; otherwise it is the list source's file folder, or the source itself when it names a
  // folder.
  const std::string listFolder =
      m_pCurrentDocument != nullptr ? FolderOf(m_pCurrentDocument->GetListSource().m_DBFile) : "";
  return m_Desktop.GetOpenFileName(title.toStdString(), listFolder, ToWindowsFileFilter(filter));
}

int CPageHost::RunModal(QDialog& dialog) { return dialog.exec(); }

// QMenu::exec returns the chosen action, or nullptr when the menu is dismissed.
QAction* CPageHost::PopupMenu(QMenu& menu, const QPoint& screenPoint) { return menu.exec(screenPoint); }

std::string CPageHost::ChooseReportFile(const std::string& title, const std::string& filter)
{
  return m_Desktop.GetSaveFileName(title, ProjectFolder(), ToWindowsFileFilter(QString::fromStdString(filter)));
}

// This is empty with no document, and also while the project has no path yet.
std::string CPageHost::ProjectFolder() const
{
  return m_pCurrentDocument != nullptr ? FolderOf(m_pCurrentDocument->GetPathName()) : "";
}
