/*
 * Tests coroutines that run on a component and are driven by a frame loop stepped by hand. The
 * fixture gives each test a harness with 0.1-second frames, a new object with a component to start
 * routines on, and a log that routine bodies append to. A test starts a routine, steps the loop
 * and compares the log to see in which frame a line ran. Tracker locals inside the bodies tell
 * whether a suspended frame has been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::Routine;

// Counts live instances so tests can tell that routine frames were freed.
struct Tracker {
  static inline int alive = 0;
  Tracker() { ++alive; }
  // Copies count too, since each copy's destructor lowers the count; without this a copied Tracker
  // would drive it below the true number.
  Tracker(const Tracker&) { ++alive; }
  ~Tracker() { --alive; }
};

class Host : public engine::Component {};

class Routines : public ::testing::Test {
 public:
  void SetUp() override {
    // The count is static and outlives a test, so a frame left over from one test would otherwise
    // skew the next.
    Tracker::alive = 0;
    go = GameObject::Create("host");
    host = go->AddComponent<Host>();
  }
  test_support::Harness h{0.1f};
  GameObject* go = nullptr;
  Host* host = nullptr;
  std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log) {
  Tracker t;
  log.push_back("a");
  co_await engine::NextFrame();
  log.push_back("b");
  // Yielding nullptr waits one frame, just as NextFrame does: the test sees "c" one step after
  // "b".
  co_yield nullptr;
  log.push_back("c");
}

TEST_F(Routines, FirstStepRunsInsideStartThenOnePerFrame) {
  auto c = host->StartCoroutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(c.running());
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(c.running());
  EXPECT_EQ(Tracker::alive, 0);
}

Routine Timed(std::vector<std::string>& log) {
  co_await engine::WaitForSeconds(0.5f);
  log.push_back("scaled");
  co_await engine::WaitForSecondsRealtime(0.3f);
  log.push_back("real");
}

TEST_F(Routines, SecondsFollowTimeScaleRealtimeDoesNot) {
  // With 0.1-second frames and a scale of 0.5 each step adds 0.05 scaled seconds, so
  // WaitForSeconds(0.5f) needs ten steps. The realtime wait ignores the scale and needs three
  // steps for its 0.3 seconds.
  engine::Time::SetTimeScale(0.5f);
  host->StartCoroutine(Timed(log));
  h.Step(9);  // 0.45 scaled seconds
  EXPECT_TRUE(log.empty());
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"scaled"}));
  h.Step(2);
  EXPECT_EQ(log.size(), 1u);
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"scaled", "real"}));
}

TEST_F(Routines, ZeroSecondsStillWaitsAFrame) {
  bool done = false;
  // The closure holds the captures and the suspended body reads them through it, so it must be a
  // named local that outlives the routine; a temporary would be gone by the first resume.
  auto r = [&]() -> Routine {
    co_await engine::WaitForSeconds(0);
    done = true;
  };
  host->StartCoroutine(r());
  EXPECT_FALSE(done);
  h.Step();
  EXPECT_TRUE(done);
}

TEST_F(Routines, UntilAndWhileAreCheckedEachFrame) {
  int ticks = 0;
  bool gate = false;
  auto r = [&]() -> Routine {
    co_await engine::WaitUntil([&] { return gate; });
    ++ticks;
    co_await engine::WaitWhile([&] { return gate; });
    ++ticks;
  };
  host->StartCoroutine(r());
  gate = true;  // already true: still resumes only in the next frame
  EXPECT_EQ(ticks, 0);
  h.Step();
  EXPECT_EQ(ticks, 1);
  h.Step(3);
  EXPECT_EQ(ticks, 1);
  gate = false;
  h.Step();
  EXPECT_EQ(ticks, 2);
}

Routine Inner(std::vector<std::string>& log, int frames) {
  Tracker t;
  log.push_back("inner-start");
  // With frames at 0 the loop never suspends, so the whole body runs in one go and the awaiting
  // routine continues in the same step.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  log.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& log) {
  Tracker t;
  log.push_back("outer-start");
  co_await Inner(log, 2);
  log.push_back("outer-after");
  co_await Inner(log, 0);
  log.push_back("outer-end");
  co_await engine::NextFrame();
}

TEST_F(Routines, NestedRoutineRunsAtOnceAndOuterResumesWhenItEnds) {
  host->StartCoroutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
  h.Step();
  EXPECT_EQ(log.size(), 2u);
  h.Step();
  // The second step ends the first inner routine and carries the outer one through the zero-frame
  // inner to its own NextFrame, which adds five entries in a single step.
  EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after", "inner-start",
                                           "inner-end", "outer-end"}));
  EXPECT_EQ(Tracker::alive, 1);  // outer is waiting a frame; the inners are gone
  h.Step();
  EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(Routines, StopsAndFreesOnDestroyDeactivateAndStop) {
  struct Case {
    const char* name;
    std::function<void(Routines&, engine::Coroutine&)> stop;
  };
  std::vector<Case> cases = {
      {"destroy object", [](Routines& t, engine::Coroutine&) { engine::Destroy(t.go); }},
      {"destroy component", [](Routines& t, engine::Coroutine&) { engine::Destroy(t.host); }},
      {"deactivate", [](Routines& t, engine::Coroutine&) { t.go->SetActive(false); }},
      {"stop one", [](Routines& t, engine::Coroutine& c) { t.host->StopCoroutine(c); }},
      {"stop all", [](Routines& t, engine::Coroutine&) { t.host->StopAllCoroutines(); }},
  };
  for (auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each case needs its own object, because the case before may have destroyed or deactivated
    // the last one.
    go = GameObject::Create("host");
    host = go->AddComponent<Host>();
    log.clear();
    auto c = host->StartCoroutine(Outer(log));
    // Outer and its first Inner are both suspended, with one Tracker each. A stop must free the
    // pair, though the handle c was returned for the outer one.
    EXPECT_EQ(Tracker::alive, 2);
    tc.stop(*this, c);
    h.Step(3);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(Tracker::alive, 0);
  }
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
  host->StartCoroutine(Steps(log));
  host->SetEnabled(false);
  h.Step(2);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Routines, RoutineThatDestroysItsOwnObjectEndsCleanly) {
  auto r = [&]() -> Routine {
    Tracker t;
    co_await engine::NextFrame();
    engine::Destroy(go);
    log.push_back("after destroy");  // the step goes on to its next wait
    co_await engine::NextFrame();
    log.push_back("never");
  };
  host->StartCoroutine(r());
  h.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));
  EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(Routines, InactiveObjectRefusesToStart) {
  test_support::LogCapture logs;
  go->SetActive(false);
  auto c = host->StartCoroutine(Steps(log));
  EXPECT_FALSE(c.running());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tracker::alive, 0);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
}

TEST_F(Routines, ExceptionEndsRoutineWithErrorLog) {
  test_support::LogCapture logs;
  auto r = [&]() -> Routine {
    Tracker t;
    co_await engine::NextFrame();
    throw std::runtime_error("bad step");
  };
  auto c = host->StartCoroutine(r());
  h.Step();
  EXPECT_FALSE(c.running());
  EXPECT_TRUE(logs.Contains("bad step"));
  // The handle reports the end in the step that threw; the frame is only required to be gone after
  // one more step.
  h.Step();
  EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateSameFrame) {
  struct Late : engine::Component {
    std::vector<std::string>* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  go->AddComponent<Late>()->log = &log;
  auto r = [&]() -> Routine {
    co_await engine::WaitForEndOfFrame();
    log.push_back("eof");
  };
  host->StartCoroutine(r());
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(Routines, EngineTeardownFreesSuspendedFrames) {
  {
    test_support::Harness inner;
    auto* g = GameObject::Create("x")->AddComponent<Host>();
    g->StartCoroutine(Outer(log));
    EXPECT_EQ(Tracker::alive, 2);
  }
  EXPECT_EQ(Tracker::alive, 0);
}

}  // namespace
