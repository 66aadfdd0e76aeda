// The static façades over the current engine.
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
// Looks the engine up on each call, so these façades keep no pointer that could outlast it.
Engine& E() { return Engine::Current(); }
Engine::Facts& F() { return Engine::Current().facts(); }
}  // namespace

float Time::deltaTime() { return E().timeState().deltaTime; }
float Time::unscaledDeltaTime() { return E().timeState().unscaledDeltaTime; }
// Returns the total stored in the engine's time state, narrowed to float, so repeated reads agree
// until that state is changed.
float Time::time() { return static_cast<float>(E().timeState().time); }
float Time::unscaledTime() { return static_cast<float>(E().timeState().unscaledTime); }
// Reads the clock at the moment of the call, so unlike time() it can advance between two reads in
// the same frame.
float Time::realtimeSinceStartup() {
  return static_cast<float>(E().clock().Now() - E().timeState().startReal);
}
long long Time::frameCount() { return E().timeState().frameCount; }
float Time::timeScale() { return E().timeState().timeScale; }
// Negative scales become 0, so -1 stops scaled time rather than running it backwards.
void Time::SetTimeScale(float s) { E().timeState().timeScale = s < 0 ? 0 : s; }
float Time::maximumDeltaTime() { return E().timeState().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) { E().timeState().maximumDeltaTime = s; }

// With no current engine the action is dropped without an error, whereas most calls here go
// through Engine::Current.
void MainThread::Post(std::function<void()> action) {
  if (Engine* e = Engine::CurrentOrNull()) e->Post(std::move(action));
}
bool MainThread::IsMainThread() { return E().IsMainThread(); }

void LoadHooks::Register(LoadPhase phase, std::function<void()> hook) { E().AddLoadHook(phase, std::move(hook)); }

// A Scene is just a handle and may outlive its scene. Once another scene has been swapped in,
// FindScene no longer knows the old number and this turns false. Handle 0 is what
// GameObject::scene gives for an object in no scene.
bool Scene::IsValid() const { return handle_ != 0 && E().FindScene(handle_) != nullptr; }
std::string Scene::name() const {
  SceneData* s = E().FindScene(handle_);
  return s ? s->name : std::string();
}
// Gives -1 when the handle matches no loaded scene.
int Scene::buildIndex() const {
  SceneData* s = E().FindScene(handle_);
  return s ? s->buildIndex : -1;
}
// Destroyed roots stay in the scene's list until FreeDestroyed runs, so they are filtered out
// here.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneData* s = E().FindScene(handle_))
    for (auto& r : s->roots)
      if (!r->destroyed()) out.push_back(r.get());
  return out;
}

void SceneManager::RegisterScene(const std::string& name, int buildIndex, Builder builder) {
  E().RegisterScene(name, buildIndex, std::move(builder));
}
bool SceneManager::HasScene(const std::string& name) { return E().HasScene(name); }
int SceneManager::sceneCountInBuildSettings() { return E().sceneCount(); }

namespace {
// Tests the request at the time of asking, so the caller's mistake is logged straight away;
// ProcessLoads skips unknown scenes without a word. An empty name selects the index, and index 3
// appears in the message as '#3'.
bool Known(const std::string& name, int index) {
  bool ok = name.empty() ? E().HasScene(index) : E().HasScene(name);
  if (!ok)
    Log::Error("Scene '" + (name.empty() ? "#" + std::to_string(index) : name) +
               "' cannot be loaded: it is not registered");
  return ok;
}
// The operation is shared between the caller and the queued request. Since the swap happens later,
// in ProcessLoads, the caller has time to hold back activation or add a completion callback. An
// unknown scene gives null, so callers must check.
std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name, int index) {
  if (!Known(name, index)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  E().RequestLoad(name, index, op);
  return op;
}
}  // namespace

// Queues the load and returns: the current scene and its objects remain until ProcessLoads runs.
// The 0 is a filler that FindDef ignores when a name is given.
void SceneManager::LoadScene(const std::string& name) {
  if (Known(name, 0)) E().RequestLoad(name, 0, nullptr);
}
void SceneManager::LoadScene(int buildIndex) {
  if (Known("", buildIndex)) E().RequestLoad("", buildIndex, nullptr);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) { return LoadAsync(name, 0); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return LoadAsync("", buildIndex); }
Scene SceneManager::GetActiveScene() { return Scene(E().activeScene()->handle); }
void SceneManager::AddSceneLoaded(std::function<void(Scene)> fn) { E().AddSceneLoaded(std::move(fn)); }

bool Application::isDebugBuild() { return F().isDebugBuild; }
void Application::SetIsDebugBuild(bool on) { F().isDebugBuild = on; }
SystemLanguage Application::systemLanguage() { return F().language; }
void Application::SetSystemLanguage(SystemLanguage l) { F().language = l; }
NetworkReachability Application::internetReachability() { return F().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { F().reachability = r; }
std::string Application::version() { return F().version; }
void Application::SetVersion(std::string v) { F().version = std::move(v); }
std::string Application::identifier() { return F().identifier; }
void Application::SetIdentifier(std::string id) { F().identifier = std::move(id); }
std::string Application::productName() { return F().productName; }
void Application::SetProductName(std::string name) { F().productName = std::move(name); }
RuntimePlatform Application::platform() { return F().platform; }
void Application::SetPlatform(RuntimePlatform p) { F().platform = p; }

void Application::OpenURL(const std::string& url) {
  // The address is recorded before the opener is tried, so lastOpenedURL answers even when no
  // opener is set.
  F().lastUrl = url;
  // Calls a copy of the opener, so an opener that installs another one does not destroy the
  // function being executed.
  if (auto opener = F().urlOpener) opener(url);
}
std::string Application::lastOpenedURL() { return F().lastUrl; }
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { F().urlOpener = std::move(opener); }

// Just records the wish to quit. quitRequested below reads quitDelivered, a separate flag, so its
// answer does not change through this call alone.
void Application::Quit() { F().quitAsked = true; }
bool Application::quitRequested() { return F().quitDelivered; }
bool Application::isPaused() { return F().paused; }
// Pause and quit listeners share one registration call, with null in the place of the kind not
// wanted. That is why a single RemoveListener takes the ids of both.
int Application::AddPauseListener(std::function<void(bool)> fn) { return E().AddListener(std::move(fn), nullptr); }
int Application::AddQuitListener(std::function<void()> fn) { return E().AddListener(nullptr, std::move(fn)); }
void Application::RemoveListener(int id) { E().RemoveListener(id); }

std::string SystemInfo::deviceUniqueIdentifier() { return F().deviceId; }
std::string SystemInfo::deviceModel() { return F().deviceModel; }
std::string SystemInfo::operatingSystem() { return F().os; }
int SystemInfo::apiLevel() { return F().apiLevel; }
// Replaces the four device facts together; there is no way here to change one and keep the others.
void SystemInfo::Set(std::string uniqueId, std::string model, std::string os, int apiLevel) {
  auto& f = F();
  f.deviceId = std::move(uniqueId);
  f.deviceModel = std::move(model);
  f.os = std::move(os);
  f.apiLevel = apiLevel;
}

}  // namespace engine
