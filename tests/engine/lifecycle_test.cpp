/*
 * Pins down the order in which the engine calls component callbacks through activation, enabling,
 * destruction, cloning, pausing and quitting. A Recorder component appends its callbacks to one
 * shared list, and the fixture's tests step a harness frame by frame and compare that list with
 * the exact sequence expected. Since the list is shared, it is emptied before each of these tests
 * and again inside them wherever a single phase is to be looked at alone. The last two tests leave
 * the list aside and check references inside clones and which engine is current after teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;

// A global, so it outlives the harnesses and can still take the callbacks fired while one is torn
// down.
std::vector<std::string> g_calls;

// Records every callback as "<tag>:<callback>".
class Recorder : public engine::Cloneable<Recorder> {
 public:
  std::string tag = "r";
  // The hooks run after their callback has been recorded, so whatever they cause appears later in
  // the list. A clone carries them along with the tag.
  std::function<void(Recorder*)> onUpdate;
  std::function<void(Recorder*)> onAwake;

 protected:
  void Awake() override {
    g_calls.push_back(tag + ":Awake");
    if (onAwake) onAwake(this);
  }
  void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag + ":Start"); }
  void Update() override {
    g_calls.push_back(tag + ":Update");
    if (onUpdate) onUpdate(this);
  }
  void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
  void OnApplicationPause(bool p) override { g_calls.push_back(tag + (p ? ":Pause" : ":Resume")); }
  void OnApplicationQuit() override { g_calls.push_back(tag + ":Quit"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Empties the whole list, not just the new component's entries, so call it before the callbacks
  // a test wants to keep.
  Recorder* Add(GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<Recorder>();
    g_calls.clear();  // Awake/OnEnable ran before the tag was set
    r->tag = tag;
    return r;
  }
  // gtest builds a new fixture object for each test, so every test starts with its own engine and
  // no objects from the one before.
  test_support::Harness h;
};

TEST_F(Lifecycle, AddedToActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  h.Step(2);
  // Two frames give one Start and two Updates: Start runs once, directly before the first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  h.Step();
  EXPECT_TRUE(g_calls.empty());
  // The postponed Awake runs inside this call; no frame has to be stepped for it.
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  Add(parent, "p");
  Add(child, "c");
  h.Step();
  g_calls.clear();
  parent->SetActive(false);
  // The parent comes before the child, both within the SetActive call. The child's own flag stays
  // true, which is why reactivating the parent alone brings it back.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  g_calls.clear();
  h.Step();
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
  GameObject* go = GameObject::Create("a");
  Recorder* r = Add(go, "r");
  // Awake and OnEnable already ran in Add, so only OnDisable is logged here. Start is still owed
  // and comes in the first frame after the component is enabled again.
  r->SetEnabled(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:OnDisable"}));
  g_calls.clear();
  h.Step(2);
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  h.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  GameObject* go = GameObject::Create("spawner");
  Recorder* spawner = Add(go, "s");
  bool spawned = false;
  spawner->onUpdate = [&](Recorder*) {
    // Without this guard the second frame would spawn another child and its entries would upset
    // the last comparison.
    if (spawned) return;
    spawned = true;
    auto* r = GameObject::Create("child")->AddComponent<Recorder>();
    r->tag = "n";
  };
  h.Step();
  // The new one woke inside the spawner's Update (still tagged "r" then) and did not update yet.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s:Start", "s:Update", "r:Awake", "r:OnEnable"}));
  g_calls.clear();
  h.Step();
  // Pending Starts run ahead of the frame's Updates: the child's Start precedes even the Update of
  // the older spawner.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n:Start", "s:Update", "n:Update"}));
}

TEST_F(Lifecycle, DestroyIsSeenAtOnceAndFreedAtEndOfFrame) {
  GameObject* go = GameObject::Create("a");
  GameObject* child = GameObject::Create("child", go->transform());
  Recorder* r = Add(go, "p");
  Add(child, "c");
  engine::Ref<GameObject> ref = go;
  engine::Ref<Recorder> childRec = child->GetComponent<Recorder>();
  h.Step();
  g_calls.clear();
  engine::Destroy(go);
  // References turn false as soon as Destroy is called, for the child's component too, although
  // the callbacks wait for the next step.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRec);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_TRUE(g_calls.empty());
  (void)r;
  h.Step();
  // Both OnDisable calls come before the first OnDestroy, parent first in each round, and no
  // Update reaches the doomed objects in this frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(Lifecycle, DestroyDuringUpdateStopsLaterCallbacksThatFrame) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Recorder* ra = Add(a, "a");
  Add(b, "b");
  h.Step();
  g_calls.clear();
  // Here b's Update would follow a's in the same frame, so destroying it from a's hook must cancel
  // a callback that is still to come.
  ra->onUpdate = [&](Recorder*) { engine::Destroy(b); };
  h.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Update", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyComponentOnlyLeavesObject) {
  GameObject* go = GameObject::Create("a");
  Recorder* r = Add(go, "r");
  engine::Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  h.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
  EXPECT_EQ(GameObject::Find("a"), go);
  EXPECT_EQ(go->components().size(), 1u);  // the transform
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
  GameObject* go = GameObject::Create("a");
  engine::Ref<GameObject> ref = go;
  engine::Destroy(go, 0.5f);
  h.SetFrameTime(0.1f);
  // Four frames of 0.1 s make 0.4 s, short of the 0.5 s delay; the fifth reaches it and the object
  // goes.
  h.Step(4);
  EXPECT_TRUE(ref);
  h.Step();
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, PauseAndQuitReachEveryLiveComponentAndListeners) {
  GameObject* go = GameObject::Create("a");
  Add(go, "r");
  int pauses = 0, quits = 0;
  // A pause adds 1 and a resume adds 10, so one of each gives 11, while two of the same kind would
  // give 2 or 20.
  engine::Application::AddPauseListener([&](bool p) { pauses += p ? 1 : 10; });
  engine::Application::AddQuitListener([&] { ++quits; });
  h.engine().SetPaused(true);
  h.engine().SetPaused(false);
  EXPECT_EQ(pauses, 11);
  // Only files a request: the next step runs its Update first and then delivers Quit. A further
  // step still updates but does not deliver Quit again.
  engine::Application::Quit();
  EXPECT_FALSE(engine::Application::quitRequested());
  h.Step();
  EXPECT_TRUE(engine::Application::quitRequested());
  h.Step();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Pause", "r:Resume", "r:Start", "r:Update", "r:Quit", "r:Update"}));
}

TEST_F(Lifecycle, EngineTeardownDisablesAndDestroysEverything) {
  {
    // Ends with this block while its object is still alive. No frame was stepped, so the list
    // holds neither Start nor Update.
    test_support::Harness inner;
    Add(GameObject::Create("x"), "x");
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x:OnDisable", "x:OnDestroy"}));
}

TEST_F(Lifecycle, ExceptionInCallbackIsLoggedAndOthersRun) {
  GameObject* go = GameObject::Create("a");
  Recorder* bad = Add(go, "bad");
  Add(GameObject::Create("b"), "good");
  bad->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
  std::vector<engine::LogEntry> logged;
  // The sink refers to the local vector, so the previous one is put back before the ASSERT, which
  // could leave the test early.
  auto prev = engine::Log::SetSink([&](const engine::LogEntry& e) { logged.push_back(e); });
  h.Step();
  engine::Log::SetSink(prev);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find("boom"), std::string::npos);
  // The context is the name of the game object, not the recorder's tag "bad".
  EXPECT_EQ(logged[0].context, "a");
  EXPECT_EQ(g_calls.back(), "good:Update");
}

TEST_F(Lifecycle, InstantiateCopiesTreeValuesAndWakesWhenComplete) {
  GameObject* tmpl = GameObject::Create("Piece");
  // Kept inactive so that adding components and setting their fields wakes nothing before the copy
  // is made.
  tmpl->SetActive(false);
  tmpl->transform()->SetLocalPosition({1, 2, 3});
  auto* r = tmpl->AddComponent<Recorder>();
  r->tag = "copy";
  GameObject* model = GameObject::Create("Model", tmpl->transform());
  model->transform()->SetLocalScale({2, 2, 2});
  model->AddComponent<Recorder>()->tag = "model";
  // A copy wakes once whole: its Awake already sees the copied child.
  int childrenSeen = -1;
  // The copied hook receives the copy as self, so it counts the copy's children; -1 would mean
  // that it never ran.
  r->onAwake = [&](Recorder* self) { childrenSeen = self->transform()->childCount(); };
  GameObject* parent = GameObject::Create("Board");
  parent->transform()->SetLocalPosition({10, 0, 0});

  GameObject* copy = engine::Instantiate(tmpl, parent->transform());
  EXPECT_TRUE(g_calls.empty());  // template inactive, so the copy is too
  EXPECT_EQ(copy->name(), "Piece(Clone)");
  EXPECT_FALSE(copy->activeSelf());
  copy->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"copy:Awake", "copy:OnEnable", "model:Awake", "model:OnEnable"}));
  EXPECT_EQ(childrenSeen, 1);
  // The copy keeps its local position (1, 2, 3) under a parent at (10, 0, 0), which gives (11, 2,
  // 3) in the world.
  EXPECT_EQ(copy->transform()->position(), (engine::Vector3{11, 2, 3}));
  engine::Transform* m = copy->transform()->Find("Model");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->gameObject(), model);
  EXPECT_EQ(m->localScale(), (engine::Vector3{2, 2, 2}));
  EXPECT_EQ(tmpl->transform()->childCount(), 1);
}

}  // namespace

namespace {

class Holder : public engine::Cloneable<Holder> {
 public:
  engine::Ref<engine::GameObject> inside, outside;
  // Each reference that a clone should redirect has to be passed to the map here. One to an object
  // inside the copied tree is switched to its copy; one to an object outside stays as it was.
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(inside);
    map.Remap(outside);
  }
};

TEST(Instantiate, ReferencesIntoTheTreePointAtTheCopyOthersStay) {
  test_support::Harness h;
  GameObject* other = GameObject::Create("Other");
  GameObject* tmpl = GameObject::Create("T");
  auto* holder = tmpl->AddComponent<Holder>();
  holder->inside = GameObject::Create("Model", tmpl->transform());
  holder->outside = other;
  GameObject* copy = engine::Instantiate(tmpl);
  auto* c = copy->GetComponent<Holder>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->inside.get(), copy->transform()->Find("Model")->gameObject());
  EXPECT_EQ(c->outside.get(), other);
  EXPECT_EQ(engine::FindObjectsOfType<Holder>().size(), 2u);
  // With the template inactive, the search by type passes over it and finds the copy.
  tmpl->SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Holder>(), c);
}

}  // namespace

namespace {

// A fixture that replaces its harness makes the new engine before the old one goes; when the new
// one ends, the current engine must be one that is still alive.
TEST(Engines, EndingOutOfOrderNeverLeavesAGoneEngineCurrent) {
  // May be null; the test asks only that the same value is current again once both harnesses are
  // gone.
  engine::Engine* before = engine::Engine::CurrentOrNull();
  auto first = std::make_unique<test_support::Harness>();
  auto second = std::make_unique<test_support::Harness>();
  first.reset();
  EXPECT_EQ(engine::Engine::CurrentOrNull(), &second->engine());
  second.reset();
  EXPECT_EQ(engine::Engine::CurrentOrNull(), before);
}

}  // namespace
