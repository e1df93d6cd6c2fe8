#include "delivery/CSendController.h"

#include <algorithm>
#include <cstdio>

#include "delivery/CDelivery.h"
#include "delivery/CEmailComposer.h"
#include "delivery/CExclusionList.h"
#include "delivery/IDeliveryRunner.h"
#include "delivery/IMailSender.h"
#include "delivery/ISendHost.h"
#include "mail/CkEmail.h"
#include "platform/IClock.h"
#include "platform/IMessageBox.h"
#include "delivery/IStatusLine.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectPaths.h"
#include "project/SendResult.h"
#include "settings/CIdentificationSettings.h"
#include "settings/CMailServerConfiguration.h"
#include "settings/CMessageSettings.h"

namespace {

const char* const MSG_IDENTIFICATION_MISSING =
    "Some settings, such as your Name and Email Address, have not been configured.  Please configure these "
    "settings now.";
const char* const MSG_ATTACHMENT_MISSING =
    "One or more attachment files do not exist. Would you like to continue sending the message?";
const char* const MSG_RESUME =
    "Your last send operation did not complete.  To avoid sending duplicates, Ravenquill will unselect all "
    "entries that were sent successfully.  If you wish to keep all original entries selected, press Cancel, "
    "then press Clear Status under the Mailing List tab.";
const char* const MSG_CONFIRM_FORMAT = "You are about to send your message to %d recipients.  Do you want to continue?";
const char* const MSG_HALTING = "Halting the current send operation.";
const char* const STATUS_HALT_TAKEN = "Halting after this message...";
// Followed by the file and the reason.
const char* const MSG_RESULT_NOT_RECORDED =
    "The send has been halted because its results cannot be recorded, so that nobody is mailed twice when it "
    "resumes. ";
const char* const MSG_RESULT_NOT_RECORDED_END = " Make room or fix the file, then send again to go on.";
const char* const MSG_PASSWORD_MISSING =
    "Your mail server needs a password, and none is stored for this session. Enter it under Settings > Mail "
    "Server Configuration, then send again.";
// Followed by the server's reply.
const char* const MSG_LOGIN_REFUSED = "The send has been halted because the mail server refused the login: ";
const char* const MSG_LOGIN_REFUSED_END =
    " Correct the user name or password under Settings > Mail Server Configuration, then send again to go on.";
// Followed by the project, then by the process or the reason.
const char* const MSG_PROJECT_BEING_SENT = "The send was not started: the project ";
const char* const MSG_BEING_SENT_BY = " is being sent by another process";
const char* const MSG_BEING_SENT_END = ". Send it again once that run has ended.";
const char* const MSG_LOCK_FAILED = " cannot be locked against a second run at the same time: ";
const char* const MSG_LOGIN_UNAVAILABLE = "The send has been halted because the mail server offers no login: ";
const char* const MSG_LOGIN_UNAVAILABLE_END =
    ". Turn on SSL or Start TLS, or choose another authentication, under Settings > Mail Server Configuration, then "
    "send again to go on.";
const char* const MSG_SERVER_CLOSING = "The send has been halted because the mail server is closing the connection: ";
const char* const MSG_SERVER_CLOSING_END =
    ". This recipient was not sent the message; send again later to go on with it.";
const char* const MSG_ATTACHMENT_LEFT_OUT = "The messages go without the attachment, which is missing or unreadable: ";
const char* const MSG_POP_LOGIN_FAILED = "The POP login before sending failed: ";
const char* const MSG_SIZE_LIMIT_UNKNOWN = "The largest message the mail server takes could not be learned: ";
const char* const MSG_SCHEDULE_NOT_STARTED =
    "The scheduled send was not started because a send was already running.";
const char* const MSG_SCHEDULE_PROJECT_GONE =
    "The scheduled send was not started because the project it was set for is no longer open.";

// The notice of a halt for a login that cannot succeed, or empty for other failures.
std::string LoginHaltNotice(EMailErrorKind kind, const std::string& statusText)
{
  if (kind == EMailErrorKind::AuthenticationFailed)
    return MSG_LOGIN_REFUSED + statusText + MSG_LOGIN_REFUSED_END;
  if (kind == EMailErrorKind::LoginUnavailable)
    return MSG_LOGIN_UNAVAILABLE + statusText + MSG_LOGIN_UNAVAILABLE_END;
  return "";
}

const int STATUS_PANE = 1;
// A resume index older than this is written again; a stale one only costs a rescan,
// since records already sent are unselected when a run resumes.
const std::time_t RESUME_INDEX_INTERVAL_SECONDS = 1;

}  // namespace

