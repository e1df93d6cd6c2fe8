#include "app/windows/RunWindowed.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandLineSend.h"
#include "app/CRavenqulApp.h"
#include "app/CStartupSequence.h"
#include "app/ProjectToSend.h"
#include "app/WindowCannotStart.h"
#include "delivery/CSendController.h"
#include "ui/CMainFrame.h"
#include "ui/CQtDesktopServices.h"
#include "ui/bridges/CQtMessageBox.h"

namespace {

// Qt ends the program with abort() when its platform cannot start (a display that
// does not answer, a missing plugin): say so, and end as a project not sent.
QtMessageHandler g_QtDefaultMessageHandler = nullptr;

void OnQtMessageAtStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (type != QtFatalMsg) {
    g_QtDefaultMessageHandler(type, context, message);
    return;
  }
  std::_Exit(ReportWindowCannotStart(message.toStdString()));
}

// Qt ends the program with exit() when the connection to the display breaks: what a
// normal end writes is written then. Set only while the window's event loop runs.
CMainFrame* g_pRunningFrame = nullptr;
CRavenqulApp* g_pRunningApp = nullptr;

extern "C" void SaveOnLostDisplay()
{
  if (g_pRunningFrame != nullptr)
    g_pRunningFrame->SaveSettings();
  if (g_pRunningApp != nullptr)
    g_pRunningApp->ExitInstance();
}

}  // namespace

// The windowed program: the main window, the project chosen at start-up, and a send
// from the command line carried out in the window.
extern "C" __attribute__((visibility("default"))) int RavenquillRunWindowed(int argc, char** argv)
{
  g_QtDefaultMessageHandler = qInstallMessageHandler(OnQtMessageAtStart);
  QApplication qtApp(argc, argv);
  qInstallMessageHandler(g_QtDefaultMessageHandler);
  QApplication::setApplicationName(QStringLiteral("Ravenquill"));
  // The desktop finds the menu entry and the icon under this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("ravenquill"));
  // Qt has taken its own options (-platform and the like) out of argv.
  const std::vector<std::string> args(argv + 1, argv + argc);

  CQtMessageBox messageBox;
  CRavenqulApp app;
  app.InitSecretStore(messageBox);
  app.InitProfile(GetProgramFilePath());
  const CStartupRequest request = app.ReadCommandLine(args);
  // A send that is to end the program does not wait for a click to say it cannot start.
  if (request.m_Kind == StartupRequestKind::Send && app.m_bExitAfterSend) {
    if (const std::string problem = ProjectToSendProblem(request.m_ProjectPath); !problem.empty()) {
      std::cerr << "ravenquill: " << problem << "\n";
      app.ExitInstance();
      return CCommandLineSend::RESULT_NOT_SENT;
    }
  }

  CQtDesktopServices desktop;
  auto frame = std::make_unique<CMainFrame>(app, desktop, &messageBox);
  // Where the window cannot be maximised (no window manager) it still fills most of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    frame->resize(screen->availableSize() * 4 / 5);
  frame->showMaximized();

  CStartupSequence startup(app, *frame, messageBox);
  startup.Run(request);
  // A send with -exit whose project did not open has said why: the program ends.
  if (request.m_Kind == StartupRequestKind::Send && app.m_bExitAfterSend && !app.m_bAutoSend) {
    frame.reset();
    app.ExitInstance();
    return CCommandLineSend::RESULT_NOT_SENT;
  }
  g_pRunningFrame = frame.get();
  g_pRunningApp = &app;
  std::atexit(SaveOnLostDisplay);
  int result = QApplication::exec();
  g_pRunningFrame = nullptr;
  g_pRunningApp = nullptr;
  // A send that was to end the program tells how it went, as it does in a terminal.
  if (request.m_Kind == StartupRequestKind::Send && app.m_bExitAfterSend && result == 0)
    result = CCommandLineSend::ExitStatusOf(frame->SendController().GetLastRun(), frame->SaveAtExitFailed());
  // The window writes its settings as it goes; the application's exit comes after.
  frame.reset();
  app.ExitInstance();
  return result;
}
