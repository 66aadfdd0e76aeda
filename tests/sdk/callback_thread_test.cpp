/*
 * Exercises a queue of callbacks under three kinds of delivery: on a thread of its own, inline in
 * the caller, and through the main loop. Delays are measured on a fake clock, so a test moves time
 * itself and then waits with WaitIdle or runs the due work with RunDue. The other tests pin down
 * shutdown, which drops queued work and joins a running callback, and the logging of a callback
 * that throws.
 */
#include "platform/sdk/callback_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/main_thread.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using sdk::CallbackThread;
using sdk::Delivery;

TEST(CallbackThread, RunsOnItsOwnThreadInOrderAndWaitsForTheClock) {
  engine::FakeClock clock;
  CallbackThread t("test", &clock);
  std::mutex m;
  std::vector<int> order;
  std::atomic<int> onCaller{0};
  auto caller = std::this_thread::get_id();
  auto add = [&](int v) {
    return [&, v] {
      if (std::this_thread::get_id() == caller) ++onCaller;
      std::lock_guard lock(m);
      order.push_back(v);
    };
  };
  // Posted first but due at 1.0, so the two undelayed callbacks overtake it: 1, 2, and 3 only
  // after the clock has moved.
  t.Post(add(3), 1.0);
  t.Post(add(1));
  t.Post(add(2));
  // Returns although 3 is still queued: idle means that nothing is due, not that nothing is left.
  ASSERT_TRUE(t.WaitIdle());
  {
    std::lock_guard lock(m);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
  }
  clock.Advance(1.0);
  ASSERT_TRUE(t.WaitIdle());
  std::lock_guard lock(m);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(onCaller, 0);
}

TEST(CallbackThread, InlineRunsAtOnceAndDelayedOnesWhenTheTestAsks) {
  engine::FakeClock clock;
  CallbackThread t("test", &clock, Delivery::Inline);
  std::vector<int> order;
  // Even inline, a delay holds the callback back. RunDue finds nothing at time 0 and one callback
  // at 0.5.
  t.Post([&] { order.push_back(2); }, 0.5);
  t.Post([&] { order.push_back(1); });
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(t.RunDue(), 0);
  clock.Advance(0.5);
  EXPECT_EQ(t.RunDue(), 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(CallbackThread, MainLoopDeliveryArrivesOnTheMainThreadAtTheNextFrame) {
  test_support::Harness h;
  CallbackThread t("test", &h.clock(), Delivery::MainLoop);
  std::atomic<int> ran{0};
  std::atomic<bool> onMain{false};
  t.Post([&] {
    onMain = engine::MainThread::IsMainThread();
    ++ran;
  });
  // Covers only the way to the main loop. The callback itself waits for the next Step, so ran is
  // still 0 here.
  ASSERT_TRUE(t.WaitIdle());
  EXPECT_EQ(ran, 0);
  h.Step();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(onMain);
}

TEST(CallbackThread, ShutdownDropsWhatIsQueuedEvenOnTheWayToTheMainLoop) {
  test_support::Harness h;
  CallbackThread t("test", &h.clock(), Delivery::MainLoop);
  std::atomic<int> ran{0};
  t.Post([&] { ++ran; });
  t.Post([&] { ++ran; }, 5);
  ASSERT_TRUE(t.WaitIdle());  // the first is now in the main loop's queue
  t.Shutdown();
  h.Step();
  // Moves past the due time of 5, which shows that the delayed callback was dropped and not merely
  // late.
  h.clock().Advance(10);
  h.Step();
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(t.Post([&] { ++ran; }));
  t.Shutdown();  // twice is fine
}

TEST(CallbackThread, ShutdownJoinsARunningCallbackAndMayComeFromInsideOne) {
  engine::FakeClock clock;
  auto t = std::make_unique<CallbackThread>("test", &clock);
  std::atomic<bool> finished{false};
  t->Post([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finished = true;
  });
  while (t->Pending() > 0) std::this_thread::yield();
  // The loop above ends once the callback is no longer queued. Without it Shutdown could drop the
  // callback before it began, and finished would stay false.
  t->Shutdown();
  EXPECT_TRUE(finished);  // joined, not abandoned

  // Dropping the last owner from one of its own callbacks must neither deadlock nor crash.
  std::atomic<bool> dropped{false};
  auto owner = std::make_shared<std::unique_ptr<CallbackThread>>(std::make_unique<CallbackThread>("inner", &clock));
  (*owner)->Post([owner, &dropped]() mutable {
    // Destroys the CallbackThread on its own thread while this callback is still running. The
    // closure has to survive that, since the next line still uses its capture.
    owner->reset();
    dropped = true;
  });
  owner.reset();
  // The wait is bounded at 2000 sleeps of 1 ms or more, so a callback that never finishes gives a
  // failed check instead of an endless loop.
  for (int i = 0; i < 2000 && !dropped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(dropped);
}

TEST(CallbackThread, AThrowingCallbackIsLoggedAndTheNextStillRuns) {
  test_support::LogCapture logs;
  engine::FakeClock clock;
  CallbackThread t("ads sdk", &clock);
  std::atomic<bool> ran{false};
  t.Post([] { throw std::runtime_error("boom"); });
  t.Post([&] { ran = true; });
  ASSERT_TRUE(t.WaitIdle());
  EXPECT_TRUE(ran);
  EXPECT_EQ(logs.Count("ads sdk: a callback threw: boom"), 1);
}

}  // namespace
