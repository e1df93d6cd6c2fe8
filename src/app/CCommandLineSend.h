#pragma once

#include <iosfwd>
#include <string>

#include "delivery/ISendHost.h"
#include "project/IProjectView.h"

class CRavenqulApp;
struct CSendRunSummary;
class CRavenqulDoc;
class IMailSenderFactory;

// Sends a project from the command line without windows: the same send controller
// as the windowed program, its questions answered quietly, its status texts and a
// line per recipient on the terminal, each result kept in the project's files.
class CCommandLineSend : public ISendHost, public CNullProjectView
{
public:
  // Exit statuses of the program.
  enum Result
  {
    RESULT_ALL_SENT = 0,       // every selected recipient was handled, none failed
    RESULT_SOME_FAILED = 1,    // the run went through, some recipients failed
    RESULT_NOT_SENT = 2,       // the project could not be opened, or the run did not start
    RESULT_HALTED = 3,         // the run was halted (Ctrl+C); the next send resumes it
  };

  CCommandLineSend(CRavenqulApp& app, std::ostream& out, std::ostream& err, IMailSenderFactory& mailSenders);
  ~CCommandLineSend() override;

  // Opens the project, sends it and returns the exit status.
  int Run(const std::string& projectPath);
  // The exit status of a send from the command line, in the window as in the
  // terminal: how the run went, and whether the project could be saved after it.
  static int ExitStatusOf(const CSendRunSummary& run, bool bSaveFailed);

  // ISendHost
  CRavenqulDoc* GetCurrentDocument() override { return m_pDocument; }
  bool IsAutoSend() override;
  bool IsExitAfterSend() override;
  std::string GetProgramDir() override;
  int ShowIdentificationDialog(CIdentificationSettings& settings) override;
  void SaveProjectAndClose() override;
  void PrintNotice(const std::string& line) override;

  // Of the view's duties only the send results mean something here.
  void ShowRecordResult(int record, const std::string& address, int code, const std::string& statusText) override;

private:
  CRavenqulApp& m_App;
  std::ostream& m_Out;
  std::ostream& m_Err;
  IMailSenderFactory& m_MailSenders;
  CRavenqulDoc* m_pDocument = nullptr;
  bool m_bSaveFailed = false;
  int m_Handled = 0;
};
