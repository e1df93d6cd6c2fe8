#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "delivery/IDeliveryRunner.h"
#include "delivery/IMailSender.h"
#include "delivery/ISendHost.h"
#include "delivery/IStatusLine.h"
#include "delivery/ITimerHost.h"
#include "mail/CkEmail.h"
#include "platform/IClock.h"
#include "platform/IMessageBox.h"
#include "project/SendResult.h"
#include "settings/CIdentificationSettings.h"

// The program around a send run, as a test sets it up.
class CFakeSendHost : public ISendHost
{
public:
  CRavenqulDoc* GetCurrentDocument() override { return m_pDocument; }
  bool IsAutoSend() override { return m_bAutoSend; }
  bool IsExitAfterSend() override { return m_bExitAfterSend; }
  std::string GetProgramDir() override { return m_ProgramDir; }
  int ShowIdentificationDialog(CIdentificationSettings& settings) override
  {
    ++m_IdentificationDialogs;
    if (m_IdentificationAnswer == IDOK) {
      settings.m_EmailAddress = "typed@example.com";
      settings.m_Name = "Typed Name";
    }
    return m_IdentificationAnswer;
  }
  void SaveProjectAndClose() override { ++m_SaveAndCloseCalls; }
  void PrintNotice(const std::string& line) override { m_Notices.push_back(line); }

  CRavenqulDoc* m_pDocument = nullptr;
  bool m_bAutoSend = false;
  bool m_bExitAfterSend = false;
  std::string m_ProgramDir;
  int m_IdentificationAnswer = IDCANCEL;
  int m_IdentificationDialogs = 0;
  int m_SaveAndCloseCalls = 0;
  std::vector<std::string> m_Notices;
};

// Answers each question by the start of its text; everything shown is kept.
class CScriptedMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Texts.push_back(text);
    if (m_WhileShown)
      m_WhileShown(text);
    for (const auto& [start, answer] : m_Answers) {
      if (text.rfind(start, 0) == 0)
        return answer;
    }
    return (type & MB_BUTTON_MASK) == MB_YESNO ? IDYES : IDOK;
  }
  std::vector<std::pair<std::string, int>> m_Answers;
  std::vector<std::string> m_Texts;
  // What happens in the event loop while a box is on the screen.
  std::function<void(const std::string&)> m_WhileShown;
};

class CRecordingStatusLine : public IStatusLine
{
public:
  void SetPaneText(int pane, const std::string& text) override
  {
    if (pane == 1)
      m_Texts.push_back(text);
  }
  std::vector<std::string> m_Texts;
};

class CFakeTimerHost : public ITimerHost
{
public:
  void SetTimer(int timerId, unsigned intervalMs) override { m_Running[timerId] = intervalMs; }
  void KillTimer(int timerId) override { m_Running.erase(timerId); }
  bool IsRunning(int timerId) const { return m_Running.count(timerId) > 0; }
  std::map<int, unsigned> m_Running;
};

// Keeps each delivery until the test lets it run, as the delivery thread and the
// event loop would: RunWork is the delivery thread's part, Complete the completion
// that comes back to the controller's thread. The work it ran is kept to the end, as
// a thread might keep it past the completion: it must hold nothing of the run.
class CScriptedDeliveryRunner : public IDeliveryRunner
{
public:
  void Start(std::function<void()> work, Done done) override
  {
    ++m_Started;
    m_Pending.emplace_back(std::move(work), std::move(done));
  }
  bool HasPending() const { return !m_Pending.empty(); }
  // What the work lets escape is caught as a runner catches it, for Finish to hand on.
  void RunWork()
  {
    try {
      m_Pending.front().first();
    } catch (const std::exception& e) {
      m_Thrown = e.what();
    }
    m_RunWork.push_back(std::exchange(m_Pending.front().first, [] {}));
  }
  // thrown: what the work let escape, as the runner caught it.
  void Complete(const std::string& thrown = "")
  {
    auto done = std::move(m_Pending.front().second);
    m_Pending.erase(m_Pending.begin());
    done(thrown);
  }
  void Finish()
  {
    RunWork();
    Complete(std::exchange(m_Thrown, {}));
  }
  std::vector<std::pair<std::function<void()>, Done>> m_Pending;
  std::vector<std::function<void()>> m_RunWork;
  std::string m_Thrown;
  int m_Started = 0;
};

class CFakeClock : public IClock
{
public:
  std::time_t Now() override { return m_Now; }
  void SetLocal(int month, int day, int hour, int minute)
  {
    std::tm t {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    m_Now = std::mktime(&t);
  }
  std::time_t m_Now = 0;
};

// Records every delivery by its first To address; addresses in m_Refused fail, and
// every Connect fails while m_bServerDown is set.
class CFakeMailSenders : public IMailSenderFactory
{
public:
  class CFakeSender : public IMailSender
  {
  public:
    explicit CFakeSender(CFakeMailSenders& owner) : m_Owner(owner) {}
    ~CFakeSender() override { ++m_Owner.m_SendersGone; }
    bool Connect() override
    {
      ++m_Owner.m_Connects;
      if (m_Owner.m_OnConnect)
        m_Owner.m_OnConnect();
      if (!m_Owner.m_bServerDown)
        return true;
      m_Error = {EMailErrorKind::TimedOut, 0, "", "Cannot connect to smtp.example.com port 25: no answer (time-out)"};
      return false;
    }
    bool Disconnect() override
    {
      ++m_Owner.m_Disconnects;
      return true;
    }
    CSendOutcome DeliverEmail(const CkEmail& email) override
    {
      const std::string to = email.GetTo(0);
      m_Owner.m_Delivered.push_back(to);
      m_Owner.m_Messages.push_back(email.GetMime());
      if (m_Owner.m_EveryDelivery.Failed()) {
        m_Error = m_Owner.m_EveryDelivery;
        return CSendOutcome::Failed(m_Error);
      }
      if (m_Owner.m_Refused.count(to) > 0) {
        m_Error = {EMailErrorKind::ServerRejected, 550, "5.1.1 mailbox unavailable",
                   "550 5.1.1 mailbox unavailable"};
        return CSendOutcome::Failed(m_Error);
      }
      m_Error = CMailError();
      return CSendOutcome::Sent();
    }
    CSendOutcome DeliverEmailAndDisconnect(const CkEmail& email) override
    {
      CSendOutcome outcome = DeliverEmail(email);
      Disconnect();
      return outcome;
    }
    CMailError GetLastError() const override { return m_Error; }
    unsigned long long GetMessageSizeLimit() const override { return m_Owner.m_SizeLimit; }
    std::string GetPopLoginFailure() const override { return m_Owner.m_PopLoginFailure; }

  private:
    CFakeMailSenders& m_Owner;
    CMailError m_Error;
  };

  std::unique_ptr<IMailSender> CreateMailSender(const CMailServerConfiguration&) override
  {
    ++m_SendersMade;
    return std::make_unique<CFakeSender>(*this);
  }
  std::vector<std::string> m_Delivered;
  std::vector<std::string> m_Messages;
  std::set<std::string> m_Refused;
  bool m_bServerDown = false;
  // The server's SIZE.
  unsigned long long m_SizeLimit = 0;
  // The failure of every delivery while it is set.
  CMailError m_EveryDelivery;
  std::string m_PopLoginFailure;
  // Called as the delivery connects, before the message is handed over.
  std::function<void()> m_OnConnect;
  int m_SendersMade = 0;
  int m_SendersGone = 0;
  int m_Connects = 0;
  int m_Disconnects = 0;
};
