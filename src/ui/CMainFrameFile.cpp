// The main window's File and Help commands: open, save, the recent-file list, and
// the files and addresses handed to the desktop.
#include <QApplication>
#include <filesystem>

#include "delivery/CSendController.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectPaths.h"
#include "settings/CProgramValues.h"
#include "settings/ProfileStore.h"
#include "ui/CMainFrame.h"
#include "ui/FileFilter.h"
#include "ui/HelpManual.h"
#include "ui/IDesktopServices.h"
#include "ui/wizard/RunNewProjectWizard.h"

namespace {

const char* const PROJECT_FILTER = "Project (*.prj)|*.prj|All Files (*.*)|*.*|";
const char* const UNTITLED = "Untitled";
const char* const NEW_PROJECT_NAME = "Project.prj";
const char* const MSG_HALT_FIRST =
    "The mailing list cannot be changed while a send is under way. Halt the send first (Send > Halt Send).";
// Followed by the project's name.
const char* const MSG_SCHEDULE_DROPPED = "The scheduled send has been cancelled: it was set for ";
const char* const MSG_SCHEDULE_DROPPED_END =
    ", which is being closed. To send it later, open it again and schedule the send anew.";

bool HasExtension(const std::string& path)
{
  const std::string name = std::filesystem::path(path).filename().string();
  return name.find('.', 1) != std::string::npos;
}

}  // namespace

bool CMainFrame::IsUntitled() const
{
  // The empty default project has no file of its own to save into: saving it into
  // "Default.prj" would make it open empty again at the next start.
  const std::string& path = m_pDocument->GetPathName();
  return path.empty() || IsDefaultProject(path);
}

std::string CMainFrame::DocumentTitle() const
{
  return IsUntitled() ? UNTITLED : StoredFileName(m_pDocument->GetPathName());
}

void CMainFrame::UpdateTitle() { setWindowTitle(QString::fromStdString(DocumentTitle() + " - Ravenquill")); }

bool CMainFrame::OpenDocumentFile(const std::string& path, bool addToRecent)
{
  const bool bOpened = ShowOutcome(m_pDocument->OnOpenDocument(path), m_MessageBox);
  if (bOpened && addToRecent && !IsUntitled())
    AddToRecentFileList(m_pDocument->GetPathName());
  UpdateTitle();
  UpdateCommandStates();
  return bOpened;
}

void CMainFrame::AddToRecentFileList(const std::string& path)
{
  m_RecentFiles.Add(path);
  WriteRecentFileList();
}

void CMainFrame::WriteRecentFileList()
{
  if (!m_RecentFiles.WriteList())
    m_MessageBox.Show("The recent-file list could not be saved in \"" + GetRegistryProfilePath() + "\".",
                      MB_OK | MB_ICONEXCLAMATION);
  UpdateRecentFileMenu();
}

bool CMainFrame::SaveModified()
{
  // What was typed into the pages since the last save counts as a change.
  m_pDocument->SavePagesInViews(false);
  if (!m_pDocument->IsModified())
    return true;
  const std::string name = IsUntitled() ? DocumentTitle() : m_pDocument->GetPathName();
  switch (m_MessageBox.Show("Save changes to " + name + "?", MB_YESNOCANCEL)) {
  case IDYES:
    return OnFileSave();
  case IDNO:
    return true;
  default:
    return false;
  }
}

bool CMainFrame::MayReplaceProject()
{
  // A run between two ticks is halted first: it must not go on with another
  // project's list. During a tick the project stays.
  if (!m_pSendController->MayCloseProject()) {
    QApplication::beep();
    return false;
  }
  if (!SaveModified())
    return false;
  // A pending schedule sends the project it was set for, or nothing; the user, who
  // may count on it, is told that it is gone.
  if (m_pSendController->m_ScheduleState > SCH_NONE) {
    m_pSendController->CancelSchedule();
    m_MessageBox.Show(MSG_SCHEDULE_DROPPED + DocumentTitle() + MSG_SCHEDULE_DROPPED_END, MB_OK | MB_ICONINFORMATION);
  }
  return true;
}

