#pragma once

#include <string>

#include "app/CStartupRequest.h"

class CRavenqulApp;
class IMessageBox;
class IStartupHost;

// Chooses the first project of a windowed run and opens it: the project the command
// line names, else the project of the last run, else the empty default project; a
// send from the command line starts once its project is open. A send with -exit
// whose project does not open leaves the window empty: the program is to end.
class CStartupSequence
{
public:
  CStartupSequence(CRavenqulApp& app, IStartupHost& host, IMessageBox& messageBox);

  void Run(const CStartupRequest& request);

  // The empty project opened when there is nothing else to open.
  std::string DefaultProjectPath() const;

private:
  // Opens path (the shell flag skips the test that the file is there), falling
  // back to the default project.
  void OpenProject(const std::string& path, bool bShell);
  void OpenDefaultProject();
  void OpenFailed();

  CRavenqulApp& m_App;
  IStartupHost& m_Host;
  IMessageBox& m_MessageBox;
};
