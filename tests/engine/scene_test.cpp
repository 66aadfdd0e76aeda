/*
 * Tests how scenes are loaded, replaced and unloaded while the frame loop is stepped by hand. The
 * fixture registers three small scenes whose build functions create one probe each, and the probes
 * write their lifecycle calls to a global event list. Tests boot a scene, ask for another, step,
 * and compare that list, so one vector shows the order of teardown, building and Start. A scene
 * has to be registered before it can be booted or loaded by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/scene.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

std::vector<std::string> g_events;

class Probe : public engine::Component {
 public:
  std::string tag;
  int updates = 0;

 protected:
  void Awake() override { g_events.push_back(tag + ":Awake@" + SceneManager::GetActiveScene().name()); }
  void Start() override { g_events.push_back(tag + ":Start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { g_events.push_back(tag + ":OnDestroy"); }
};

void MakeProbe(const std::string& name) {
  auto* p = GameObject::Create(name)->AddComponent<Probe>();
  // The tag is set after AddComponent returns, yet the events read "a:Awake@A": for an object made
  // in a build function, Awake runs only after this assignment. If it ran inside AddComponent, the
  // tag would still be empty.
  p->tag = name;
}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    SceneManager::RegisterScene("A", 0, [] { MakeProbe("a"); });
    SceneManager::RegisterScene("B", 1, [] { MakeProbe("b"); });
    SceneManager::RegisterScene("Keeper", 2, [] {
      MakeProbe("keeper");
      engine::DontDestroyOnLoad(GameObject::Find("keeper"));
    });
  }
  test_support::Harness h;
};

TEST_F(Scenes, LoadReplacesCurrentSceneAtEndOfFrame) {
  h.Boot("A");
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake@A"}));
  EXPECT_EQ(h.ActiveSceneName(), "A");
  h.Step();
  SceneManager::LoadScene("B");
  EXPECT_EQ(h.ActiveSceneName(), "A");
  EXPECT_NE(GameObject::Find("a"), nullptr);
  // Within this step the old probe is destroyed and the new one wakes, but the new one's Start
  // waits for the following step.
  h.Step();
  EXPECT_EQ(h.ActiveSceneName(), "B");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake@A", "a:Start", "a:OnDestroy", "b:Awake@B"}));
  h.Step();
  EXPECT_EQ(g_events.back(), "b:Start");
}

TEST_F(Scenes, SurvivorsKeepRunningAcrossLoads) {
  h.Boot("Keeper");
  h.Step();
  auto* keeper = h.FindComponent<Probe>("keeper");
  ASSERT_NE(keeper, nullptr);
  engine::Ref<Probe> ref = keeper;
  h.LoadScene("A");
  h.LoadScene(std::string("B"));
  h.Step();
  EXPECT_TRUE(ref);
  // The two plain steps give two updates, so the two loads between them must account for at least
  // two more, with the keeper live throughout.
  EXPECT_GE(keeper->updates, 4);
  EXPECT_EQ(GameObject::Find("keeper"), keeper->gameObject());
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "keeper:OnDestroy"), 0);
}

TEST_F(Scenes, TwoLoadsInOneFrameRunInOrder) {
  h.Boot("A");
  SceneManager::LoadScene("Keeper");
  SceneManager::LoadScene(1);
  h.Step();
  EXPECT_EQ(h.ActiveSceneName(), "B");
  // Both loads run at the end of the same frame, so Keeper is built and replaced before its probe
  // could get a Start; the probe lives on only because it was marked to survive.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a:Awake@A", "a:Start", "a:OnDestroy", "keeper:Awake@Keeper", "b:Awake@B"}));
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  h.Boot("A");
  auto op = SceneManager::LoadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  int completed = 0;
  op->OnCompleted([&] { ++completed; });
  EXPECT_FLOAT_EQ(op->progress(), 0);
  h.Step(3);
  // Background loading stops at 0.9 while activation is held back; the last tenth, isDone and the
  // completion callback all come in the step that activates the scene.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(h.ActiveSceneName(), "A");
  op->SetAllowSceneActivation(true);
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(Scenes, RoutineCanAwaitBackgroundLoad) {
  struct Loader : engine::Component {
    bool done = false;
    engine::Routine Run() {
      auto op = SceneManager::LoadSceneAsync("B");
      co_await op;
      done = true;
    }
  };
  h.Boot("Keeper");
  // The loader sits on the surviving object because a routine is freed along with its object. On
  // an object that went with the old scene, the routine could not get past the await and done
  // would stay false.
  auto* loader = GameObject::Find("keeper")->AddComponent<Loader>();
  loader->StartCoroutine(loader->Run());
  h.Step(3);
  EXPECT_TRUE(loader->done);
  EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndLoadsNothing) {
  test_support::LogCapture logs;
  h.Boot("A");
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  h.Step();
  EXPECT_EQ(h.ActiveSceneName(), "A");
  EXPECT_EQ(logs.Count("Nowhere"), 2);
}

TEST_F(Scenes, LoadHooksRunByPhaseAroundTheFirstScene) {
  std::vector<std::string> order;
  // The hooks are registered in the reverse of the expected order, so the result shows that the
  // phase decides and not the order of registration. The 0 in "before:0" is the event count, which
  // proves that no probe had woken yet.
  engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene, [&] {
    order.push_back("after:" + SceneManager::GetActiveScene().name());
  });
  engine::LoadHooks::Register(engine::LoadPhase::BeforeFirstScene, [&] {
    order.push_back("before:" + std::to_string(g_events.size()));
  });
  engine::LoadHooks::Register(engine::LoadPhase::AfterCodeLoad, [&] { order.push_back("code"); });
  h.Boot("A");
  EXPECT_EQ(order, (std::vector<std::string>{"code", "before:0", "after:A"}));
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake@A"}));  // after-scene hooks run before Start
}

TEST_F(Scenes, SceneHandleGoesInvalidOnceUnloaded) {
  h.Boot("A");
  engine::Scene a = SceneManager::GetActiveScene();
  EXPECT_TRUE(a.isLoaded());
  EXPECT_EQ(a.GetRootGameObjects().size(), 1u);
  h.LoadScene("B");
  EXPECT_FALSE(a.isLoaded());
  EXPECT_EQ(GameObject::Find("b")->scene(), SceneManager::GetActiveScene());
}

// Handles kept across a load tell what went with the old scene from what survived it.
TEST_F(Scenes, HandlesIntoTheOldSceneGoNullWhileSurvivorsAndTheirChildrenStay) {
  h.Boot("Keeper");
  GameObject* keeperObject = GameObject::Find("keeper");
  engine::Ref<GameObject> keeperChild = GameObject::Create("keeper child", keeperObject->transform());
  engine::Ref<Probe> keeper = keeperObject->GetComponent<Probe>();
  // Made after Boot and not marked to survive, so it goes with the scene being replaced; the child
  // above needs no mark of its own because its parent has one.
  GameObject* local = GameObject::Create("local");
  engine::Ref<GameObject> localRef = local;
  engine::Ref<Probe> localProbe = local->AddComponent<Probe>();
  h.Step();
  ASSERT_TRUE(h.LoadScene("A"));
  EXPECT_FALSE(localRef);
  EXPECT_FALSE(localProbe);
  EXPECT_EQ(GameObject::Find("local"), nullptr);
  EXPECT_TRUE(keeper);
  ASSERT_TRUE(keeperChild);
  EXPECT_EQ(keeperChild->parentObject(), keeperObject);
  EXPECT_EQ(GameObject::Find("keeper/keeper child"), keeperChild.get());
}

// The consent gate's way: a scene that asks for the next one while it is being built.
TEST_F(Scenes, LoadAskedWhileASceneIsBuiltHappensAtTheEndOfTheFirstFrame) {
  SceneManager::RegisterScene("Gate", 5, [] {
    MakeProbe("gate");
    SceneManager::LoadScene("A");
  });
  h.Boot("Gate");
  EXPECT_EQ(h.ActiveSceneName(), "Gate");
  h.Step();
  EXPECT_EQ(h.ActiveSceneName(), "A");
  EXPECT_EQ(g_events, (std::vector<std::string>{"gate:Awake@Gate", "gate:Start", "gate:OnDestroy", "a:Awake@A"}));
}

TEST_F(Scenes, LoadingTheShowingSceneAgainBuildsAFreshCopy) {
  h.Boot("A");
  // A lookup by name after the load finds the new copy, so this Ref is what shows that the old
  // object went.
  engine::Ref<GameObject> first = GameObject::Find("a");
  ASSERT_TRUE(h.LoadScene("A"));
  EXPECT_FALSE(first);
  ASSERT_NE(GameObject::Find("a"), nullptr);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:Awake@A"), 2);
}

}  // namespace
