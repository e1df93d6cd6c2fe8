#include <iostream>
#include <string>
#include <vector>

#include "app/CRavenqulApp.h"
#include "platform/CHeadlessMessageBox.h"

namespace {

void PrintUsage(std::ostream& out)
{
  out << "Usage: ravenquill [options] [project.prj]\n"
         "\n"
         "  -send <project.prj>     open the project and send it to its selected recipients\n"
         "  -merge <project.prj>    the same as -send\n"
         "  -exit                   with -send: save the project and quit when the run ends\n"
         "  -project <project.prj>  open the project\n"
         "  <project.prj>           open the project\n"
         "  --help                  show this text\n";
}

}  // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
  }

  CHeadlessMessageBox messageBox(std::cerr);
  CRavenqulApp app;
  app.InitSecretStore(messageBox);
  app.InitProfile(GetProgramFilePath());
  const CStartupRequest request = app.ReadCommandLine(args);
  if (request.m_Kind == StartupRequestKind::None) {
    PrintUsage(std::cout);
    return app.ExitInstance();
  }
  std::cerr << "ravenquill: opening and sending projects is not available in this build yet\n";
  app.ExitInstance();
  return 2;
}
