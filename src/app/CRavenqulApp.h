#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CStartupRequest.h"
#include "platform/CFallbackSecretStore.h"
#include "settings/CProgramValues.h"

class IMessageBox;

// The application object: the values other parts read (program folder, older
// settings file, command-line flags, archive threshold) and the start-up and exit
// steps that need no window. The windows see only its CProgramValues.
class CRavenqulApp : public CProgramValues
{
public:
  CRavenqulApp();
  ~CRavenqulApp();
  CRavenqulApp(const CRavenqulApp&) = delete;
  CRavenqulApp& operator=(const CRavenqulApp&) = delete;

  // Reads the arguments after the program name into a start-up request; "-exit"
  // anywhere sets m_bExitAfterSend.
  CStartupRequest ReadCommandLine(const std::vector<std::string>& args);

  // Makes the user's keyring the secret store when a Secret Service answers, so
  // that a send from the command line finds the password the windowed program
  // saved. Where none answers, passwords live for this session only and the user
  // is told so once through messageBox. Call it before InitProfile, which may move
  // a password out of an older settings file.
  void InitSecretStore(IMessageBox& messageBox);

  // Sets the program folder and the older settings file's path, imports the older
  // settings file once per user, and reads "ServerDebug". A profile that is there but
  // cannot be read whole is left as it is (see m_ProfileProblem).
  void InitProfile(const std::string& programFile);

  // The check made before a project is opened at start-up: its message file must
  // exist when the project names one.
  bool ValidateProjectFile(const std::string& projectPath, bool showMessage, IMessageBox& messageBox) const;

  // Writes "ServerDebug" back and tells other programs on the session bus that
  // this one closes.
  int ExitInstance();

  int m_ServerDebug = 0;
  std::string m_IniPath;
  // Set by InitProfile when the user's profile is there but cannot be read whole:
  // the sentence that names the file and the reason. The program then reads the
  // defaults and no setting is written, so that the file keeps what it holds.
  std::string m_ProfileProblem;
  // Set by InitProfile when the older settings file is there but could not be
  // imported: the sentence that names it and the reason.
  std::string m_ImportProblem;
  // The store installed by InitSecretStore; the windowed host may give it another
  // message box once its window is up.
  std::unique_ptr<CFallbackSecretStore> m_pSecretStore;
};

// The path of the running program file.
std::string GetProgramFilePath();
