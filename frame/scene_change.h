// The short entry point the screens use: change scene with the fade.
#pragma once

#include <memory>
#include <string>

#include "frame/scene_change_fade.h"
#include "frame/scene_loader.h"
#include "platform/engine/component.h"

class SceneChange {
 public:
  static void FadeInOut(const std::string& sceneName);
  static void FadeInOut(int sceneBuildIndex);
  static void FadeInOutAsync(const std::string& sceneName);
  static void FadeInOutAsync(int sceneBuildIndex);
  static void FadeIn(const std::string& sceneName);
  static void FadeIn(int sceneBuildIndex);
  // There is no background first-scene load: the same as FadeIn.
  static void FadeInAsync(const std::string& sceneName);
  static void FadeInAsync(int sceneBuildIndex);
  // A new fade object from the template, inactive until a change starts it.
  static std::shared_ptr<SceneChangeEffect::FadeInOut> CreateSceneChangeFadeInOut();
};

// Bound to a button of the scene data.
class SceneChangeButton : public engine::Cloneable<SceneChangeButton> {
 public:
  void LoadScene(const std::string& scenename);
};