CSendController::CSendController(ISendHost& host, IMessageBox& messageBox, IStatusLine& statusLine,
                                 ITimerHost& timers, IDeliveryRunner& deliveries, IClock& clock,
                                 IMailSenderFactory& mailSenders)
    : m_Host(host),
      m_MessageBox(messageBox),
      m_StatusLine(statusLine),
      m_Timers(timers),
      m_Deliveries(deliveries),
      m_Clock(clock),
      m_MailSenders(mailSenders)
{
}

CSendController::~CSendController() = default;

int CSendController::QuietMessageBox(const std::string& text, unsigned type, int defaultAnswer)
{
  if (m_Host.IsAutoSend() || m_ScheduleState > SCH_NONE || m_bQuietRun)
    return defaultAnswer;
  return m_MessageBox.Show(text, type);
}

void CSendController::OnSendMessage()
{
  // A halted run waits for its notice and its end before another may start.
  if (m_SendState != SS_IDLE || IsDeliveryInFlight())
    return;
  m_SendState = SS_SENDING;
  m_LastRun = CSendRunSummary{};
  if (!PrepareSend()) {
    m_RunLock.Unlock();
    m_SendState = SS_IDLE;
    m_bQuietRun = false;
    return;
  }
  m_LastRun.m_bStarted = true;
  if (m_pComposer->CarriesFiles())
    StartSizeProbe();
  else
    StartSendTimer();
}

void CSendController::StartSendTimer()
{
  // Only the delay is wanted here: the whole record would also read the password.
  const int delay = CMailServerConfiguration::LoadDelay();
  // Changed by hand during the run to a delay the dialog would refuse: the run
  // stops and resumes with the next record once the delay is mended.
  if (const std::string refused = CMailServerConfiguration::CheckDelay(delay); !refused.empty()) {
    m_SendState = SS_HALTED;
    m_MessageBox.Show(refused, MB_OK | MB_ICONEXCLAMATION);
    FinishSend();
    return;
  }
  m_Timers.SetTimer(TIMER_SEND, static_cast<unsigned>(delay) * 1000u);
}

