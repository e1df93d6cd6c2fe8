#pragma once

#include <string>

class CIdentificationSettings;
class CRavenqulDoc;

// What a send run needs of the program around it: the windowed main frame or the
// command-line host.
class ISendHost
{
public:
  virtual ~ISendHost() = default;
  // The open project, or null.
  virtual CRavenqulDoc* GetCurrentDocument() = 0;
  // The run was started from the command line: its questions take their default answers.
  virtual bool IsAutoSend() = 0;
  // The end of a run saves the project and closes the program.
  virtual bool IsExitAfterSend() = 0;
  // Where "exclude.txt" lives.
  virtual std::string GetProgramDir() = 0;
  // Lets the user enter the sender's identity; IDOK when confirmed (then saved).
  virtual int ShowIdentificationDialog(CIdentificationSettings& settings) = 0;
  // Saves the project and closes the program.
  virtual void SaveProjectAndClose() = 0;
  // A line for the terminal about what the run decided or met without asking; the
  // windows show the same through their questions and status texts.
  virtual void PrintNotice(const std::string& /*line*/) {}
};
