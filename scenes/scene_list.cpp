#include "scenes/scene_list.h"

#include "platform/engine/scene.h"
#include "scenes/game_scene.h"
#include "scenes/reference_board_scene.h"

namespace scenes {

void RegisterScenes() {
  using engine::SceneManager;
  if (!SceneManager::HasScene(kGame)) RegisterGameScene(kGameIndex);
  if (!SceneManager::HasScene(kReferenceBoard)) RegisterReferenceBoardScene(kReferenceBoardIndex);
}

}  // namespace scenes
