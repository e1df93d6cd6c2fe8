#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "delivery/IMailSender.h"
#include "delivery/ISendHost.h"
#include "mail/CkEmail.h"
#include "platform/IClock.h"
#include "platform/IEventPump.h"
#include "platform/IMessageBox.h"
#include "platform/IStatusLine.h"
#include "platform/ITimerHost.h"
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

  CRavenqulDoc* m_pDocument = nullptr;
  bool m_bAutoSend = false;
  bool m_bExitAfterSend = false;
  std::string m_ProgramDir;
  int m_IdentificationAnswer = IDCANCEL;
  int m_IdentificationDialogs = 0;
  int m_SaveAndCloseCalls = 0;
};

// Answers each question by the start of its text; everything shown is kept.
class CScriptedMessageBox : public IMessageBox
{
public:
  int Show(const std::string& text, unsigned type) override
  {
    m_Texts.push_back(text);
    for (const auto& [start, answer] : m_Answers) {
      if (text.rfind(start, 0) == 0)
        return answer;
    }
    return (type & MB_BUTTON_MASK) == MB_YESNO ? IDYES : IDOK;
  }
  std::vector<std::pair<std::string, int>> m_Answers;
  std::vector<std::string> m_Texts;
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

// Reports a halt request at the chosen calls of PumpSendMessages (1 is the first
// call); work runs on a thread of its own, as under a window, and m_DuringWork
// acts as the user would while it runs (the n-th work, 1 first).
class CScriptedEventPump : public IEventPump
{
public:
  int PumpSendMessages() override { return m_HaltAtCalls.count(++m_Calls) ? 1 : 0; }
  int RunWhilePumping(const std::function<void()>& work) override
  {
    ++m_Works;
    std::thread worker(work);
    int halt = 0;
    if (m_DuringWork)
      halt = m_DuringWork(m_Works);
    worker.join();
    return halt;
  }
  std::set<int> m_HaltAtCalls;
  int m_Calls = 0;
  int m_Works = 0;
  std::function<int(int)> m_DuringWork;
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
    bool Connect() override
    {
      ++m_Owner.m_Connects;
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
    int DeliverEmail(const CkEmail* email) override
    {
      const std::string to = email->GetTo(0);
      m_Owner.m_Delivered.push_back(to);
      m_Owner.m_Messages.push_back(email->GetMime());
      if (m_Owner.m_Refused.count(to) > 0) {
        m_Error = {EMailErrorKind::ServerRejected, 550, "5.1.1 mailbox unavailable",
                   "550 5.1.1 mailbox unavailable"};
        return SR_FAILED;
      }
      m_Error = CMailError();
      return SR_SENT;
    }
    std::string GetErrorText() override { return m_Error.Failed() ? m_Error.m_Text : "Success"; }
    CMailError GetLastError() const override { return m_Error; }

  private:
    CFakeMailSenders& m_Owner;
    CMailError m_Error;
  };

  std::unique_ptr<IMailSender> CreateMailSender(const CMailServerConfiguration&) override
  {
    ++m_SendersMade;
    return std::make_unique<CFakeSender>(*this);
  }
  bool PopBeforeSmtpLogin(const std::string& server, const std::string&, const std::string&, const std::string&,
                          int) override
  {
    m_PopLogins.push_back(server);
    return true;
  }

  std::vector<std::string> m_Delivered;
  std::vector<std::string> m_Messages;
  std::set<std::string> m_Refused;
  bool m_bServerDown = false;
  std::vector<std::string> m_PopLogins;
  int m_SendersMade = 0;
  int m_Connects = 0;
  int m_Disconnects = 0;
};
