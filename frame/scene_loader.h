// The general entry point of scene changes: any effect, by name or build index.
#pragma once

#include <memory>
#include <string>

#include "frame/scene_load_event.h"
#include "frame/scene_loader_thread.h"

class SceneLoader {
 public:
  // The one loader, made (again) on a persistent object "SceneLoaderThread" when missing.
  static ::SceneLoaderThread* SceneLoaderThread();
  static bool IsActive();

  // Dropped while a change runs. Without an effect the scene loads at once.
  static void ChangeScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
  static void ChangeScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
  static void ChangeSceneAsync(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
  static void ChangeSceneAsync(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
  // Not dropped while a change runs.
  static void FirstScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
  static void FirstScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect = nullptr);
};
