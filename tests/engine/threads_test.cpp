/*
 * Tests the hand-over between threads and the main loop: actions posted from other threads, and
 * tasks that suspend, wait, run work on a worker and come back. Posted actions and resumed tasks
 * run inside a harness step, so tests often check that nothing has happened yet, then step and
 * check again. A task body starts at once on the calling thread and runs up to its first wait.
 * Tracker locals show when suspended bodies have been freed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/task.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Task;

struct Tracker {
  static inline int alive = 0;
  Tracker() { ++alive; }
  ~Tracker() { --alive; }
};

class Threads : public ::testing::Test {
 protected:
  void SetUp() override { Tracker::alive = 0; }
  test_support::Harness h;
};

TEST_F(Threads, PostsFromManyThreadsRunOnMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        engine::MainThread::Post([&, t, i] {
          if (!engine::MainThread::IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(seen[0].empty());
  h.Step();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
    EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
  }
  EXPECT_EQ(offMain, 0);
}

TEST_F(Threads, ActionPostedWhileDrainingRunsNextFrame) {
  int runs = 0;
  engine::MainThread::Post([&] {
    ++runs;
    // A post from inside an action lands in the next step's batch, so an action that keeps posting
    // itself can't stop one step from ending.
    engine::MainThread::Post([&] { ++runs; });
  });
  h.Step();
  EXPECT_EQ(runs, 1);
  h.Step();
  EXPECT_EQ(runs, 2);
}

Task<int> SwitchAndCompute(std::vector<std::string>& log) {
  Tracker t;
  log.push_back("start");
  // Suspends even though the test calls this from the main thread: "main" is logged only in the
  // next step.
  co_await engine::SwitchToMainThread();
  log.push_back("main");
  std::thread::id worker;
  int v = co_await engine::RunOnWorker([&] {
    worker = std::this_thread::get_id();
    return 41;
  });
  log.push_back(engine::MainThread::IsMainThread() && worker != std::this_thread::get_id() ? "back" : "wrong");
  co_return v + 1;
}

TEST_F(Threads, TaskSwitchesToMainThreadAndResumesThereAfterWorker) {
  std::vector<std::string> log;
  auto task = SwitchAndCompute(log);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // starts at once
  EXPECT_FALSE(task.isDone());
  h.Step();
  EXPECT_EQ(log.size(), 2u);
  ASSERT_TRUE(h.StepUntilWithWorkers([&] { return task.isDone(); }));
  EXPECT_EQ(log.back(), "back");
  EXPECT_EQ(task.result(), 42);
  EXPECT_EQ(Tracker::alive, 0);
}

Task<int> Twice(int x) {
  co_await engine::NextFrame();
  co_return x * 2;
}

Task<> Chain(int& out, bool& gate) {
  int a = co_await Twice(3);
  co_await engine::WaitUntil([&] { return gate; });
  co_await engine::Delay(0.5f);
  // Twice(3) gives 6 and Twice(6) gives 12, so out becomes 18. Each Twice costs one frame, which
  // is why the test takes an extra step after the delay.
  out = a + co_await Twice(a);
}

TEST_F(Threads, TaskAwaitsTasksWaitsAndDelays) {
  int out = 0;
  bool gate = false;
  auto t = Chain(out, gate);
  h.Step(5);
  EXPECT_EQ(out, 0);
  gate = true;
  h.Step(2);
  EXPECT_EQ(out, 0);  // the delay has begun
  h.StepSeconds(0.5f);
  h.Step();
  EXPECT_TRUE(t.isDone());
  EXPECT_EQ(out, 18);
}

TEST_F(Threads, FailedTaskRethrowsToAwaiterAndLogsWhenUnobserved) {
  test_support::LogCapture logs;
  auto fails = []() -> Task<int> {
    co_await engine::NextFrame();
    throw std::runtime_error("no reply");
  };
  bool caught = false;
  auto outer = [&]() -> Task<> {
    try {
      co_await fails();
    } catch (const std::runtime_error&) {
      caught = true;
    }
  };
  auto t = outer();
  // Two separate tasks fail in the same way: the first has an awaiter to rethrow to, this one has
  // none, so its exception ends up in the log.
  fails().Forget();
  h.Step(2);
  EXPECT_TRUE(caught);
  EXPECT_TRUE(t.isDone());
  EXPECT_EQ(logs.Count("no reply"), 1);  // only the forgotten one
}

TEST_F(Threads, WorkerExceptionArrivesOnMainThread) {
  // The closure is a temporary that dies after this call while the task is still suspended; that
  // works only because it captures nothing.
  auto t = []() -> Task<std::string> {
    try {
      co_await engine::RunOnWorker([]() -> int { throw std::runtime_error("disk"); });
    } catch (const std::exception& e) {
      co_return std::string(e.what());
    }
    co_return std::string();
  }();
  ASSERT_TRUE(h.StepUntilWithWorkers([&] { return t.isDone(); }));
  EXPECT_EQ(t.result(), "disk");
}

TEST_F(Threads, EngineTeardownFreesWaitingTasksAndTheirAwaiters) {
  {
    test_support::Harness inner;
    auto waiter = []() -> Task<> {
      Tracker t;
      co_await engine::WaitUntil([] { return false; });
    };
    auto outer = [&]() -> Task<> {
      Tracker t;
      co_await waiter();
    };
    outer().Forget();
    auto slow = []() -> Task<> {
      Tracker t;
      // The worker may still be asleep when the harness goes, so this covers teardown with work in
      // flight as well as tasks that merely wait.
      co_await engine::RunOnWorker([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    };
    slow().Forget();
    EXPECT_EQ(Tracker::alive, 3);
  }
  EXPECT_EQ(Tracker::alive, 0);
}

// Producers keep posting while the loop runs: every action arrives once, on the main thread, in
// each producer's order.
TEST_F(Threads, PostsWhileTheLoopRunsAllArriveOnceInOrder) {
  constexpr int kThreads = 3, kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);  // touched by the actions only, on the main thread
  std::atomic<int> finished{0};
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        engine::MainThread::Post([&, t, i] {
          if (!engine::MainThread::IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
        if (i % 50 == 0) std::this_thread::yield();
      }
      // Raised after a thread's last post, so once the loop below sees all three, every action is
      // at least queued; the extra Step after the joins drains what the last one missed.
      ++finished;
    });
  while (finished < kThreads) h.Step();
  for (auto& t : threads) t.join();
  h.Step();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
    // Comparing each element with its index also catches a repeated action that makes up for a
    // lost one, which size and sorted order alone would miss.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << t;
  }
  EXPECT_EQ(offMain, 0);
}

TEST_F(Threads, TaskStartedOnAnotherThreadGoesOnOnTheMainThread) {
  std::thread::id resumedOn;
  bool done = false;
  auto hop = [](std::thread::id& on, bool& flag) -> Task<> {
    co_await engine::SwitchToMainThread();
    on = std::this_thread::get_id();
    flag = true;
  };
  std::thread other([&] { hop(resumedOn, done).Forget(); });
  other.join();
  // The other thread has ended, yet the task is only parked at its switch; nothing after that
  // await runs until this thread steps the loop.
  EXPECT_FALSE(done);
  h.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

}  // namespace
