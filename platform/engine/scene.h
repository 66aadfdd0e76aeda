// Scenes: registered in code by name and build index, each with a builder that makes its
// objects. Loading replaces the current scene at the end of the frame: its objects are disabled
// and destroyed, except those marked DontDestroyOnLoad, which keep running. Several loads asked
// in one frame run in the order asked.
//
//   engine::SceneManager::RegisterScene("Title", 2, [] { BuildTitle(); });
//   engine::SceneManager::LoadScene("Title");
//   auto op = engine::SceneManager::LoadSceneAsync("Game");
//   op->SetAllowSceneActivation(false);   // holds at progress 0.9 until allowed
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Handle of a loaded (or once loaded) scene; reads as invalid once the scene is unloaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}
  bool IsValid() const;
  bool isLoaded() const { return IsValid(); }
  std::string name() const;
  int buildIndex() const;
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  int handle_ = 0;
};

// A background scene load.
class AsyncOperation {
 public:
  // 0 when asked, 0.9 once loaded and waiting to be activated, 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool on) { allowActivation_ = on; }
  // Called once, when the scene is active (at once when already done).
  void OnCompleted(std::function<void()> fn);

 private:
  friend class Engine;
  void Finish();
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(const std::string& name, int buildIndex, Builder builder);
  static bool HasScene(const std::string& name);
  static int sceneCountInBuildSettings();

  // Unknown scenes give an error log and no load.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  // Null (with an error log) for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene GetActiveScene();
  // Called after each scene load, once its objects had Awake and OnEnable.
  static void AddSceneLoaded(std::function<void(Scene)> fn);
};

}  // namespace engine
