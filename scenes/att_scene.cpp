/*
 * Builds a gate object whose ATTFirst points at an ATTManager on a second object. The manager is
 * its own root, and its object is already inactive when the gate receives the reference.
 */
#include "scenes/att_scene.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "scenes/scene_list.h"
#include "servicekit/att_manager.h"

namespace scenes {

void BuildAttScene() {
  engine::GameObject* gate = engine::GameObject::Create("ATTFirst");
  engine::GameObject* dialog = engine::GameObject::Create("ATTManager");
  auto* manager = dialog->AddComponent<ATTManager>();
  manager->root = dialog;
  // The dialog is never shown on this platform.
  dialog->SetActive(false);
  gate->AddComponent<ATTFirst>()->attManager = manager;
}

void RegisterAttScene(int buildIndex) { engine::SceneManager::RegisterScene(kAtt, buildIndex, BuildAttScene); }

}  // namespace scenes
