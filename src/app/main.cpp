#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CCommandLineSend.h"
#include "app/CRavenqulApp.h"
#include "app/WindowCannotStart.h"
#include "app/windows/RunWindowed.h"
#include "delivery/CMailSenderFactory.h"
#include "platform/CHeadlessMessageBox.h"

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

// The windows are opened only now, so that a send in the terminal never loads them.
// Their library is found from the program's own folder, never from the search path.
int RunWindowed(int argc, char** argv)
{
  const std::string program = GetProgramFilePath();
  const std::string path =
      program.substr(0, program.rfind('/') + 1) + RQ_WINDOWS_FROM_PROGRAM + "/" + WINDOWS_LIBRARY;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = library != nullptr ? dlsym(library, WINDOWS_ENTRY) : nullptr;
  if (entry == nullptr)
    return ReportWindowCannotStart(dlerror());
  return reinterpret_cast<RunWindowedFunction>(entry)(argc, argv);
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
