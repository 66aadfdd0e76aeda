#include "frame/escape_manager.h"

#include "frame/scene_change.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"

void EscapeManager::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (takenByScreen && takenByScreen()) return;
  if (sceneName.empty()) {
    engine::Log::Warning("EscapeManager: no scene is set for the back key; the key is ignored", this);
    return;
  }
  SceneChange::FadeInOut(sceneName);
}
