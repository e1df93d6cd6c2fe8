#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "delivery/SendState.h"
#include "platform/CFileLock.h"
#include "delivery/ITimerHost.h"

class CDelivery;
class CEmailComposer;
class CExclusionList;
class CRavenqulDoc;
struct CRecordResult;
class IClock;
class IDeliveryRunner;
class IMailSender;
class IMailSenderFactory;
class IMessageBox;
class ISendHost;
class IStatusLine;

// What a run did, for the command-line host's exit status.
struct CSendRunSummary
{
  bool m_bStarted = false;  // the preparation went through
  bool m_bHalted = false;
  int m_Sent = 0;
  int m_Failed = 0;
  int m_Excluded = 0;
  // Why the POP login before the run's first message failed; empty when it did not.
  std::string m_PopLoginFailure;
};

// Runs a send: the checks and questions before it, one message per tick of the send
// timer, halting, the end of the run, and the pending schedule. The main frame (or
// the command-line host) owns it and forwards its commands and timer ticks.
//
// Threads: the controller, the document and the composer between two messages
// belong to the thread that owns the controller (the user-interface thread). A tick
// picks the record, merges and composes there, then hands the message to the
// delivery runner and returns to the event loop; the delivery's completion comes
// back as a call on the same thread, which records the result and ends the tick.
// While a delivery is in flight the run's mail sender and e-mail belong to the
// delivery (see CDelivery), and nothing but a halt request may change the run.
class CSendController : public ITimerTarget
{
public:
  CSendController(ISendHost& host, IMessageBox& messageBox, IStatusLine& statusLine, ITimerHost& timers,
                  IDeliveryRunner& deliveries, IClock& clock, IMailSenderFactory& mailSenders);
  ~CSendController() override;

  void OnSendMessage();
  // Between two ticks it halts the run at once; while a delivery is in flight it
  // asks for a halt, which takes effect when the delivery comes back.
  void OnHaltSend();
  // The Esc key: a halt request while a delivery is in flight, nothing otherwise.
  void OnEscape();
  // A message is on its way: every command but a halt must wait.
  bool IsDeliveryInFlight() const { return m_pDelivery != nullptr; }
  // Asked before the project is closed or another one opened. False while a
  // delivery is in flight: nothing may pull the document from under it. A run
  // between two ticks is halted first, so that it never goes on with another
  // project's list.
  bool MayCloseProject();
  void OnTimer(int timerId) override;

  [[nodiscard]] bool PrepareSend();
  // One tick: records that need no delivery are settled at once; the first one
  // that does is handed to the delivery runner, and the tick ends when it is back.
  void SendNextMessage();
  void FinishSend();

  // In quiet mode (a command-line send, a pending schedule or a run the schedule
  // started) returns the default answer and shows nothing.
  int QuietMessageBox(const std::string& text, unsigned type, int defaultAnswer);

  // The schedule dialog's result: month 0-11, day, hour, minute 0/15/30/45, and the
  // status text that shows it. The schedule belongs to the project open now: it
  // sends that project or nothing.
  void SetSchedule(int month, int day, int hour, int minute, const std::string& statusText);
  void CancelSchedule();
  // The open project was saved under another name: a schedule set for it goes with
  // it, since it belongs to the document and not to the file name.
  void OnProjectRenamed(const std::string& oldPath, const std::string& newPath);
  // Pane 1 has this one writer: the send texts, and the selected count with a
  // pending schedule kept in sight before it.
  void ShowSelectedCount(long count);

  const CSendRunSummary& GetLastRun() const { return m_LastRun; }

  int m_SendState = SS_IDLE;
  // Shared with the delivery in flight, which may outlive the run.
  std::shared_ptr<IMailSender> m_pMailSender;
  int m_ScheduleState = SCH_NONE;
  int m_ScheduleMonth = 0;
  int m_ScheduleDay = 0;
  int m_ScheduleHour = 0;
  int m_ScheduleMinute = 0;

private:
  void StartSendTimer();
  void CheckSchedule();
  // Hands the composed message of the record to the delivery runner.
  void StartDelivery(int record, const std::string& address);
  // Before the first message of a run that may take in files: the server's limit
  // is learned on a connection of its own, then the send timer starts.
  void StartSizeProbe();
  // The delivery of the record's message, to its first To address, is back.
  void OnDeliveryDone(CDelivery& delivery, int record, const std::string& address);
  // The record's message has been dealt with: the share of the run done, and the
  // resume index after it.
  void EndRecord(CRavenqulDoc& doc, int record);
  // The tick is over: the timer again for the next one, or the end of the run.
  void EndTick();
  // Ends the run within a tick; the next run resumes with the record.
  void HaltAt(CRavenqulDoc& doc, int record);
  // The user's halt: the run is halted before the notice shows, so that no
  // message can leave while it is on the screen.
  void HaltOnRequest(CRavenqulDoc& doc, int record);
  // Stores a record's result in the document and its files; false, after telling
  // the user which file failed, when it could not be written.
  [[nodiscard]] bool Record(CRavenqulDoc& doc, int record, const std::string& address, const CRecordResult& result);
  void ReportUnrecordedResult(CRavenqulDoc& doc);
  // Writes the status helper file from the status bytes; false, after telling the
  // user, when it could not be written.
  [[nodiscard]] bool WriteStatusFile(CRavenqulDoc& doc);
  // One run per project, whatever process starts it: false, after saying who holds
  // the project, when another run has it.
  [[nodiscard]] bool TakeRunLock(const CRavenqulDoc& doc);
  // Keeps the resume index in the project file while the run goes on, so that a run
  // cut short by a crash resumes instead of sending everyone again.
  void SaveResumeIndex(bool bNow);

  ISendHost& m_Host;
  IMessageBox& m_MessageBox;
  IStatusLine& m_StatusLine;
  ITimerHost& m_Timers;
  IDeliveryRunner& m_Deliveries;
  IClock& m_Clock;
  IMailSenderFactory& m_MailSenders;
  std::shared_ptr<CEmailComposer> m_pComposer;
  // The exclusion list of the run, looked at again at every tick.
  std::unique_ptr<CExclusionList> m_pExclusions;
  // The project the pending schedule sends.
  std::string m_ScheduleProject;
  std::string m_ScheduleStatusText;
  // A run the schedule started keeps its questions quiet although the schedule is gone.
  bool m_bQuietRun = false;
  int m_RunTotal = 0;
  int m_RunDone = 0;
  int m_SavedResumeIndex = -1;
  std::time_t m_ResumeIndexSavedAt = 0;
  // The delivery in flight.
  std::shared_ptr<CDelivery> m_pDelivery;
  // A completion that comes back after the controller is gone finds this expired.
  std::shared_ptr<char> m_pLifetime = std::make_shared<char>();
  CSendRunSummary m_LastRun;
  // Held from the preparation of a run to its end.
  CFileLock m_RunLock;
};
