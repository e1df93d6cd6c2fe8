/*
 * Tests the two delivery runners against a headless event loop. CDeliveryThread runs each work on
 * one background thread and hands its completion to the function it was built with, which here
 * posts it to the loop, so completions run on the test's thread and only while RunLoopUntil pumps.
 * CLoopDeliveryRunner runs both work and completion on the loop's own thread. The cases cover
 * start order, a runner's end that waits for the work under way, exceptions turned into text, and
 * which thread frees what work and completion share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "delivery/CDeliveryThread.h"
#include "delivery/CHeadlessTimerHost.h"

namespace {

// Runs the loop until done says so or a few seconds have passed, so that a
// completion that never comes fails the test instead of hanging it.
void RunLoopUntil(CHeadlessTimerHost& loop, const std::function<bool()>& done)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  loop.RunUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
}

TEST(DeliveryThread, EveryDeliveryRunsOnOneThreadAndComesBackInOrder)
{
  CHeadlessTimerHost loop;
  std::set<std::thread::id> workThreads;
  std::vector<int> completed;
  std::vector<std::thread::id> completionThreads;
  {
    // The post-back queues each completion on the loop; without a loop run no completion would
    // ever arrive.
    CDeliveryThread deliveries([&loop](std::function<void()> done) { loop.Post(std::move(done)); });
    for (int i = 0; i < 5; ++i) {
      deliveries.Start([&] { workThreads.insert(std::this_thread::get_id()); },
                       [&, i](const std::string&) {
                         completed.push_back(i);
                         completionThreads.push_back(std::this_thread::get_id());
                       });
    }
    // Pumped inside the block, so the completions run before the runner's end at the closing
    // brace, and the checks below look at a finished run.
    RunLoopUntil(loop, [&] { return completed.size() == 5; });
  }
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
  // A set of thread ids: one entry means all five works shared one thread, and the next check
  // shows it is not the test's own.
  ASSERT_EQ(workThreads.size(), 1u) << "no thread per message";
  EXPECT_NE(*workThreads.begin(), std::this_thread::get_id());
  for (const auto& id : completionThreads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(DeliveryThread, ItsEndWaitsForTheDeliveryUnderWayAndStillReportsIt)
{
  CHeadlessTimerHost loop;
  std::atomic<bool> bWorkEnded{false};
  bool bCompleted = false;
  {
    CDeliveryThread deliveries([&loop](std::function<void()> done) { loop.Post(std::move(done)); });
    // The 50 ms sleep keeps the work running when the block ends; bWorkEnded is atomic because the
    // worker thread writes it and this thread reads it.
    deliveries.Start(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          bWorkEnded = true;
        },
        [&](const std::string&) { bCompleted = true; });
  }
  // Already true after the block, so the runner's end waited for the work; the completion was only
  // posted and still needs the loop.
  EXPECT_TRUE(bWorkEnded);
  RunLoopUntil(loop, [&] { return bCompleted; });
  EXPECT_TRUE(bCompleted);
}

TEST(DeliveryThread, AFailingDeliveryStillComesBackWithWhatItThrew)
{
  CHeadlessTimerHost loop;
  std::vector<std::string> thrown;
  CDeliveryThread deliveries([&loop](std::function<void()> done) { loop.Post(std::move(done)); });
  deliveries.Start([] { throw std::runtime_error("no route"); }, [&](const std::string& what) { thrown.push_back(what); });
  deliveries.Start([] { throw 42; }, [&](const std::string& what) { thrown.push_back(what); });
  deliveries.Start([] {}, [&](const std::string& what) { thrown.push_back(what); });
  RunLoopUntil(loop, [&] { return thrown.size() == 3; });
  // A std::exception passes on its what() text, anything else thrown gives the fixed text, and a
  // work that returns gives an empty string, all in start order.
  EXPECT_EQ(thrown, (std::vector<std::string>{"no route", "an unknown error", ""}));
}

// Records the thread that let go of the last reference to it.
struct CLastReference
{
  explicit CLastReference(std::atomic<std::thread::id>& freedOn) : m_FreedOn(freedOn) {}
  ~CLastReference() { m_FreedOn = std::this_thread::get_id(); }
  std::atomic<std::thread::id>& m_FreedOn;
};

TEST(DeliveryThread, WhatTheWorkAndTheCompletionShareIsFreedOnTheCallingThread)
{
  CHeadlessTimerHost loop;
  std::atomic<std::thread::id> freedOn{};
  std::atomic<bool> bCompleted{false};
  {
    // The post-back returns only once the completion has run and let go of what it
    // holds: a runner that let go of the work after posting would then drop the last
    // reference on its own thread.
    CDeliveryThread deliveries([&loop, &bCompleted](std::function<void()> done) {
      // Clearing done right after running it drops the completion's captures on the loop's thread
      // before bCompleted is set.
      loop.Post([&bCompleted, done = std::move(done)]() mutable {
        done();
        done = nullptr;
        bCompleted = true;
      });
      // The delivery thread waits here until the loop has run and cleared the completion, or five
      // seconds pass.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!bCompleted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    });
    {
      auto shared = std::make_shared<CLastReference>(freedOn);
      // Work and completion each capture the only other reference; once this block ends they hold
      // it alone.
      deliveries.Start([shared] {}, [shared](const std::string&) {});
    }
    RunLoopUntil(loop, [&] { return bCompleted.load(); });
  }
  EXPECT_EQ(freedOn.load(), std::this_thread::get_id());
}

}  // namespace

#include "delivery/CLoopDeliveryRunner.h"

namespace {

TEST(LoopDeliveryRunner, DeliveriesRunOnTheLoopsThreadAndEachComesBackAfterIt)
{
  CHeadlessTimerHost loop;
  CLoopDeliveryRunner deliveries(loop);
  std::vector<std::string> events;
  std::set<std::thread::id> workThreads;
  for (int i = 0; i < 3; ++i) {
    deliveries.Start(
        [&, i] {
          workThreads.insert(std::this_thread::get_id());
          events.push_back("work " + std::to_string(i));
        },
        [&, i](const std::string&) { events.push_back("done " + std::to_string(i)); });
  }
  // Start only queues the delivery; nothing runs until the loop is pumped.
  EXPECT_TRUE(events.empty()) << "nothing runs from within Start";
  deliveries.Start([] { throw std::runtime_error("no route"); },
                   [&](const std::string& thrown) { events.push_back("done after " + thrown); });
  // Three works and four completions make seven events.
  RunLoopUntil(loop, [&] { return events.size() == 7; });

  EXPECT_EQ(workThreads, std::set<std::thread::id>{std::this_thread::get_id()});
  std::vector<std::string> completions;
  std::copy_if(events.begin(), events.end(), std::back_inserter(completions),
               [](const std::string& event) { return event.rfind("done", 0) == 0; });
  EXPECT_EQ(completions, (std::vector<std::string>{"done 0", "done 1", "done 2", "done after no route"}));
  for (int i = 0; i < 3; ++i) {
    const auto work = std::find(events.begin(), events.end(), "work " + std::to_string(i));
    const auto done = std::find(events.begin(), events.end(), "done " + std::to_string(i));
    // Each work's event comes before its own completion's in the shared event list.
    EXPECT_LT(work, done) << i;
  }
}

}  // namespace
