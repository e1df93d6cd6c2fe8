#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "delivery/CConsoleStatusLine.h"
#include "delivery/CHeadlessTimerHost.h"

namespace {

TEST(HeadlessSeams, StatusTextsAreWrittenOnceEach)
{
  std::ostringstream out;
  CConsoleStatusLine status(out);
  // A repeat of the last text and an empty text write nothing; every other text becomes one line.
  status.SetPaneText(1, "Connecting...");
  status.SetPaneText(1, "Connecting...");
  status.SetPaneText(1, "");
  status.SetPaneText(1, "Send Complete");
  EXPECT_EQ(out.str(), "Connecting...\nSend Complete\n");
}

class CountingTarget : public ITimerTarget
{
public:
  explicit CountingTarget(CHeadlessTimerHost& host) : m_Host(host) {}
  void OnTimer(int timerId) override
  {
    m_Fired.push_back(timerId);
    // Timer 2 kills itself on its third tick and timer 1 on its first, so Run has no timer left
    // and returns.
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
  host.SetTimer(2, 0);
  host.SetTimer(1, 30);
  host.Run();
  EXPECT_EQ(target.m_Ticks, 3);
  EXPECT_EQ(std::count(target.m_Fired.begin(), target.m_Fired.end(), 1), 1);
  EXPECT_FALSE(host.IsRunning(1));
  EXPECT_FALSE(host.IsRunning(2));
}

TEST(HeadlessSeams, CallsPostedFromAnotherThreadRunOnTheLoopsThreadInOrder)
{
  CHeadlessTimerHost host;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  // Whether the poster runs before or after RunUntil starts, the three calls run in posting order
  // on the test's thread.
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      host.Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // No timer runs: the loop waits for what it was told to wait for.
  host.RunUntil([&] { return order.size() == 3; });
  poster.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (const auto& id : threads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(HeadlessSeams, TheIdleHandlerIsAskedEvenWhenCallsKeepComing)
{
  CHeadlessTimerHost host;
  int idle = 0;
  host.SetIdleHandler([&] { ++idle; });
  // A call that posts the next one at once: the loop never waits.
  std::function<void()> again = [&] { host.Post(again); };
  host.Post(again);
  // Bounded, so that an idle handler that is never asked fails instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  host.RunUntil([&] { return idle > 0 || std::chrono::steady_clock::now() > deadline; });
  EXPECT_GT(idle, 0);
}

}  // namespace