bool CSendController::PrepareSend()
{
  CancelSchedule();
  CIdentificationSettings identification;
  CMailServerConfiguration server;

  CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (doc == nullptr || !TakeRunLock(*doc) || !WriteStatusFile(*doc))
    return false;

  if (identification.m_EmailAddress.empty()) {
    m_MessageBox.Show(MSG_IDENTIFICATION_MISSING, MB_OK);
    if (m_Host.ShowIdentificationDialog(identification) != IDOK)
      return false;
  }
  // An empty password would be refused for every record in turn, which invites
  // the server to lock the account. Not a question: shown in quiet runs too.
  if (server.m_MailServerType != MST_DIRECT_SEND && server.m_AuthenticationType != AUTH_NONE &&
      server.m_Password.empty()) {
    m_MessageBox.Show(MSG_PASSWORD_MISSING, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Numbers edited by hand in the profile keep to the dialog's ranges: a port beyond
  // 65535 would wrap to another port, a huge delay to a short one.
  if (const std::string refused = server.CheckSendNumbers(); !refused.empty()) {
    m_MessageBox.Show(refused, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // An exclusion list that is there but cannot be read must not let the run mail
  // the people on it. Not a question: shown in quiet runs too.
  m_pExclusions = std::make_unique<CExclusionList>(m_Host.GetProgramDir());
  if (!m_pExclusions->IsUsable()) {
    m_MessageBox.Show(m_pExclusions->GetError(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The run sends the message as it is on the page now; it is taken once.
  doc->SavePagesInViews(false);
  if (doc->GetMessageTexts().GetFrom().size() < 8)
    doc->SetFrom(identification.FormatFromLine());

  m_pComposer = std::make_shared<CEmailComposer>(*doc);
  m_pComposer->Prepare(CMessageSettings());
  if (!m_pComposer->CheckAttachments()) {
    if (QuietMessageBox(MSG_ATTACHMENT_MISSING, MB_YESNO | MB_ICONINFORMATION, IDYES) == IDNO)
      return false;
    for (const std::string& path : m_pComposer->GetMissingAttachments())
      m_Host.PrintNotice(MSG_ATTACHMENT_LEFT_OUT + path);
    m_pComposer->LeaveOutMissingAttachments();
  }

  if (doc->GetLastIndexSent() > 0) {
    if (QuietMessageBox(MSG_RESUME, MB_OKCANCEL | MB_ICONINFORMATION, IDOK) != IDOK)
      return false;
    doc->OnUnselectSuccessful();
  } else {
    doc->SetLastIndexSent(0);
    doc->ClearStatus(0);
  }
  // The file must not keep the previous run's results: after a crash, a record
  // still marked as sent there would be skipped when the run resumes. A run whose
  // results could not be kept does not start.
  if (!WriteStatusFile(*doc))
    return false;

  int recipients = doc->GetSelectedCount();
  if (recipients == 0) {
    doc->UpdateSelectedCount(-1);
    recipients = doc->GetSelectedCount();
  }
  char question[256];
  std::snprintf(question, sizeof question, MSG_CONFIRM_FORMAT, recipients);
  if (QuietMessageBox(question, MB_YESNO | MB_ICONINFORMATION, IDYES) == IDNO)
    return false;

  m_StatusLine.SetPaneText(STATUS_PANE, "Connecting...");
  m_pMailSender = m_MailSenders.CreateMailSender(server);
  doc->ShowMailingListInViews();
  m_RunTotal = recipients;
  m_RunDone = 0;
  m_SavedResumeIndex = -1;
  m_StatusLine.SetPaneText(STATUS_PANE, "Starting Send");
  return true;
}

void CSendController::OnTimer(int timerId)
{
  if (timerId == TIMER_SCHEDULE) {
    CheckSchedule();
    return;
  }
  if (timerId != TIMER_SEND)
    return;
  m_Timers.KillTimer(TIMER_SEND);
  // A tick that fires while a halted run shows its notice, or while a message is
  // on its way, must not send.
  if (m_SendState != SS_SENDING || IsDeliveryInFlight())
    return;
  SendNextMessage();
  if (!IsDeliveryInFlight())
    EndTick();
}

void CSendController::EndTick()
{
  if (m_SendState == SS_SENDING)
    StartSendTimer();
  else
    FinishSend();
}

void CSendController::SendNextMessage()
{
  CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (doc == nullptr || m_pComposer == nullptr || m_pMailSender == nullptr || m_pExclusions == nullptr) {
    m_SendState = SS_COMPLETE;
    return;
  }
  CExclusionList& exclusionList = *m_pExclusions;
  exclusionList.Refresh();
  if (!exclusionList.IsUsable()) {
    // It became unreadable during the run: the run resumes here once it is mended.
    HaltAt(*doc, doc->GetLastIndexSent());
    m_MessageBox.Show(exclusionList.GetError(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }

  int i = doc->GetLastIndexSent();
  const int n = doc->GetRecordCount();
  while (i < n) {
    if (!doc->IsRecordSelected(i)) {
      ++i;
      continue;
    }
    std::string failure;
    const RecordStart start = m_pComposer->MergeRecipients(i, failure);
    if (start == RECORD_UNREADABLE) {
      // The list is gone or no longer what was loaded: the records after this one
      // would fare no better. The run stops here and resumes with this record, kept
      // or not (Record tells the user when it could not be).
      static_cast<void>(Record(*doc, i, "", {SR_FAILED, failure}));
      ++m_LastRun.m_Failed;
      HaltAt(*doc, i);
      return;
    }
    CkEmail& email = m_pComposer->GetEmail();
    const std::string address = email.GetTo(0);
    // Only the recipients are merged so far: an excluded record reads no file. A To
    // line with no entry (one of "cc:" entries only) has no first address and counts
    // as excluded; a To value that is no address fails its record below.
    if (start == RECORD_READY && exclusionList.IsExcluded(address)) {
      ++m_LastRun.m_Excluded;
      ++m_RunDone;
      if (!Record(*doc, i, address, {SR_NONE, "Address excluded"})) {
        HaltAt(*doc, i + 1);
        return;
      }
      ++i;
      continue;
    }

    if (start != RECORD_READY || !m_pComposer->ComposeMessage(failure)) {
      // It is never sent without what the user put into it.
      ++m_LastRun.m_Failed;
      if (!Record(*doc, i, address, {SR_FAILED, failure})) {
        HaltAt(*doc, i + 1);
        return;
      }
      EndRecord(*doc, i);
      return;
    }
    StartDelivery(i, address);
    return;
  }
  m_SendState = SS_COMPLETE;
}

void CSendController::StartDelivery(int record, const std::string& address)
{
  auto delivery = std::make_shared<CDelivery>(m_pMailSender, m_pComposer, m_pComposer->HandOverEmail());
  m_pDelivery = delivery;
  std::weak_ptr<char> lifetime = m_pLifetime;
  // The work borrows the delivery: the completion holds it, so that it goes on this
  // thread whenever the run, or the controller, is gone by then.
  CDelivery* const running = delivery.get();
  m_Deliveries.Start([running] { running->Run(); },
                     [this, lifetime, delivery, record, address](const std::string& thrown) {
                       if (!thrown.empty())
                         delivery->Fail("The message could not be sent: " + thrown);
                       if (!lifetime.expired())
                         OnDeliveryDone(*delivery, record, address);
                     });
}

void CSendController::StartSizeProbe()
{
  // A file larger than the server takes must fail its record before it is read
  // whole: a file of gigabytes would otherwise be read into memory first.
  auto probe = std::make_shared<CDelivery>(m_pMailSender, m_pComposer, nullptr);
  m_pDelivery = probe;
  std::weak_ptr<char> lifetime = m_pLifetime;
  CDelivery* const running = probe.get();
  m_Deliveries.Start([running] { running->RunSizeProbe(); },
                     [this, lifetime, probe](const std::string& thrown) {
                       if (lifetime.expired())
                         return;
                       if (!thrown.empty())
                         probe->Fail(thrown);
                       // No limit was learned; the first message meets the server itself.
                       if (probe->Outcome().m_Error.Failed())
                         m_Host.PrintNotice(MSG_SIZE_LIMIT_UNKNOWN + probe->Outcome().m_Error.m_Text);
                       m_pDelivery.reset();
                       // What went wrong leaves the run without a limit.
                       if (m_pComposer != nullptr)
                         m_pComposer->SetMessageSizeLimit(thrown.empty() ? probe->SizeLimit() : 0);
                       if (probe->IsHaltRequested()) {
                         m_SendState = SS_HALTED;
                         QuietMessageBox(MSG_HALTING, MB_OK, 0);
                       }
                       EndTick();
                     });
}

void CSendController::OnDeliveryDone(CDelivery& delivery, int i, const std::string& address)
{
  m_pDelivery.reset();
  if (m_pComposer != nullptr)
    m_pComposer->TakeBackEmail(delivery.TakeEmail());
  const CSendOutcome& outcome = delivery.Outcome();
  if (m_LastRun.m_PopLoginFailure.empty() && !delivery.PopLoginFailure().empty()) {
    m_LastRun.m_PopLoginFailure = delivery.PopLoginFailure();
    m_Host.PrintNotice(MSG_POP_LOGIN_FAILED + m_LastRun.m_PopLoginFailure);
  }
  CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (doc == nullptr) {
    // Nowhere to keep the result: the run must not end as if it went through.
    if (!delivery.WasHaltedBeforeDelivery())
      ++(outcome.WasSent() ? m_LastRun.m_Sent : m_LastRun.m_Failed);
    m_SendState = SS_HALTED;
  } else if (delivery.WasHaltedBeforeDelivery()) {
    // The user asked to halt before this message went: it keeps no result, and
    // the next run starts with it.
    HaltOnRequest(*doc, i);
  } else if (outcome.m_Error.m_Kind == EMailErrorKind::ServerClosing) {
    // The server takes nothing now, and every later record would fail the same way.
    // This message was not handed over: the record keeps no result, and the next
    // run starts with it. Not a question: shown in quiet runs too.
    HaltAt(*doc, i);
    m_MessageBox.Show(MSG_SERVER_CLOSING + outcome.StatusText() + MSG_SERVER_CLOSING_END, MB_OK | MB_ICONEXCLAMATION);
  } else {
    ++(outcome.WasSent() ? m_LastRun.m_Sent : m_LastRun.m_Failed);
    if (!Record(*doc, i, address, outcome.ForRecord())) {
      HaltAt(*doc, i + 1);
    } else if (const std::string notice = LoginHaltNotice(outcome.m_Error.m_Kind, outcome.StatusText());
               !notice.empty()) {
      // Every later record would be refused the same way, and a server counts the
      // attempts against the account. The run resumes with this record. Not a
      // question: shown in quiet runs too.
      HaltAt(*doc, i);
      m_MessageBox.Show(notice, MB_OK | MB_ICONEXCLAMATION);
    } else if (delivery.IsHaltRequested()) {
      // A halt asked for while the message was on its way takes effect once its
      // result is kept, and it counts in the run's progress as any other: the next
      // run starts after it.
      EndRecord(*doc, i);
      HaltOnRequest(*doc, i + 1);
    } else {
      EndRecord(*doc, i);
    }
  }
  EndTick();
}

void CSendController::EndRecord(CRavenqulDoc& doc, int record)
{
  ++m_RunDone;
  const int percent = m_RunTotal > 0 ? std::min(100, m_RunDone * 100 / m_RunTotal) : 100;
  char status[64];
  std::snprintf(status, sizeof status, "Sending... %d%% complete", percent);
  m_StatusLine.SetPaneText(STATUS_PANE, status);

  const int next = record + 1;
  if (next >= doc.GetRecordCount()) {
    m_SendState = SS_COMPLETE;
  } else {
    doc.SetLastIndexSent(next);
    SaveResumeIndex(false);
  }
}

bool CSendController::Record(CRavenqulDoc& doc, int record, const std::string& address,
                             const CRecordResult& result)
{
  if (doc.SetRecordResult(record, address, result))
    return true;
  // The result stays in memory and the next save that can write keeps it; the run
  // must not go on, since a later resume could not tell who already has the mail.
  ReportUnrecordedResult(doc);
  return false;
}

bool CSendController::WriteStatusFile(CRavenqulDoc& doc)
{
  // A project that was never saved has no status file to write.
  if (doc.WriteHelperFile() || doc.GetFiles().GetHelperFile().empty())
    return true;
  ReportUnrecordedResult(doc);
  return false;
}

void CSendController::ReportUnrecordedResult(CRavenqulDoc& doc)
{
  // Not a question: it is shown in quiet runs too (printed without a window).
  m_MessageBox.Show(MSG_RESULT_NOT_RECORDED + doc.GetLastFileError() + MSG_RESULT_NOT_RECORDED_END,
                    MB_OK | MB_ICONEXCLAMATION);
}

bool CSendController::TakeRunLock(const CRavenqulDoc& doc)
{
  const std::string& project = doc.GetPathName();
  // A project without a file of its own cannot be open in another process.
  if (project.empty() || m_RunLock.TryLock(RunLockPath(project)))
    return true;
  // Not a question: shown in quiet runs too, so that a scheduled job says why it sent nothing.
  std::string text = MSG_PROJECT_BEING_SENT + project;
  if (!m_RunLock.Error().empty())
    text += MSG_LOCK_FAILED + RunLockPath(project) + ": " + m_RunLock.Error() + ".";
  else if (m_RunLock.HolderPid() > 0)
    text += MSG_BEING_SENT_BY + std::string(" (process ") + std::to_string(m_RunLock.HolderPid()) + ")" +
            MSG_BEING_SENT_END;
  else
    text += MSG_BEING_SENT_BY + std::string(MSG_BEING_SENT_END);
  m_MessageBox.Show(text, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CSendController::HaltAt(CRavenqulDoc& doc, int record)
{
  doc.SetLastIndexSent(record);
  m_SendState = SS_HALTED;
}

void CSendController::HaltOnRequest(CRavenqulDoc& doc, int record)
{
  HaltAt(doc, record);
  QuietMessageBox(MSG_HALTING, MB_OK, 0);
}

void CSendController::SaveResumeIndex(bool bNow)
{
  CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (doc == nullptr || doc->GetPathName().empty() || doc->GetLastIndexSent() == m_SavedResumeIndex)
    return;
  const std::time_t now = m_Clock.Now();
  // The first index of a run is written at once: from then on the project resumes.
  if (!bNow && m_SavedResumeIndex > 0 && now - m_ResumeIndexSavedAt < RESUME_INDEX_INTERVAL_SECONDS)
    return;
  if (doc->WriteLastIndexSent()) {
    m_SavedResumeIndex = doc->GetLastIndexSent();
    m_ResumeIndexSavedAt = now;
  }
}

void CSendController::FinishSend()
{
  CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (m_SendState == SS_HALTED) {
    m_StatusLine.SetPaneText(STATUS_PANE, "Send Halted");
    m_LastRun.m_bHalted = true;
  } else {
    if (doc != nullptr)
      doc->SetLastIndexSent(0);
    m_StatusLine.SetPaneText(STATUS_PANE, "Send Complete");
  }
  if (m_LastRun.m_bStarted)
    SaveResumeIndex(true);
  if (doc != nullptr)
    doc->CloseResultFiles();
  m_pMailSender.reset();
  m_pComposer.reset();
  m_pExclusions.reset();
  m_RunLock.Unlock();
  m_SendState = SS_IDLE;
  m_bQuietRun = false;
  if (m_Host.IsExitAfterSend())
    m_Host.SaveProjectAndClose();
}

void CSendController::OnHaltSend()
{
  if (m_SendState != SS_SENDING)
    return;
  if (IsDeliveryInFlight()) {
    // The delivery owns the sender and the message: the run halts when it is back,
    // which may take up to the server's time-out. The user sees at once that the
    // halt was taken.
    m_pDelivery->RequestHalt();
    m_StatusLine.SetPaneText(STATUS_PANE, STATUS_HALT_TAKEN);
    return;
  }
  m_Timers.KillTimer(TIMER_SEND);
  m_SendState = SS_HALTED;
  // Timers still fire while the notice is on the screen: the run is halted first.
  QuietMessageBox(MSG_HALTING, MB_OK, 0);
  FinishSend();
}

void CSendController::OnEscape()
{
  if (IsDeliveryInFlight())
    OnHaltSend();
}

bool CSendController::MayCloseProject()
{
  if (IsDeliveryInFlight())
    return false;
  if (m_SendState == SS_SENDING)
    OnHaltSend();
  return true;
}

void CSendController::SetSchedule(int month, int day, int hour, int minute, const std::string& statusText)
{
  m_ScheduleMonth = month;
  m_ScheduleDay = day;
  m_ScheduleHour = hour;
  m_ScheduleMinute = minute;
  const CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  m_ScheduleProject = doc != nullptr ? doc->GetPathName() : "";
  m_ScheduleStatusText = statusText;
  m_ScheduleState = SCH_PERSONALIZED;
  m_Timers.SetTimer(TIMER_SCHEDULE, 60000);
  m_StatusLine.SetPaneText(STATUS_PANE, statusText);
}

void CSendController::CancelSchedule()
{
  m_ScheduleState = SCH_NONE;
  m_ScheduleProject.clear();
  m_ScheduleStatusText.clear();
  m_Timers.KillTimer(TIMER_SCHEDULE);
  m_StatusLine.SetPaneText(STATUS_PANE, "");
}

void CSendController::ShowSelectedCount(long count)
{
  const std::string selected = std::to_string(count) + " Selected";
  m_StatusLine.SetPaneText(STATUS_PANE,
                           m_ScheduleStatusText.empty() ? selected : m_ScheduleStatusText + "  (" + selected + ")");
}

void CSendController::OnProjectRenamed(const std::string& oldPath, const std::string& newPath)
{
  if (m_ScheduleState > SCH_NONE && m_ScheduleProject == oldPath)
    m_ScheduleProject = newPath;
}

void CSendController::CheckSchedule()
{
  if (m_ScheduleState == SCH_NONE)
    return;
  const std::tm now = m_Clock.LocalTime();
  if (m_ScheduleDay != now.tm_mday || m_ScheduleHour != now.tm_hour || m_ScheduleMinute > now.tm_min ||
      m_ScheduleMonth != now.tm_mon)
    return;
  const std::string project = m_ScheduleProject;
  CancelSchedule();
  const CRavenqulDoc* doc = m_Host.GetCurrentDocument();
  if (doc == nullptr || doc->GetPathName() != project) {
    // Another project in its place must not go to its recipients unasked.
    m_MessageBox.Show(MSG_SCHEDULE_PROJECT_GONE, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (m_SendState != SS_IDLE) {
    // The run under way stays as it was started, its questions included.
    m_MessageBox.Show(MSG_SCHEDULE_NOT_STARTED, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A schedule that falls due starts the send it was made for, without questions.
  m_bQuietRun = true;
  OnSendMessage();
}
