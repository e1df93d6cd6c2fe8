#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "app/CRavenqulApp.h"
#include "helpers/CScriptedDesktopServices.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"
#include "ui/CMainFrame.h"

// A main window in a home of its own, made fresh for every test function: the
// profile, the program folder and the projects live in a temporary folder that is
// removed afterwards. Its message boxes are answered by m_Box unless a test asks for
// the real ones.
class CFrameTest : public QObject
{
  Q_OBJECT

protected:
  // Makes the window, shows it and waits until it is active.
  bool MakeFrame(bool bRealMessageBoxes = false);
  CMainFrame& Frame() { return *m_pFrame; }
  CTestHome& Home() { return *m_pHome; }
  // The example project copied into the home; the path of its project file.
  std::string CopyExampleProject();
  // A sender and an SMTP server on 127.0.0.1 in the profile; delay in seconds between messages.
  void ConfigureSending(int port, int delaySeconds);
  bool OpenProject(const std::string& path);

  std::unique_ptr<CTestHome> m_pHome;
  std::unique_ptr<CRavenqulApp> m_pApp;
  std::unique_ptr<CScriptedDesktopServices> m_pDesktop;
  std::unique_ptr<CRecordingMessageBox> m_pBox;
  std::unique_ptr<CMainFrame> m_pFrame;

private slots:
  void init();
  void cleanup();
};
