#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "delivery/SendState.h"
#include "platform/ITimerHost.h"

class CEmailComposer;
class CkEmail;
class CRavenqulDoc;
class IClock;
class IEventPump;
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
};

// Runs a send: the checks and questions before it, one message per tick of the send
// timer, halting, the end of the run, and the pending schedule. The main frame (or
// the command-line host) owns it and forwards its commands and timer ticks.
class CSendController : public ITimerTarget
{
public:
  CSendController(ISendHost& host, IMessageBox& messageBox, IStatusLine& statusLine, ITimerHost& timers,
                  IEventPump& eventPump, IClock& clock, IMailSenderFactory& mailSenders);
  ~CSendController() override;

  void OnSendMessage();
  void OnHaltSend();
  // Asked before the project is closed or another one opened. False while a tick
  // is under way: nothing may pull the document from under a delivery. A run
  // between two ticks is halted first, so that it never goes on with another
  // project's list.
  bool MayCloseProject();
  void OnTimer(int timerId) override;

  bool PrepareSend();
  void SendNextMessage();
  void FinishSend();

  // In quiet mode (a command-line send, a pending schedule or a run the schedule
  // started) returns the default answer and shows nothing.
  int QuietMessageBox(const std::string& text, unsigned type, int defaultAnswer);

  // The schedule dialog's result: month 0-11, day, hour, minute 0/15/30/45, and the
  // status text that shows it.
  void SetSchedule(int month, int day, int hour, int minute, const std::string& statusText);
  void CancelSchedule();

  const CSendRunSummary& GetLastRun() const { return m_LastRun; }

  int m_SendState = SS_IDLE;
  std::unique_ptr<IMailSender> m_pMailSender;
  int m_ScheduleState = SCH_NONE;
  int m_ScheduleMonth = 0;
  int m_ScheduleDay = 0;
  int m_ScheduleHour = 0;
  int m_ScheduleMinute = 0;

private:
  void StartSendTimer();
  void CheckSchedule();
  // Ends the run within a tick; the next run resumes with the record.
  void HaltAt(CRavenqulDoc& doc, int record);
  // Stores a record's result in the document and its files; false, after telling
  // the user which file failed, when it could not be written.
  bool Record(CRavenqulDoc& doc, int record, const std::string& address, int code, const std::string& statusText);
  void ReportUnrecordedResult(CRavenqulDoc& doc);
  // Connects, delivers and disconnects off the calling thread: SR_SENT or
  // SR_FAILED with its status text, or -1 when a halt came before the delivery.
  // bHaltAfter: a halt came while the message was on its way.
  int Deliver(const CkEmail& email, std::string& text, bool& bHaltAfter);
  // Keeps the resume index in the project file while the run goes on, so that a run
  // cut short by a crash resumes instead of sending everyone again.
  void SaveResumeIndex(bool bNow);

  ISendHost& m_Host;
  IMessageBox& m_MessageBox;
  IStatusLine& m_StatusLine;
  ITimerHost& m_Timers;
  IEventPump& m_EventPump;
  IClock& m_Clock;
  IMailSenderFactory& m_MailSenders;
  std::unique_ptr<CEmailComposer> m_pComposer;
  // A run the schedule started keeps its questions quiet although the schedule is gone.
  bool m_bQuietRun = false;
  int m_RunTotal = 0;
  int m_RunDone = 0;
  int m_SavedResumeIndex = -1;
  std::time_t m_ResumeIndexSavedAt = 0;
  // A tick is under way: the pump may dispatch a halt, which waits for the tick.
  bool m_bInTick = false;
  bool m_bHaltRequested = false;
  CSendRunSummary m_LastRun;
};
