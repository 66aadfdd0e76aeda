/*
 * Runs an engine's life from construction through frames to teardown. Step advances the time
 * first, then walks the queue, systems, component callbacks and routines, and leaves destroys and
 * scene loads to the end of the frame, after the callbacks that may ask for them. Most user code
 * is called through Guard, so an exception is logged and the frame goes on. Work that callbacks
 * may add to is run from a copied or swapped-out list, or up to a count taken beforehand.
 * Constructor and destructor keep the shared list of live engines that decides which one is
 * current.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/routine_entry.h"
#include "platform/engine/task.h"

#ifndef CHESS_ASSETS_DIR
#define CHESS_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
// Atomic because CurrentOrNull and Current read it without taking g_liveMutex.
std::atomic<Engine*> g_current{nullptr};
// Every live engine, oldest first; the newest is current. Engines may end in any order (a test
// replaces its harness: the new engine is made before the old one goes), so the one that becomes
// current again is always a live one.
std::mutex g_liveMutex;
std::vector<Engine*> g_live;

std::string DefaultAssetRoot() {
  // A variable that is set but empty counts as unset, so the compiled-in directory is used.
  if (const char* env = std::getenv("CHESS_ASSETS_DIR"); env && *env) return env;
  return CHESS_ASSETS_DIR;
}
}  // namespace

Engine::Engine(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      mainThread_(std::this_thread::get_id()),
      assetRoot_(DefaultAssetRoot()) {
  time_.startReal = time_.lastReal = clock_->Now();
  // An empty, unnamed scene stands in until Boot, so activeScene() is not null on a new engine.
  active_ = std::make_shared<SceneData>();
  active_->handle = nextSceneHandle_++;
  survivors_ = std::make_shared<SceneData>();
  survivors_->handle = nextSceneHandle_++;
  survivors_->name = "DontDestroyOnLoad";
  // Registered last, so the engine becomes current only once its clock and scenes exist.
  std::lock_guard lock(g_liveMutex);
  g_live.push_back(this);
  g_current = this;
}

Engine::~Engine() {
  shuttingDown_ = true;
  ReapWorkers(true);
  UnloadScene(*active_);
  UnloadScene(*survivors_);
  for (auto& e : routines_) e->stopped = true;
  SweepRoutines();
  // Dropping unresumed tasks unwinds their frames; that may queue or wait on more.
  for (int round = 0; round < 16; ++round) {
    // Both lists are emptied into locals that die at the end of the round, after the locks are
    // released. A frame unwinding then can post or wait again without deadlocking, and the next
    // round picks up what it added. The loop ends early once a round finds nothing, and the cap
    // stops it if work keeps coming.
    std::vector<TaskWait> waits;
    std::vector<std::function<void()>> queued;
    {
      std::lock_guard lock(taskWaitMutex_);
      waits.swap(taskWaits_);
      for (auto& w : newTaskWaits_) waits.push_back(std::move(w));
      newTaskWaits_.clear();
    }
    {
      std::lock_guard lock(queueMutex_);
      queued.swap(queue_);
    }
    if (waits.empty() && queued.empty()) break;
  }
  routines_.clear();
  // Done after the teardown, so an engine that was current stays so while its objects go. With A
  // then B alive, ending B makes A current, while ending A leaves B current.
  std::lock_guard lock(g_liveMutex);
  std::erase(g_live, this);
  g_current = g_live.empty() ? nullptr : g_live.back();
}

Engine* Engine::CurrentOrNull() { return g_current.load(); }

Engine& Engine::Current() {
  if (Engine* e = g_current.load()) return *e;
  // Code that runs before any engine was made (plain unit tests) gets a process-wide one.
  static Engine fallback;
  // Constructing the fallback registers it as current, so g_current is set by now.
  return *g_current.load();
}

void Engine::Guard(Component* c, const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string(what) + " threw: " + ex.what(), c);
  } catch (...) {
    Log::Error(std::string(what) + " threw an unknown exception", c);
  }
}

void Engine::Boot(const std::string& firstScene) {
  for (auto& h : hooks_[LoadPhase::AfterCodeLoad]) h();
  for (auto& h : hooks_[LoadPhase::BeforeFirstScene]) h();
  if (const SceneDef* def = FindDef(firstScene, 0))
    SwapScene(*def);
  else
    Log::Error("Boot: no scene named '" + firstScene + "'");
  // These hooks run even when the scene was not found.
  for (auto& h : hooks_[LoadPhase::AfterFirstScene]) h();
}

void Engine::Boot(int firstBuildIndex) {
  const SceneDef* def = FindDef("", firstBuildIndex);
  // An unknown index is passed on as its decimal text, so the hooks still run and the error log
  // shows the number.
  Boot(def ? def->name : std::to_string(firstBuildIndex));
}

void Engine::AddLoadHook(LoadPhase phase, std::function<void()> hook) { hooks_[phase].push_back(std::move(hook)); }

void Engine::AdvanceTime(float dt) {
  if (dt < 0) dt = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  // The cap comes before the scale: with dt 0.5, a maximum of 1/3 and a scale of 2, deltaTime is
  // about 0.667 while unscaledDeltaTime stays 0.5.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  time_.lastReal = clock_->Now();
}

void Engine::Step(float dt) {
  struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    // Clearing the flag in a destructor resets it even if RunFrame throws.
    ~FrameScope() { flag = false; }
  };
  {
    FrameScope frame(inFrame_);
    RunFrame(dt);
  }
  RunSystems(FrameStage::EndOfFrame);
}

void Engine::RunFrame(float dt) {
  AdvanceTime(dt);
  ReapWorkers(false);
  DrainQueue();
  StepTaskWaits();
  RunSystems(FrameStage::BeforeUpdate);
  RunStarts();
  RunUpdates(false);
  StepRoutines(false);
  RunUpdates(true);
  RunSystems(FrameStage::AfterLateUpdate);
  time_.inEndOfFrame = true;
  StepRoutines(true);
  time_.inEndOfFrame = false;
  ProcessDelayedDestroys();
  FreeDestroyed();
  ProcessLoads();
  if (facts_.quitAsked) DeliverQuit();
  // Pruned only here, because RunStarts and RunUpdates walk this list by index and must not have
  // entries shift under them.
  std::erase_if(components_, [](auto& w) {
    auto c = w.lock();
    return !c || c->freed_;
  });
}

void Engine::StepByClock() {
  double now = clock_->Now();
  // lastReal is set by the constructor and again by each AdvanceTime, so the first call measures
  // from construction.
  Step(static_cast<float>(now - time_.lastReal));
}

void Engine::Post(std::function<void()> action) {
  // Calling an empty function would throw, so it is dropped here.
  if (!action) return;
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(action));
}

void Engine::DrainQueue() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(queueMutex_);
    // The actions run without the lock, so one may call Post itself; what it posts waits for the
    // next frame.
    run.swap(queue_);
  }
  for (auto& fn : run) Guard(nullptr, "Main-thread action", fn);
}

int Engine::AddSystem(FrameStage stage, std::function<void()> fn) {
  // Ids come from the counter that listeners use too, so a system and a listener never share one.
  systems_.push_back({nextId_, stage, std::move(fn)});
  return nextId_++;
}

void Engine::RemoveSystem(int id) {
  std::erase_if(systems_, [id](auto& s) { return s.id == id; });
}

void Engine::RunSystems(FrameStage stage) {
  // A copy, so a system may add or remove systems while running; the change shows from the next
  // RunSystems call.
  auto list = systems_;
  for (auto& s : list)
    if (s.stage == stage) Guard(nullptr, "Frame system", s.fn);
}

void Engine::RunStarts() {
  // The count is fixed first, so a component appended during a Start waits for the next frame.
  // Indexing stays valid if the vector grows, where an iterator might not.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    auto c = components_[i].lock();
    if (!c || c->destroyed() || !c->awoken_ || c->started_ || !c->enableCalled_) continue;
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    Guard(c.get(), "Start", [&] { c->Start(); });
  }
}

void Engine::RunUpdates(bool late) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    auto c = components_[i].lock();
    // Update and LateUpdate wait until Start has been called.
    if (!c || c->destroyed() || !c->started_ || !c->enableCalled_) continue;
    if (late)
      Guard(c.get(), "LateUpdate", [&] { c->LateUpdate(); });
    else
      Guard(c.get(), "Update", [&] { c->Update(); });
  }
}

void Engine::ForEachLiveComponent(const std::function<void(Component*)>& fn) {
  auto list = components_;
  for (auto& w : list) {
    // The locked pointer keeps the component alive during its callback, and the state is checked
    // just before the call, so one destroyed by an earlier callback is skipped.
    auto c = w.lock();
    if (c && !c->destroyed() && c->awoken_ && c->owner_ && c->owner_->activeInHierarchy()) fn(c.get());
  }
}

int Engine::AddListener(std::function<void(bool)> pause, std::function<void()> quit) {
  listeners_.push_back({nextId_, std::move(pause), std::move(quit)});
  return nextId_++;
}

void Engine::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.id == id; });
}

void Engine::SetPaused(bool paused) {
  // Set before the callbacks, so they read the new state. Repeating the same value notifies
  // everyone again.
  facts_.paused = paused;
  ForEachLiveComponent([paused](Component* c) {
    Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  });
  auto list = listeners_;
  for (auto& l : list)
    if (l.pause) Guard(nullptr, "Pause listener", [&] { l.pause(paused); });
}

void Engine::DeliverQuit() {
  if (facts_.quitDelivered) return;
  // Marked before the callbacks, so a nested call from one of them returns at once, as do later
  // frames that still see quitAsked.
  facts_.quitAsked = facts_.quitDelivered = true;
  ForEachLiveComponent([](Component* c) { Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
  auto list = listeners_;
  for (auto& l : list)
    if (l.quit) Guard(nullptr, "Quit listener", l.quit);
}

}  // namespace engine
