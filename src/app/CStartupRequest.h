#pragma once

#include <string>

// What the command line asks start-up to do.
enum class StartupRequestKind
{
  None,       // nothing usable on the command line
  Send,       // "-send" or "-merge": open the project and send it
  Open,       // "-project": open the project
  ShellOpen,  // a bare path, as a file manager passes it
};

struct CStartupRequest
{
  StartupRequestKind m_Kind = StartupRequestKind::None;
  std::string m_ProjectPath;
};
