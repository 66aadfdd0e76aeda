/*
 * Runs a scene change as a small state machine. Initialize stores the target, the effect and one
 * of three step routines and runs the first step at once; Update then runs one step per call. The
 * field mode is the position within the routine. The last branch of each routine calls LoadEnd on
 * the effect and then End, which clears the request and switches the object off.
 */
#include "frame/scene_loader_thread.h"

#include "platform/engine/game_object.h"

void SceneLoaderThread::FirstScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  // The index 0 is only a filler, since a non-empty name takes precedence when the target is
  // loaded.
  Initialize(0, name, std::move(effect), [this] { FirstStep(); });
}
void SceneLoaderThread::FirstScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  // The empty name is what selects the build index.
  Initialize(buildIndex, "", std::move(effect), [this] { FirstStep(); });
}
void SceneLoaderThread::ChangeScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  Initialize(0, name, std::move(effect), [this] { ChangeStep(); });
}
void SceneLoaderThread::ChangeScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  Initialize(buildIndex, "", std::move(effect), [this] { ChangeStep(); });
}
void SceneLoaderThread::ChangeSceneAsync(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  Initialize(0, name, std::move(effect), [this] { ChangeAsyncStep(); });
}
void SceneLoaderThread::ChangeSceneAsync(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  Initialize(buildIndex, "", std::move(effect), [this] { ChangeAsyncStep(); });
}

void SceneLoaderThread::Initialize(int buildIndex, const std::string& name, std::shared_ptr<ISceneLoadEvent> effect,
                                   std::function<void()> stepRoutine) {
  sceneBuildIndex = buildIndex;
  sceneName = name;
  iSceneLoadEvent = std::move(effect);
  update = std::move(stepRoutine);
  IsActive = true;
  // End leaves the object inactive, and an inactive object gets no Update, so it must be switched
  // on for the later steps to run.
  gameObject()->SetActive(true);
  // Must be reset before the call below, so that the new routine begins at its first case.
  mode = 0;
  update();
}

void SceneLoaderThread::End() {
  sceneBuildIndex = 0;
  mode = 0;
  asyncOperation.reset();
  sceneName.clear();
  iSceneLoadEvent.reset();
  gameObject()->SetActive(false);
  IsActive = false;
}

void SceneLoaderThread::Update() {
  // The step may end the request, which drops the routine; keep it alive for this call.
  if (auto step = update) step();
}

void SceneLoaderThread::LoadTarget() {
  if (!sceneName.empty())
    engine::SceneManager::LoadScene(sceneName);
  else
    engine::SceneManager::LoadScene(sceneBuildIndex);
}

std::shared_ptr<engine::AsyncOperation> SceneLoaderThread::LoadTargetAsync() {
  return !sceneName.empty() ? engine::SceneManager::LoadSceneAsync(sceneName)
                            : engine::SceneManager::LoadSceneAsync(sceneBuildIndex);
}

void SceneLoaderThread::ChangeStep() {
  // The local copy keeps the effect alive until the step returns, even after End has reset the
  // member.
  auto effect = iSceneLoadEvent;
  switch (mode) {
    case 0:
      effect->LoadStart();
      mode = 1;
      break;
    case 1:
      if (effect->LoadEffectOut()) {
        // The load starts in the same step that reports full cover, so the old scene is not
        // replaced while it is still visible.
        LoadTarget();
        mode = 2;
      }
      break;
    case 2:
      if (effect->LoadEffectIdle()) mode = 3;
      break;
    case 3:
      if (effect->LoadEffectIn()) mode = 4;
      break;
    default:
      effect->LoadEnd();
      End();
      break;
  }
}

void SceneLoaderThread::ChangeAsyncStep() {
  auto effect = iSceneLoadEvent;
  switch (mode) {
    case 0:
      asyncOperation = LoadTargetAsync();
      // Holding activation back lets the load run behind the covering animation without the new
      // scene appearing early.
      if (asyncOperation) asyncOperation->SetAllowSceneActivation(false);
      effect->LoadStart();
      mode = 1;
      break;
    case 1:
      if (effect->LoadEffectOut()) mode = 2;
      break;
    case 2:
      // The result is ignored here, unlike in ChangeStep: the load's progress decides when to go
      // on, and the call only keeps the effect moving.
      effect->LoadEffectIdle();
      // A target the platform could not load leaves no operation; the effect still finishes.
      if (!asyncOperation || asyncOperation->progress() >= 0.9f) {
        // Reached only after mode 1 has covered the screen, so the switch of scenes is hidden.
        if (asyncOperation) asyncOperation->SetAllowSceneActivation(true);
        mode = 3;
      }
      break;
    case 3:
      effect->LoadEffectIdle();
      if (!asyncOperation || asyncOperation->isDone()) mode = 4;
      break;
    case 4:
      if (effect->LoadEffectIn()) mode = 5;
      break;
    default:
      effect->LoadEnd();
      End();
      break;
  }
}

void SceneLoaderThread::FirstStep() {
  auto effect = iSceneLoadEvent;
  switch (mode) {
    case 0:
      effect->LoadFirst();
      // Follows LoadFirst in the same step, so the cover is prepared before the scene is
      // requested; there is no covering phase to wait for.
      LoadTarget();
      mode = 1;
      break;
    case 1:
      if (effect->LoadEffectIn()) mode = 2;
      break;
    default:
      effect->LoadEnd();
      End();
      break;
  }
}
