/*
 * Builds and tears down the CFrameTest fixture and gives tests helpers to make the main window,
 * copy the example project and write the sending settings. Qt Test calls init before and cleanup
 * after every test function, so each test gets a fresh home, app, desktop and message box.
 */
#include "helpers/CFrameTest.h"

#include <QTest>
#include <filesystem>

#include "app/CRavenqulApp.h"
#include "settings/ProfileStore.h"
#include "ui/CMainFrame.h"

void CFrameTest::init()
{
  // The home comes first because the profile is set up under its bin/ravenquill path.
  m_pHome = std::make_unique<CTestHome>();
  m_pApp = std::make_unique<CRavenqulApp>();
  m_pApp->InitProfile(m_pHome->Path("bin/ravenquill"));
  m_pDesktop = std::make_unique<CScriptedDesktopServices>();
  m_pBox = std::make_unique<CRecordingMessageBox>();
}

void CFrameTest::cleanup()
{
  // The window goes first because it holds references to the app, desktop and box; the home,
  // holding the files, goes last.
  m_pFrame.reset();
  m_pBox.reset();
  m_pDesktop.reset();
  m_pApp.reset();
  m_pHome.reset();
}

bool CFrameTest::MakeFrame(bool bRealMessageBoxes)
{
  // Passing nullptr instead of the recording box makes the window use real message boxes.
  m_pFrame = std::make_unique<CMainFrame>(*m_pApp, *m_pDesktop, bRealMessageBoxes ? nullptr : m_pBox.get());
  m_pFrame->resize(900, 600);
  m_pFrame->show();
  m_pFrame->activateWindow();
  // Returns false if the window does not become active within QTest's default timeout.
  return QTest::qWaitForWindowActive(m_pFrame.get());
}

std::string CFrameTest::CopyExampleProject()
{
  const std::filesystem::path folder = m_pHome->Path("project");
  std::filesystem::create_directories(folder);
  // Copies each file of the example folder; copy_file throws on a file that already exists, so a
  // second call in the same test fails.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(RQ_EXAMPLES_DIR) + "/spring"))
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  return (folder / "Spring.prj").string();
}

void CFrameTest::ConfigureSending(int port, int delaySeconds)
{
  PutRegistryString("IdentificationSettings", "EmailAddress", "news@example.com");
  PutRegistryString("IdentificationSettings", "Name", "News Desk");
  PutRegistryInt("MailServerConfiguration", "MailServerType", 1);
  PutRegistryString("MailServerConfiguration", "SmtpServer", "127.0.0.1");
  PutRegistryString("MailServerConfiguration", "SmtpPort", std::to_string(port));
  PutRegistryInt("MailServerConfiguration", "Delay", delaySeconds);
  PutRegistryInt("MailServerConfiguration", "Timeout", 10);
}

bool CFrameTest::OpenProject(const std::string& path) { return m_pFrame->OpenDocumentFile(path, true); }
