/*
 * Checks how values cross from a publishing thread to the main loop, and how subscriptions end
 * with the engine object they are tied to. Values sent through the main-thread observer are queued
 * and handed over when the harness steps a frame, while plain subscribers are called inside the
 * send. Many tests therefore publish, look at the state before the step, step once and look again.
 * The lifetime tests destroy an object or load another scene and expect its subscriptions to be
 * disposed without waiting for a frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/main_thread.h"
#include "platform/rx/subject.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

TEST(ObserveOnMainThreadTest, DeliveryWaitsForTheNextFrame) {
  test_support::Harness h;
  rx::Subject<int> s;
  std::vector<int> got;
  s.ObserveOnMainThread().Subscribe([&](int v) { got.push_back(v); });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_TRUE(got.empty());
  h.Step();
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(ObserveOnMainThreadTest, NothingArrivesAfterDisposeEvenIfAlreadyQueued) {
  test_support::Harness h;
  rx::Subject<int> s;
  int got = 0;
  auto sub = s.ObserveOnMainThread().Subscribe([&](int) { ++got; });
  s.OnNext(1);
  // The value is already queued at this point, so disposal has to be checked again at delivery and
  // not just when a value is sent.
  sub.Dispose();
  h.Step();
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(s.HasObservers());
}

TEST(ObserveOnMainThreadTest, CompletionAndErrorsFollowTheValuesInOrder) {
  test_support::Harness h;
  rx::Subject<int> s;
  std::vector<std::string> seen;
  s.ObserveOnMainThread().Subscribe([&](int v) { seen.push_back(std::to_string(v)); },
                                    [&](std::exception_ptr) { seen.push_back("error"); });
  s.OnNext(1);
  // The error takes the same queue as the value before it. If it skipped the queue, the list would
  // start with "error".
  s.OnError(std::runtime_error("x"));
  h.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "error"}));
}

// Worker threads publish; every value arrives on the main loop, each thread's values in order.
TEST(ObserveOnMainThreadTest, ValuesFromManyThreadsArriveOnTheMainLoopInOrder) {
  test_support::Harness h;
  rx::Subject<std::pair<int, int>> s;
  std::map<int, std::vector<int>> byThread;
  std::atomic<int> offMain{0};
  s.ObserveOnMainThread().Subscribe([&](const std::pair<int, int>& v) {
    if (!engine::MainThread::IsMainThread()) ++offMain;
    byThread[v.first].push_back(v.second);
  });
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&s, t] {
      // The pair carries the thread number and a running index, so order can be checked per
      // thread. The interleaving between threads is left open.
      for (int i = 0; i < kEach; ++i) s.OnNext({t, i});
    });
  // All 2000 values are sent before the single step that delivers them. The map needs no lock
  // because the callbacks run on the main loop.
  for (auto& w : workers) w.join();
  h.Step();
  EXPECT_EQ(offMain.load(), 0);
  ASSERT_EQ(byThread.size(), size_t{kThreads});
  for (auto& [t, values] : byThread) {
    ASSERT_EQ(values.size(), size_t{kEach});
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(values[i], i);
  }
}

// Subscribing and disposing on one thread while another publishes must neither crash nor lose
// the subscriber that stays.
TEST(ObserveOnMainThreadTest, SubscribingWhilePublishingIsSafe) {
  rx::Subject<int> s;
  std::atomic<int> steady{0};
  // This plain subscriber runs on the publisher's thread, which is why the counter is atomic.
  s.Subscribe([&](int) { ++steady; });
  std::atomic<bool> stop{false};
  std::thread publisher([&] {
    for (int i = 0; i < 20000; ++i) s.OnNext(i);
    stop = true;
  });
  while (!stop) s.Subscribe([](int) {}).Dispose();
  publisher.join();
  EXPECT_EQ(steady.load(), 20000);
}

TEST(ObserveOnMainThreadTest, AThrowingSubscriberIsLoggedAndOthersStillGetTheirValues) {
  test_support::Harness h;
  test_support::LogCapture log;
  rx::Subject<int> s;
  int other = 0;
  // The failing subscriber is registered first, so an exception that cut the frame's deliveries
  // short would also keep the second one from its value.
  s.ObserveOnMainThread().Subscribe([](int) { throw std::runtime_error("handler broke"); });
  s.ObserveOnMainThread().Subscribe([&](int) { ++other; });
  s.OnNext(1);
  h.Step();
  EXPECT_EQ(other, 1);
  EXPECT_TRUE(log.Contains("handler broke"));
}

class Holder : public engine::Component {};

TEST(AddToTest, DestroyingTheObjectEndsItsSubscriptionsAtOnce) {
  test_support::Harness h;
  rx::Subject<int> s;
  auto* go = engine::GameObject::Create("Listener");
  int direct = 0, queued = 0;
  auto a = s.Subscribe([&](int) { ++direct; }).AddTo(go);
  // The two subscriptions cover both delivery paths and both kinds of owner, the object itself and
  // a component on it.
  auto b = s.ObserveOnMainThread().Subscribe([&](int) { ++queued; }).AddTo(go->AddComponent<Holder>());
  // The direct subscriber counts this value at once. The queued one would get it at the next step,
  // but the object is destroyed first, hence 1 and 0 below.
  s.OnNext(1);
  engine::Destroy(go);
  // Destroyed but not yet freed: nothing more is delivered to it.
  s.OnNext(2);
  h.Step();
  EXPECT_EQ(direct, 1);
  EXPECT_EQ(queued, 0);
  EXPECT_TRUE(a.IsDisposed());
  EXPECT_TRUE(b.IsDisposed());
  EXPECT_FALSE(s.HasObservers());
}

TEST(AddToTest, SurvivesWhileTheObjectLivesAndEndsWithASceneLoad) {
  test_support::Harness h;
  engine::SceneManager::RegisterScene("A", 0, [] { engine::GameObject::Create("InA"); });
  engine::SceneManager::RegisterScene("B", 1, [] {});
  h.Boot("A");
  rx::Subject<int> s;
  int got = 0;
  auto sub = s.Subscribe([&](int) { ++got; }).AddTo(h.Find("InA"));
  h.Step(3);
  s.OnNext(1);
  // Loading B takes down the object from scene A and the subscription with it, so the value 2
  // finds no listener.
  ASSERT_TRUE(h.LoadScene("B"));
  s.OnNext(2);
  EXPECT_EQ(got, 1);
  EXPECT_TRUE(sub.IsDisposed());
}

TEST(AddToTest, AnAlreadyDestroyedObjectEndsTheSubscriptionNow) {
  test_support::Harness h;
  auto* go = engine::GameObject::Create("Gone");
  engine::Destroy(go);
  rx::Subject<int> s;
  // Tying to a dead object must dispose right here, since no later destruction would come to do
  // it.
  auto sub = s.Subscribe([](int) {}).AddTo(go);
  EXPECT_TRUE(sub.IsDisposed());
  EXPECT_FALSE(s.HasObservers());
}

}  // namespace
