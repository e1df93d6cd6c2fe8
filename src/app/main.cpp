#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CCommandLineSend.h"
#include "app/CRavenqulApp.h"
#include "app/CStartupSequence.h"
#include "app/ProjectToSend.h"
#include "delivery/CMailSenderFactory.h"
#include "delivery/CSendController.h"
#include "platform/CHeadlessMessageBox.h"
#include "ui/CMainFrame.h"
#include "ui/CQtDesktopServices.h"
#include "ui/bridges/CQtMessageBox.h"

namespace {

void PrintUsage(std::ostream& out)
{
  out << "Usage: ravenquill [options] [project.prj]\n"
         "\n"
         "  -send <project.prj>     open the project and send it to its selected recipients\n"
         "  -merge <project.prj>    the same as -send\n"
         "  -exit                   with -send: save the project when the run ends\n"
         "  -project <project.prj>  open the project\n"
         "  <project.prj>           open the project\n"
         "  --help                  show this text\n"
         "\n"
         "A send from the command line answers its questions with their defaults. Without a\n"
         "display it runs in the terminal. With -exit the program ends after the run, in the\n"
         "window as in the terminal, with this exit status: 0 every selected recipient was\n"
         "handled and none failed, 1 some recipients failed, 2 the project was not sent,\n"
         "3 the run was halted (Ctrl+C); the next send resumes it.\n";
}

bool IsSet(const char* name)
{
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// A platform named in a login profile (xcb, wayland) is no display by itself; Qt's
// offscreen platform needs none and is a window all the same.
bool HasDisplay()
{
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") ||
         (platform != nullptr && std::string_view(platform).starts_with("offscreen"));
}

// Qt ends the program with abort() when its platform cannot start (a display that
// does not answer, a missing plugin): say so, and end as a project not sent.
QtMessageHandler g_QtDefaultMessageHandler = nullptr;

void OnQtMessageAtStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (type != QtFatalMsg) {
    g_QtDefaultMessageHandler(type, context, message);
    return;
  }
  std::cerr << "ravenquill: the window cannot start: " << message.toStdString() << "\n"
            << "ravenquill: without a display (no DISPLAY or WAYLAND_DISPLAY) a send runs in the terminal\n";
  std::cerr.flush();
  std::_Exit(CCommandLineSend::RESULT_NOT_SENT);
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

// The windowed program: the main window, the project chosen at start-up, and a send
// from the command line carried out in the window.
int RunWindowed(int argc, char** argv)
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

// Without a display only a send can run, in the terminal.
int RunHeadless(const std::vector<std::string>& args)
{
  CHeadlessMessageBox messageBox(std::cerr);
  CRavenqulApp app;
  app.InitSecretStore(messageBox);
  app.InitProfile(GetProgramFilePath());
  const CStartupRequest request = app.ReadCommandLine(args);
  if (request.m_Kind == StartupRequestKind::Send) {
    CMailSenderFactory mailSenders;
    CCommandLineSend commandLineSend(app, std::cout, std::cerr, mailSenders);
    const int result = commandLineSend.Run(request.m_ProjectPath);
    app.ExitInstance();
    return result;
  }
  if (request.m_Kind != StartupRequestKind::None)
    std::cerr << "ravenquill: there is no display (DISPLAY or WAYLAND_DISPLAY) for the window; "
                 "without one the program can only send a project (-send)\n";
  PrintUsage(std::cout);
  app.ExitInstance();
  return request.m_Kind == StartupRequestKind::None ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
  }
  return HasDisplay() ? RunWindowed(argc, argv) : RunHeadless(args);
}
