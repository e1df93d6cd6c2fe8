#include <iostream>
#include <string>
#include <vector>

#include "app/CCommandLineSend.h"
#include "app/CRavenqulApp.h"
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
         "A send from the command line answers its questions with their defaults. Exit status:\n"
         "0 every selected recipient was handled and none failed, 1 some recipients failed,\n"
         "2 the project was not sent, 3 the run was halted (Ctrl+C); the next send resumes it.\n";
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
  if (request.m_Kind == StartupRequestKind::Send) {
    CMailSenderFactory mailSenders;
    CCommandLineSend commandLineSend(app, std::cout, std::cerr, mailSenders);
    const int result = commandLineSend.Run(request.m_ProjectPath);
    app.ExitInstance();
    return result;
  }
  if (request.m_Kind != StartupRequestKind::None)
    std::cerr << "ravenquill: this build has no windows yet; it can only send a project (-send)\n";
  PrintUsage(std::cout);
  app.ExitInstance();
  return request.m_Kind == StartupRequestKind::None ? 0 : 2;
}
