/*
 * Gives each scene change a fade of its own and hands both to SceneLoader, which runs the change.
 * CreateSceneChangeFadeInOut registers the template before loading it, so no set-up call is needed
 * beforehand.
 */
#include "frame/scene_change.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

std::shared_ptr<SceneChangeEffect::FadeInOut> SceneChange::CreateSceneChangeFadeInOut() {
  SceneChangeEffect::RegisterFadeTemplate();
  auto tmpl = engine::Resources::Load<SceneChangeEffect::FadeTemplate>(SceneChangeEffect::FadeInOut::TemplatePath);
  SceneChangeEffect::FadeInOut* fade = tmpl && tmpl->make ? tmpl->make() : nullptr;
  // Reached when the template is missing, has no maker or its maker returns null. The callers here
  // pass the null on to SceneLoader as the effect.
  if (!fade) {
    engine::Log::Error("SceneChange: the fade template could not be made");
    return nullptr;
  }
  // Kept inactive because its canvas lies on top and takes taps; Begin switches it on when the
  // change starts.
  fade->gameObject()->SetActive(false);
  // The loader holds the effect by shared pointer; the engine keeps owning the component.
  return std::dynamic_pointer_cast<SceneChangeEffect::FadeInOut>(fade->shared_from_this());
}

void SceneChange::FadeInOut(const std::string& n) { SceneLoader::ChangeScene(n, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeInOut(int i) { SceneLoader::ChangeScene(i, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeInOutAsync(const std::string& n) { SceneLoader::ChangeSceneAsync(n, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeInOutAsync(int i) { SceneLoader::ChangeSceneAsync(i, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeIn(const std::string& n) { SceneLoader::FirstScene(n, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeIn(int i) { SceneLoader::FirstScene(i, CreateSceneChangeFadeInOut()); }
void SceneChange::FadeInAsync(const std::string& n) { FadeIn(n); }
void SceneChange::FadeInAsync(int i) { FadeIn(i); }

void SceneChangeButton::LoadScene(const std::string& scenename) {
  SceneLoader::ChangeScene(scenename, SceneChange::CreateSceneChangeFadeInOut());
}
