#include "frame/escape_manager.h"

#include "frame/scene_change.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_dropdown.h"

namespace {

// An open drop-down list closes as a tap beside it would: the back key goes back one step.
bool CloseOpenList() {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  if (!eng) return false;
  bool closed = false;
  for (engine::Dropdown* dropdown : eng->FindAll<engine::Dropdown>()) {
    if (!dropdown->IsExpanded()) continue;
    dropdown->Hide();
    closed = true;
  }
  return closed;
}

}  // namespace

void EscapeManager::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (CloseOpenList()) return;
  if (takenByScreen && takenByScreen()) return;
  if (sceneName.empty()) {
    engine::Log::Warning("EscapeManager: no scene is set for the back key; the key is ignored", this);
    return;
  }
  SceneChange::FadeInOut(sceneName);
}
