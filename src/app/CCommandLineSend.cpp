#include "app/CCommandLineSend.h"

#include <atomic>
#include <csignal>
#include <ostream>
#include <string>
#include <unistd.h>

#include "app/CRavenqulApp.h"
#include "app/ProjectToSend.h"
#include "delivery/CConsoleStatusLine.h"
#include "delivery/CHeadlessTimerHost.h"
#include "delivery/CLoopDeliveryRunner.h"
#include "delivery/CSendController.h"
#include "mail/MailAbort.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/IClock.h"
#include "project/CRavenqulDoc.h"
#include "settings/ProfileStore.h"

namespace {

// Set by the signal handler, taken by the event loop.
std::atomic<bool> g_bHaltSignalled{false};
// Signals since the run began.
std::atomic<int> g_HaltSignals{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler needs lock-free flags");

const char HALT_TAKEN[] = "Halting the send; press Ctrl+C again to stop the message under way at once.\n";

extern "C" void OnHaltSignal(int)
{
  g_bHaltSignalled.store(true);
  // The loop may be held by a delivery that waits for a stalled server, so the
  // first request is answered here. A second one will not wait for it: it ends
  // the delivery's connection, and the run halts when the delivery comes back.
  if (g_HaltSignals.fetch_add(1) == 0) {
    if (write(STDOUT_FILENO, HALT_TAKEN, sizeof HALT_TAKEN - 1) < 0)
      return;
  } else {
    AbortMailWaits();
  }
}

// Ctrl+C or a polite kill halts the run between two messages instead of ending
// the program in the middle of one; a second one cuts the message under way short.
class CHaltSignals
{
public:
  CHaltSignals()
  {
    ArmMailAbort();
    g_HaltSignals.store(0);
    g_bHaltSignalled.store(false);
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
  }
  static bool TakeHaltRequest() { return g_bHaltSignalled.exchange(false); }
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
  // Nobody can type a sender here; the message before this one has said what is
  // missing, and this says how to set it.
  m_Err << "To configure them from a terminal, set EmailAddress= and Name= under [IdentificationSettings] in "
        << GetRegistryProfilePath() << "; or use Settings > Identification Settings in the Ravenquill window.\n";
  return IDCANCEL;
}

void CCommandLineSend::SaveProjectAndClose()
{
  if (m_pDocument != nullptr &&
      !ShowOutcome(m_pDocument->OnSaveDocument(m_pDocument->GetPathName()), m_pDocument->GetMessageBox()))
    m_bSaveFailed = true;
}

void CCommandLineSend::PrintNotice(const std::string& line)
{
  m_Err << line << '\n';
  m_Err.flush();
}

void CCommandLineSend::ShowRecordResult(int, const std::string& address, int, const std::string& statusText)
{
  // The document has written the result to the project's files; this only shows it.
  ++m_Handled;
  // One piece per line: a fast run shows thousands of them.
  const std::string line = std::to_string(m_Handled) + ": " + (address.empty() ? "(no address)" : address) + ": " +
                           statusText + "\n";
  m_Out.write(line.data(), static_cast<std::streamsize>(line.size()));
  m_Out.flush();
}

int CCommandLineSend::Run(const std::string& projectPath)
{
  CHeadlessMessageBox messageBox(m_Err);
  if (!m_App.m_ImportProblem.empty())
    messageBox.Show(m_App.m_ImportProblem, MB_OK | MB_ICONEXCLAMATION);
  // The identity and the server are in the settings: the defaults would send as nobody.
  if (!m_App.m_ProfileProblem.empty()) {
    messageBox.Show(m_App.m_ProfileProblem + " The project is not sent.", MB_OK | MB_ICONEXCLAMATION);
    return RESULT_NOT_SENT;
  }
  if (const std::string problem = ProjectToSendProblem(projectPath); !problem.empty()) {
    m_Err << problem << "\n";
    return RESULT_NOT_SENT;
  }
  if (!m_App.ValidateProjectFile(projectPath, true, messageBox))
    return RESULT_NOT_SENT;

  CRavenqulDoc document(messageBox);
  document.AddView(*this);
  if (!ShowOutcome(document.OnOpenDocument(projectPath), messageBox)) {
    m_Err << "The project " << projectPath << " could not be opened.\n";
    return RESULT_NOT_SENT;
  }
  m_pDocument = &document;
  m_App.m_bAutoSend = true;

  CConsoleStatusLine statusLine(m_Out);
  CHeadlessTimerHost timers;
  CLoopDeliveryRunner deliveries(timers);
  CSystemClock clock;
  CSendController controller(*this, messageBox, statusLine, timers, deliveries, clock, m_MailSenders);
  timers.SetTarget(&controller);
  timers.SetIdleHandler([&] {
    if (CHaltSignals::TakeHaltRequest())
      controller.OnHaltSend();
  });

  {
    CHaltSignals haltSignals;
    controller.OnSendMessage();
    timers.RunUntil([&] { return controller.m_SendState == SS_IDLE && !controller.IsDeliveryInFlight(); });
  }
  m_pDocument = nullptr;
  document.RemoveView(*this);

  if (m_bSaveFailed)
    m_Err << "The project could not be saved after the run.\n";
  return ExitStatusOf(controller.GetLastRun(), m_bSaveFailed);
}

int CCommandLineSend::ExitStatusOf(const CSendRunSummary& run, bool bSaveFailed)
{
  if (!run.m_bStarted)
    return RESULT_NOT_SENT;
  if (run.m_bHalted)
    return RESULT_HALTED;
  return run.m_Failed > 0 || bSaveFailed ? RESULT_SOME_FAILED : RESULT_ALL_SENT;
}
