#include "app/CCommandLineSend.h"

#include <csignal>
#include <ostream>

#include "app/CRavenqulApp.h"
#include "delivery/CSendController.h"
#include "platform/CConsoleStatusLine.h"
#include "platform/CHeadlessEventPump.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/CHeadlessTimerHost.h"
#include "platform/IClock.h"
#include "project/CRavenqulDoc.h"

namespace {

CHeadlessEventPump* g_pHaltPump = nullptr;

extern "C" void OnHaltSignal(int)
{
  if (g_pHaltPump != nullptr)
    g_pHaltPump->RequestHalt();
}

// Ctrl+C or a polite kill halts the run between two messages instead of ending
// the program in the middle of one.
class CHaltSignals
{
public:
  explicit CHaltSignals(CHeadlessEventPump& pump)
  {
    g_pHaltPump = &pump;
    struct sigaction action {};
    action.sa_handler = OnHaltSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_OldInt);
    sigaction(SIGTERM, &action, &m_OldTerm);
  }
  ~CHaltSignals()
  {
    sigaction(SIGINT, &m_OldInt, nullptr);
    sigaction(SIGTERM, &m_OldTerm, nullptr);
    g_pHaltPump = nullptr;
  }
  CHaltSignals(const CHaltSignals&) = delete;
  CHaltSignals& operator=(const CHaltSignals&) = delete;

private:
  struct sigaction m_OldInt {};
  struct sigaction m_OldTerm {};
};

}  // namespace

CCommandLineSend::CCommandLineSend(CRavenqulApp& app, std::ostream& out, std::ostream& err,
                                   IMailSenderFactory& mailSenders)
    : m_App(app), m_Out(out), m_Err(err), m_MailSenders(mailSenders)
{
}

CCommandLineSend::~CCommandLineSend() = default;

bool CCommandLineSend::IsAutoSend() { return m_App.m_bAutoSend; }
bool CCommandLineSend::IsExitAfterSend() { return m_App.m_bExitAfterSend; }
std::string CCommandLineSend::GetProgramDir() { return m_App.m_ProgramDir; }

int CCommandLineSend::ShowIdentificationDialog(CIdentificationSettings&)
{
  // Nobody can type a sender here; the message before this one has said what is missing.
  return IDCANCEL;
}

void CCommandLineSend::SaveProjectAndClose()
{
  if (m_pDocument != nullptr && !m_pDocument->OnSaveDocument(m_pDocument->GetPathName()))
    m_bSaveFailed = true;
}

void CCommandLineSend::ShowRecordResult(int, const std::string& address, int, const std::string& statusText)
{
  // The document has written the result to the project's files; this only shows it.
  ++m_Handled;
  m_Out << m_Handled << ": " << (address.empty() ? "(no address)" : address) << ": " << statusText << '\n';
  m_Out.flush();
}

int CCommandLineSend::Run(const std::string& projectPath)
{
  CHeadlessMessageBox messageBox(m_Err);
  if (!m_App.ValidateProjectFile(projectPath, true, messageBox))
    return RESULT_NOT_SENT;

  CRavenqulDoc document(messageBox);
  document.AddView(*this);
  if (!document.OnOpenDocument(projectPath)) {
    m_Err << "The project " << projectPath << " could not be opened.\n";
    return RESULT_NOT_SENT;
  }
  m_pDocument = &document;
  m_App.m_bAutoSend = true;

  CConsoleStatusLine statusLine(m_Out);
  CHeadlessTimerHost timers;
  CHeadlessEventPump eventPump;
  CSystemClock clock;
  CSendController controller(*this, messageBox, statusLine, timers, eventPump, clock, m_MailSenders);
  timers.SetTarget(&controller);
  timers.SetIdleHandler([&] {
    if (eventPump.PumpSendMessages() != 0)
      controller.OnHaltSend();
  });

  {
    CHaltSignals haltSignals(eventPump);
    controller.OnSendMessage();
    timers.Run();
  }
  m_pDocument = nullptr;
  document.RemoveView(*this);

  const CSendRunSummary& run = controller.GetLastRun();
  if (!run.m_bStarted)
    return RESULT_NOT_SENT;
  if (m_bSaveFailed)
    m_Err << "The project could not be saved after the run.\n";
  if (run.m_bHalted)
    return RESULT_HALTED;
  return run.m_Failed > 0 || m_bSaveFailed ? RESULT_SOME_FAILED : RESULT_ALL_SENT;
}
