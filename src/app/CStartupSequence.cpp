#include "app/CStartupSequence.h"

#include "app/CRavenqulApp.h"
#include "ui/IStartupHost.h"
#include "app/ProjectToSend.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "settings/CFrameSettings.h"
#include "settings/SettingsFieldIo.h"

namespace {

const char* const MSG_PROFILE_LEFT_AS_IT_IS =
    " Ravenquill runs with its default settings and saves none of them until the file can be read; the file "
    "stays as it is.";

const char* const MSG_LOAD_FAILED =
    "An error occurred loading the current project.  Please restart Ravenquill and create a new project.";

}  // namespace

CStartupSequence::CStartupSequence(CRavenqulApp& app, IStartupHost& host, IMessageBox& messageBox)
    : m_App(app), m_Host(host), m_MessageBox(messageBox)
{
}

std::string CStartupSequence::DefaultProjectPath() const { return m_App.m_ProgramDir + "/Default.prj"; }

void CStartupSequence::Run(const CStartupRequest& request)
{
  if (!m_App.m_ImportProblem.empty())
    m_MessageBox.Show(m_App.m_ImportProblem, MB_OK | MB_ICONEXCLAMATION);
  if (!m_App.m_ProfileProblem.empty()) {
    m_MessageBox.Show(m_App.m_ProfileProblem + MSG_PROFILE_LEFT_AS_IT_IS, MB_OK | MB_ICONEXCLAMATION);
    // A send would go out with the default identity and server: the project only opens.
    if (request.m_Kind == StartupRequestKind::Send) {
      OpenProject(request.m_ProjectPath, false);
      return;
    }
  }
  switch (request.m_Kind) {
  case StartupRequestKind::Send:
    if (const std::string problem = ProjectToSendProblem(request.m_ProjectPath); !problem.empty()) {
      m_MessageBox.Show(problem, MB_OK);
    } else if (m_App.ValidateProjectFile(request.m_ProjectPath, true, m_MessageBox) &&
               m_Host.OpenDocumentFile(request.m_ProjectPath, true)) {
      m_App.m_bAutoSend = true;
      m_Host.PostSendMessage();
      return;
    }
    // With -exit the program ends now, having said why: no other project opens.
    if (m_App.m_bExitAfterSend)
      return;
    break;
  case StartupRequestKind::Open:
    OpenProject(request.m_ProjectPath, false);
    return;
  case StartupRequestKind::ShellOpen:
    OpenProject(request.m_ProjectPath, true);
    return;
  case StartupRequestKind::None:
    break;
  }
  // No request, or a send whose project did not open: the project of the last run.
  const std::string lastProject = LoadSettingsField(&CFrameSettings::m_CurrentProjectFile);
  if (lastProject.empty())
    OpenDefaultProject();
  else
    OpenProject(lastProject, false);
}

void CStartupSequence::OpenProject(const std::string& path, bool bShell)
{
  if (!bShell && !IsReadableFile(path)) {
    OpenDefaultProject();
    return;
  }
  if (!m_App.ValidateProjectFile(path, false, m_MessageBox)) {
    m_Host.ForgetCurrentProjectFile();
    OpenDefaultProject();
    return;
  }
  if (!m_Host.OpenDocumentFile(path, true))
    OpenFailed();
}

void CStartupSequence::OpenDefaultProject()
{
  if (!m_Host.OpenDocumentFile(DefaultProjectPath(), false))
    OpenFailed();
}

void CStartupSequence::OpenFailed()
{
  // The window stays up with an untitled project; the next start must not try again.
  m_Host.ForgetCurrentProjectFile();
  m_MessageBox.Show(MSG_LOAD_FAILED, MB_OK);
}
