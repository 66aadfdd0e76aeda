// GCC 12 destroys a closure made inside a co_await expression twice. The engine's awaitables take
// only closures for which that is harmless; the named form that owning captures must use keeps
// exact ownership counts through the wait.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/task.h"
#include "tests/support/harness.h"

namespace {

using engine::detail::kSafeInCoAwait;

int g_value = 0;
auto byReference = [] { return g_value > 0; };
auto owning = [p = std::make_shared<int>(1)] { return *p > 0; };
auto owningText = [s = std::string("Main")] { return !s.empty(); };
static_assert(kSafeInCoAwait<decltype(byReference)>);                     // a temporary with nothing to free
static_assert(kSafeInCoAwait<decltype(owning)&>);                         // named
static_assert(!kSafeInCoAwait<decltype(owning)>);                         // a temporary owning a pointer
static_assert(!kSafeInCoAwait<decltype(owningText)&&>);                   // or a text
static_assert(kSafeInCoAwait<bool (*)()>);

class Host : public engine::Component {};

TEST(AwaitTemporaries, NamedOwningPredicatesKeepTheirCountsThroughRoutinesAndTasks) {
  test_support::Harness h;
  auto shared = std::make_shared<int>(0);
  auto routine = [](std::shared_ptr<int> p) -> engine::Routine {
    auto ready = [p] { return *p > 0; };
    co_await engine::WaitUntil(ready);
    auto busy = [p] { return *p < 2; };
    co_await engine::WaitWhile(busy);
  };
  auto task = [](std::shared_ptr<int> p) -> engine::Task<int> {
    auto ready = [p] { return *p > 0; };
    co_await engine::WaitUntil(ready);
    auto job = [p] { return *p * 10; };
    co_return co_await engine::RunOnWorker(job);
  };
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  auto c = host->StartCoroutine(routine(shared));
  auto t = task(shared);
  h.Step(3);
  EXPECT_TRUE(c.running());
  *shared = 1;
  ASSERT_TRUE(h.StepUntilWithWorkers([&] { return t.isDone(); }));
  EXPECT_EQ(t.result(), 10);
  *shared = 2;
  h.Step(2);
  EXPECT_FALSE(c.running());
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(AwaitTemporaries, ABackgroundLoadAwaitedStraightFromTheCallIsHeldUntilDone) {
  test_support::Harness h;
  engine::SceneManager::RegisterScene("First", 0, [] { engine::GameObject::Create("host")->AddComponent<Host>(); });
  engine::SceneManager::RegisterScene("Second", 1, [] {});
  h.Boot("First");
  bool done = false;
  auto load = [](bool& flag) -> engine::Task<> {
    co_await engine::SceneManager::LoadSceneAsync("Second");
    flag = true;
  };
  auto t = load(done);
  h.Step(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(h.ActiveSceneName(), "Second");
}

}  // namespace
