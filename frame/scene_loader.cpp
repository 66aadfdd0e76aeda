/*
 * Sends scene changes to the persistent loader component when an effect is given, and straight to
 * the engine's scene manager otherwise. The change calls return without doing anything while the
 * loader is busy; the first-scene calls skip that test. The loader is created on demand, so no
 * set-up call has to come first.
 */
#include "frame/scene_loader.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace {

// Kept as an engine reference so that the accessor below can test it and build a new loader once
// it is empty.
engine::Ref<SceneLoaderThread>& Loader() {
  static engine::Ref<SceneLoaderThread> loader;
  return loader;
}

}  // namespace

SceneLoaderThread* SceneLoader::SceneLoaderThread() {
  auto& loader = Loader();
  if (!loader) {
    auto* go = engine::GameObject::Create("SceneLoaderThread");
    // The loader must survive the load it performs, because the steps that uncover the screen run
    // after it.
    engine::DontDestroyOnLoad(go);
    loader = go->AddComponent<::SceneLoaderThread>();
  }
  return loader.get();
}

bool SceneLoader::IsActive() { return SceneLoaderThread()->IsActive; }

void SceneLoader::ChangeScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  // The test goes through the accessor, so even a change without an effect creates the loader
  // object.
  if (IsActive()) return;
  if (effect)
    SceneLoaderThread()->ChangeScene(name, std::move(effect));
  else
    engine::SceneManager::LoadScene(name);
}

void SceneLoader::ChangeScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  if (IsActive()) return;
  if (effect)
    SceneLoaderThread()->ChangeScene(buildIndex, std::move(effect));
  else
    engine::SceneManager::LoadScene(buildIndex);
}

void SceneLoader::ChangeSceneAsync(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  if (IsActive()) return;
  if (effect)
    SceneLoaderThread()->ChangeSceneAsync(name, std::move(effect));
  else
    engine::SceneManager::LoadSceneAsync(name);
}

void SceneLoader::ChangeSceneAsync(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  if (IsActive()) return;
  if (effect)
    SceneLoaderThread()->ChangeSceneAsync(buildIndex, std::move(effect));
  else
    engine::SceneManager::LoadSceneAsync(buildIndex);
}

void SceneLoader::FirstScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect) {
  if (effect)
    SceneLoaderThread()->FirstScene(name, std::move(effect));
  else
    engine::SceneManager::LoadScene(name);
}

void SceneLoader::FirstScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect) {
  if (effect)
    SceneLoaderThread()->FirstScene(buildIndex, std::move(effect));
  else
    engine::SceneManager::LoadScene(buildIndex);
}
