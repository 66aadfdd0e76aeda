#include "scenes/scene_list.h"

#include "platform/engine/scene.h"
#include "scenes/game_scene.h"
#include "scenes/kifu_list_scene.h"
#include "scenes/record_scene.h"
#include "scenes/reference_board_scene.h"
#include "scenes/stage_select_scene.h"

namespace scenes {

void RegisterScenes() {
  using engine::SceneManager;
  if (!SceneManager::HasScene(kGame)) RegisterGameScene(kGameIndex);
  if (!SceneManager::HasScene(kKifuList)) RegisterKifuListScene(kKifuListIndex);
  if (!SceneManager::HasScene(kRecord)) RegisterRecordScene(kRecordIndex);
  if (!SceneManager::HasScene(kReferenceBoard)) RegisterReferenceBoardScene(kReferenceBoardIndex);
  if (!SceneManager::HasScene(kStageSelect)) RegisterStageSelectScene(kStageSelectIndex);
}

}  // namespace scenes
