// The engine instance: owns the scenes and their objects, the frame loop, the routines and tasks,
// the main-thread queue, the registries (scenes, load hooks, resources) and the app facts. One is
// current at a time (the last one made); the static façades (Time, SceneManager, Application,
// Resources, MainThread, GameObject::Create...) act on it. When the current one goes, the newest
// engine still alive becomes current again.
//
//   engine::Engine eng(std::make_shared<engine::FakeClock>());
//   engine::SceneManager::RegisterScene("Main", 0, BuildMain);
//   eng.Boot("Main");
//   while (!engine::Application::quitRequested()) eng.Step(1 / 60.0f);
//
// One frame, Step(dt): the main-thread queue, due task waits, the before-update systems (input),
// Start of new components, Update, routines, LateUpdate, the after-late-update systems (UI,
// drawing), end-of-frame routines, destroys, scene loads, quit, then the end-of-frame systems
// (outside the frame: the store writes there what the frame asked it to save).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace engine {

namespace detail {
struct RoutineEntry;
class Resumer;
}

// The objects of one loaded scene (roots in order).
class SceneData {
 public:
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::vector<std::shared_ptr<GameObject>> roots;
};

enum class FrameStage { BeforeUpdate, AfterLateUpdate, EndOfFrame };

class Engine {
 public:
  // Without a clock the steady clock is used.
  explicit Engine(std::shared_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // Runs the load hooks and builds the first scene at once (hooks: after code load, before first
  // scene, then the scene, then after first scene).
  void Boot(const std::string& firstScene);
  void Boot(int firstBuildIndex);

  // One frame of dt seconds (unscaled; capped by maximumDeltaTime before scaling).
  void Step(float dt);
  // One frame timed by the clock since the previous frame.
  void StepByClock();

  // True while Step runs a frame (up to its end-of-frame systems).
  bool InFrame() const { return inFrame_; }

  // App events, from the platform layer or tests.
  void SetPaused(bool paused);
  // Delivers OnApplicationQuit and the quit listeners now (once).
  void DeliverQuit();

  // Per-frame hooks of the platform layers (input, UI, drawing). The id removes one.
  int AddSystem(FrameStage stage, std::function<void()> fn);
  void RemoveSystem(int id);

  // One shared service object per type (the audio backend, platform layers' state).
  template <class T>
  std::shared_ptr<T> Service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  void SetService(std::shared_ptr<T> s) {
    services_[typeid(T)] = std::move(s);
  }

  // Every live component of type T, in creation order (inactive ones too).
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (auto& w : components_)
      if (auto c = w.lock())
        if (!c->destroyed())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Root objects of every loaded scene, the surviving ones last.
  std::vector<GameObject*> Roots() const;
  SceneData* activeScene() const { return active_.get(); }
  SceneData* FindScene(int handle) const;
  Clock& clock() const { return *clock_; }

  // --- used by the façades and the object model ---
  struct TimeState {
    double startReal = 0;
    double lastReal = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    long long frameCount = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inEndOfFrame = false;
  };
  TimeState& timeState() { return time_; }
  struct Facts {
    bool isDebugBuild = false;
    SystemLanguage language = SystemLanguage::English;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string version = "1.0";
    std::string identifier = "com.example.chess";
    std::string productName = "Chess";
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string lastUrl;
    std::function<void(const std::string&)> urlOpener;
    std::string deviceId = "0000000000000000";
    std::string deviceModel = "Headless";
    std::string os = "Android OS 13 / API-33";
    int apiLevel = 33;
    bool paused = false;
    bool quitAsked = false;
    bool quitDelivered = false;
  };
  Facts& facts() { return facts_; }
  int AddListener(std::function<void(bool)> pause, std::function<void()> quit);
  void RemoveListener(int id);

  void Post(std::function<void()> action);
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  void RegisterScene(const std::string& name, int buildIndex, SceneManager::Builder builder);
  bool HasScene(const std::string& name) const;
  bool HasScene(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(sceneDefs_.size()); }
  void RequestLoad(const std::string& name, int buildIndex, std::shared_ptr<AsyncOperation> op);
  void AddSceneLoaded(std::function<void(Scene)> fn) { sceneLoaded_.push_back(std::move(fn)); }
  void AddLoadHook(LoadPhase phase, std::function<void()> hook);

  struct ResourceDef {
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<void>()> loader;
    std::shared_ptr<void> cached;
    bool loaded = false;
  };
  std::map<std::string, ResourceDef>& resources() { return resources_; }
  std::string& assetRoot() { return assetRoot_; }

  // Object model.
  std::shared_ptr<GameObject> NewObject(std::string name);
  void AddRoot(std::shared_ptr<GameObject> go, SceneData* scene = nullptr);
  void OnComponentAdded(const std::shared_ptr<Component>& c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void MarkDestroyed(Object* o, float delay);
  void MarkSurvivor(GameObject* root);
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  bool batching() const { return batchDepth_ > 0; }

  // Routines and tasks.
  std::shared_ptr<detail::RoutineEntry> StartRoutine(Component* owner, Routine r);
  void StopRoutine(const std::shared_ptr<detail::RoutineEntry>& e);
  void StopRoutines(const Component* owner);
  size_t runningRoutines() const;
  void AddTaskWait(std::shared_ptr<detail::Resumer> r, detail::Wait wait);
  void RunWorker(std::function<void()> job);

  // Calls a component callback; an exception becomes an error log.
  static void Guard(Component* c, const char* what, const std::function<void()>& fn);

 private:
  struct SceneDef {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
  };
  struct LoadRequest {
    std::string name;
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;
  };
  struct TaskWait {
    std::shared_ptr<detail::Resumer> resumer;
    detail::Wait wait;
  };
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  struct Listener {
    int id;
    std::function<void(bool)> pause;
    std::function<void()> quit;
  };
  struct System {
    int id;
    FrameStage stage;
    std::function<void()> fn;
  };

  const SceneDef* FindDef(const std::string& name, int buildIndex) const;
  void RunFrame(float dt);
  void AdvanceTime(float dt);
  void DrainQueue();
  void StepTaskWaits();
  void RunSystems(FrameStage stage);
  void RunStarts();
  void RunUpdates(bool late);
  void StepRoutines(bool endOfFrame);
  void DriveRoutine(detail::RoutineEntry& e);
  void SweepRoutines();
  void ProcessDelayedDestroys();
  void FreeDestroyed();
  static void CollectTree(GameObject* go, std::vector<GameObject*>& out);
  void TearDown(GameObject* go);
  void Release(GameObject* go);
  void ProcessLoads();
  void SwapScene(const SceneDef& def);
  void UnloadScene(SceneData& scene);
  void ReapWorkers(bool all);
  void ForEachLiveComponent(const std::function<void(Component*)>& fn);

  std::shared_ptr<Clock> clock_;
  std::thread::id mainThread_;
  TimeState time_;
  Facts facts_;
  bool shuttingDown_ = false;
  bool inFrame_ = false;

  std::shared_ptr<SceneData> active_;
  std::shared_ptr<SceneData> survivors_;
  int nextSceneHandle_ = 1;
  std::vector<SceneDef> sceneDefs_;
  std::vector<LoadRequest> loads_;
  std::vector<std::function<void(Scene)>> sceneLoaded_;
  std::map<LoadPhase, std::vector<std::function<void()>>> hooks_;

  std::vector<std::weak_ptr<Component>> components_;
  std::vector<std::weak_ptr<Component>> batched_;
  int batchDepth_ = 0;
  std::vector<std::weak_ptr<Object>> pendingFree_;
  std::vector<std::pair<std::weak_ptr<Object>, double>> delayedDestroys_;

  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
  bool steppingRoutines_ = false;
  std::vector<TaskWait> taskWaits_;
  std::mutex taskWaitMutex_;
  std::vector<TaskWait> newTaskWaits_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  std::mutex workerMutex_;
  std::vector<Worker> workers_;

  std::vector<Listener> listeners_;
  std::vector<System> systems_;
  int nextId_ = 1;

  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::map<std::string, ResourceDef> resources_;
  std::string assetRoot_;
};

}  // namespace engine

namespace engine {

// The first live component of type T on an active object (or on any object with
// includeInactive), in creation order; null when none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (T* t : Engine::Current().FindAll<T>())
    if (includeInactive || (t->gameObject() && t->gameObject()->activeInHierarchy())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (T* t : Engine::Current().FindAll<T>())
    if (includeInactive || (t->gameObject() && t->gameObject()->activeInHierarchy())) out.push_back(t);
  return out;
}

}  // namespace engine