bool CMainFrame::MayChangeList()
{
  if (!MayRunCommand())
    return false;
  // The run's list and results are its record of who has the message: cleared or
  // replaced under it, it would mail people twice or mail another list.
  if (m_pSendController->m_SendState != SS_IDLE) {
    m_MessageBox.Show(MSG_HALT_FIRST, MB_OK);
    return false;
  }
  return true;
}

void CMainFrame::OnFileNew()
{
  if (!MayReplaceProject())
    return;
  // The wizard speaks Qt's file filters; the window's file dialogs take the Windows form.
  RunNewProjectWizard(
      *m_pDocument, *this, this,
      [this](const std::string& caption, const std::string& folder, const std::string& filter) {
        return m_Desktop.GetOpenFileName(caption, folder, ToWindowsFileFilter(QString::fromStdString(filter)));
      },
      this);
  UpdateTitle();
  UpdateCommandStates();
}

void CMainFrame::OnFileOpen()
{
  const std::string path = m_Desktop.GetOpenFileName("Open", m_Settings.m_LastProjectDir, PROJECT_FILTER);
  if (path.empty() || !MayReplaceProject())
    return;
  OpenDocumentFile(path, true);
}

void CMainFrame::OnOpenRecentFile(int index)
{
  const std::vector<std::string>& files = m_RecentFiles.Files();
  if (index < 0 || static_cast<std::size_t>(index) >= files.size() || !MayReplaceProject())
    return;
  if (!OpenDocumentFile(files[static_cast<std::size_t>(index)], true)) {
    // The document has said why; a project that does not open leaves the list.
    m_RecentFiles.Remove(static_cast<std::size_t>(index));
    WriteRecentFileList();
  }
}

bool CMainFrame::OnFileSave()
{
  if (IsUntitled())
    return OnFileSaveAs();
  const bool bSaved = ShowOutcome(m_pDocument->OnSaveDocument(m_pDocument->GetPathName()), m_MessageBox);
  UpdateTitle();
  return bSaved;
}

bool CMainFrame::OnFileSaveAs()
{
  const std::string offered =
      IsUntitled() ? m_Settings.m_LastProjectDir + NEW_PROJECT_NAME : m_pDocument->GetPathName();
  std::string path = m_Desktop.GetSaveFileName("Save As", offered, PROJECT_FILTER);
  if (path.empty())
    return false;
  if (!HasExtension(path))
    path += ".prj";
  const std::string before = m_pDocument->GetPathName();
  const bool bSaved = ShowOutcome(m_pDocument->OnSaveDocument(path), m_MessageBox);
  if (bSaved)
    m_pSendController->OnProjectRenamed(before, m_pDocument->GetPathName());
  UpdateTitle();
  return bSaved;
}

void CMainFrame::ReportOpenFailure(const std::string& what)
{
  m_MessageBox.Show("No program could open " + what + ".", MB_OK);
}

void CMainFrame::OnExclusionList()
{
  const std::string path = m_Program.m_ProgramDir + "/exclude.txt";
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // An empty list to edit: the desktop opens a file that exists.
    if (!EnsureDirectory(m_Program.m_ProgramDir) || !WriteFileAtomically(path, "", 0600)) {
      m_MessageBox.Show("The exclusion list " + path + " could not be created.", MB_OK);
      return;
    }
  }
  if (!m_Desktop.OpenFile(path))
    ReportOpenFailure(path);
}

void CMainFrame::OnHelpManual()
{
  const std::string manual = FindHelpManual(QCoreApplication::applicationDirPath().toStdString());
  if (manual.empty())
    m_MessageBox.Show("The Ravenquill manual is not installed.", MB_OK);
  else if (!m_Desktop.OpenFile(manual))
    ReportOpenFailure(manual);
}

void CMainFrame::OnTechnicalSupport()
{
  if (!m_Desktop.OpenAddress(m_Program.m_SupportURL))
    ReportOpenFailure(m_Program.m_SupportURL);
}
