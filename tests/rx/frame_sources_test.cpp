/*
 * Checks the time-driven sources, which are polled once a frame, by stepping a test harness and
 * recording what arrives. A test builds the harness first, subscribes, steps a known number of
 * frames and compares values or frame numbers. Delays are turned into frame counts at 60 frames a
 * second, so half a second is 30 frames. Other tests cover the ways a source ends: disposal,
 * completion, and the destruction of the object it is tied to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/rx/frame_sources.h"
#include "tests/support/harness.h"

namespace {

// Records the frame of each value.
struct Ticks {
  std::vector<long long> frames;
  std::vector<long long> values;
  int completions = 0;
  // The callbacks keep a plain pointer to this object, so it must stay in place for as long as the
  // subscription can deliver.
  rx::Subscription Watch(const rx::Observable<long long>& o) {
    return o.Subscribe(
        [this](long long v) {
          frames.push_back(engine::Time::frameCount());
          values.push_back(v);
        },
        nullptr, [this] { ++completions; });
  }
};

TEST(IntervalTest, TicksOncePerPeriodOfFrameTimeCountingFromZero) {
  test_support::Harness h;  // 60 frames a second
  h.Step();
  const long long start = engine::Time::frameCount();
  Ticks t;
  t.Watch(rx::Interval(1.0));
  // The periods end at frames 60, 120 and 180. The 5 spare frames stay well short of a fourth tick
  // at 240.
  h.Step(185);
  EXPECT_EQ(t.values, (std::vector<long long>{0, 1, 2}));
  EXPECT_EQ(t.frames, (std::vector<long long>{start + 60, start + 120, start + 180}));
}

TEST(IntervalTest, OneValuePerFrameEvenWhenAFrameSpansSeveralPeriods) {
  test_support::Harness h(0.25f);
  Ticks t;
  t.Watch(rx::Interval(0.1));
  // Two frames make 0.5 s, enough for several periods of 0.1 s, but missed periods are not made up
  // within a frame.
  h.Step(2);
  EXPECT_EQ(t.values.size(), 2u);
}

TEST(IntervalTest, FollowsTheTimeScaleAndStopsOnDispose) {
  test_support::Harness h;
  Ticks t;
  auto sub = t.Watch(rx::Interval(0.5));
  // At scale 0 the 120 frames add no time, so after the reset a full 30 frames are still needed
  // for the first value.
  engine::Time::SetTimeScale(0);
  h.Step(120);
  EXPECT_TRUE(t.values.empty());
  engine::Time::SetTimeScale(1);
  h.Step(30);
  EXPECT_EQ(t.values.size(), 1u);
  sub.Dispose();
  h.Step(120);
  EXPECT_EQ(t.values.size(), 1u);
}

TEST(TimerTest, FiresOnceAfterItsDelayAndCompletes) {
  test_support::Harness h;
  Ticks t;
  auto sub = t.Watch(rx::Timer(0.5));
  // 29 frames are about 0.483 s, just short of the delay; the next frame reaches 0.5 s.
  h.Step(29);
  EXPECT_TRUE(t.values.empty());
  h.Step(1);
  EXPECT_EQ(t.values, (std::vector<long long>{0}));
  EXPECT_EQ(t.completions, 1);
  EXPECT_TRUE(sub.IsDisposed());
  h.Step(100);
  EXPECT_EQ(t.values.size(), 1u);
}

TEST(TimerTest, ATimerTiedToADestroyedObjectNeverFires) {
  test_support::Harness h;
  auto* go = engine::GameObject::Create("OnlineGameManager");
  Ticks t;
  t.Watch(rx::Timer(0.5)).AddTo(go);
  h.Step(10);
  // Frame 10 is before the timer is due at frame 30, and the 60 frames after it run well past that
  // point.
  engine::Destroy(go);
  h.Step(60);
  EXPECT_TRUE(t.values.empty());
}

TEST(ValueWatchTest, SendsEachChangeButNotTheFirstSample) {
  test_support::Harness h;
  int source = 0;
  std::vector<int> seen;
  rx::ObserveEveryValueChanged([&] { return source; }).Subscribe([&](int v) { seen.push_back(v); });
  h.Step(3);
  source = 2;
  h.Step();
  h.Step();
  source = 0;
  h.Step();
  // Changed and changed back between two samples: nothing to report.
  source = 5;
  source = 0;
  h.Step();
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
}

TEST(ValueWatchTest, WatchesTheNetworkReachability) {
  test_support::Harness h;
  std::vector<engine::NetworkReachability> seen;
  auto sub = rx::ObserveEveryValueChanged([] { return engine::Application::internetReachability(); })
                 .Subscribe([&](engine::NetworkReachability r) { seen.push_back(r); });
  // The change comes before any frame has run and is still reported, so the first sample has to be
  // taken on subscribing, not at the first step.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  h.Step();
  sub.Dispose();
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  h.Step();
  EXPECT_EQ(seen, (std::vector<engine::NetworkReachability>{engine::NetworkReachability::NotReachable}));
}

// Timers started in a component's Start count from the next frame, like the engine's routines.
class StartsATimer : public engine::Component {
 public:
  Ticks* ticks = nullptr;
  void Start() override { ticks->Watch(rx::Timer(1.0 / 60.0)).AddTo(this); }
};

TEST(TimerTest, StartedInStartCountsFromTheNextFrame) {
  test_support::Harness h;
  Ticks t;
  auto* go = engine::GameObject::Create("T");
  go->AddComponent<StartsATimer>()->ticks = &t;
  h.Step();
  // Start ran within the step above, so this is the frame in which the timer was made. Its delay
  // is one frame long and must not be used up by that same frame.
  const long long started = engine::Time::frameCount();
  h.Step(2);
  EXPECT_EQ(t.frames, (std::vector<long long>{started + 1}));
}

// Each new engine (tests make many) gets its own frame hook.
TEST(IntervalTest, WorksAgainWithANewEngine) {
  for (int round = 0; round < 2; ++round) {
    test_support::Harness h;
    Ticks t;
    t.Watch(rx::Interval(0.5));
    h.Step(31);
    EXPECT_EQ(t.values.size(), 1u) << round;
  }
}

}  // namespace
