/*
 * Covers the headless message box, status line, event pump and timer host. Each test drives one of
 * them directly and checks what it printed, returned or called back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/CConsoleStatusLine.h"
#include "platform/CHeadlessEventPump.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/CHeadlessTimerHost.h"

namespace {

TEST(HeadlessSeams, MessageBoxesPrintAndAnswerCautiously)
{
  std::ostringstream out;
  CHeadlessMessageBox box(out);
  EXPECT_EQ(box.Show("Note", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(box.Show("Continue?", MB_YESNO | MB_ICONINFORMATION), IDNO);
  EXPECT_EQ(box.Show("Go on?", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(out.str(), "Note\nContinue?\nGo on?\n");
}

TEST(HeadlessSeams, StatusTextsAreWrittenOnceEach)
{
  std::ostringstream out;
  CConsoleStatusLine status(out);
  status.SetPaneText(1, "Connecting...");
  status.SetPaneText(1, "Connecting...");
  // A repeat of the current text prints nothing, and neither does an empty one; Send Complete
  // still prints after it.
  status.SetPaneText(1, "");
  status.SetPaneText(1, "Send Complete");
  EXPECT_EQ(out.str(), "Connecting...\nSend Complete\n");
}

TEST(HeadlessSeams, AHaltRequestIsTakenOnce)
{
  CHeadlessEventPump pump;
  EXPECT_EQ(pump.PumpSendMessages(), 0);
  pump.RequestHalt();
  // One RequestHalt yields a single 1 and then 0 again, so the first pump that sees a halt
  // consumes it.
  EXPECT_EQ(pump.PumpSendMessages(), 1);
  EXPECT_EQ(pump.PumpSendMessages(), 0);
}

class CountingTarget : public ITimerTarget
{
public:
  explicit CountingTarget(CHeadlessTimerHost& host) : m_Host(host) {}
  // Timer 2 kills itself on its third tick and timer 1 on its first; m_Ticks counts only timer 2.
  void OnTimer(int timerId) override
  {
    m_Fired.push_back(timerId);
    if (timerId == 2 && ++m_Ticks == 3)
      m_Host.KillTimer(2);
    if (timerId == 1)
      m_Host.KillTimer(1);
  }
  CHeadlessTimerHost& m_Host;
  std::vector<int> m_Fired;
  int m_Ticks = 0;
};

TEST(HeadlessSeams, TimersRepeatUntilKilled)
{
  CHeadlessTimerHost host;
  CountingTarget target(host);
  host.SetTarget(&target);
  // A period of 0 makes timer 2 fire back to back, while timer 1 waits 30 before its single tick.
  host.SetTimer(2, 0);
  host.SetTimer(1, 30);
  // Run is expected to return only once no timer is left running, which the last two checks
  // confirm.
  host.Run();
  EXPECT_EQ(target.m_Ticks, 3);
  EXPECT_EQ(std::count(target.m_Fired.begin(), target.m_Fired.end(), 1), 1);
  EXPECT_FALSE(host.IsRunning(1));
  EXPECT_FALSE(host.IsRunning(2));
}

}  // namespace
