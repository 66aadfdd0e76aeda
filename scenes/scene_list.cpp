/*
 * Makes the game's scenes known to the engine by name and build index, and connects hooks between
 * parts that do not call each other directly. Registering hands over a builder function; the
 * objects of a scene are made when it is loaded. RegisterScenes has to run before the first scene
 * is loaded by name.
 */
#include "scenes/scene_list.h"

#include "frame/title_manager.h"
#include "platform/engine/scene.h"
#include "play/piece_manager.h"
#include "scenes/account_deletion_scene.h"
#include "scenes/analytics_hooks.h"
#include "scenes/att_scene.h"
#include "scenes/feedback_scene.h"
#include "scenes/game_scene.h"
#include "scenes/game_setting_scene.h"
#include "scenes/help_scene.h"
#include "scenes/kifu_list_scene.h"
#include "scenes/main_scene.h"
#include "scenes/option_scene.h"
#include "scenes/record_scene.h"
#include "scenes/reference_board_scene.h"
#include "scenes/stage_select_scene.h"
#include "scenes/title_scene.h"

namespace scenes {

namespace {

// The title's switch between a match and the knight's tour, on the match controller's own
// statics: the knight's tour never replays a saved record.
void SetPieceManagerKnightTour(bool knightTour) {
  PieceManager::KnightTour = knightTour;
  // Switching the tour off leaves the number alone, so a record already chosen for replay stays
  // chosen when a match is started.
  if (knightTour) PieceManager::LoadKifuNo = 0;
}

}  // namespace

void RegisterScenes() {
  using engine::SceneManager;
  // The title reaches the match controller through this function pointer. Unlike the registrations
  // below, this line and the next run at every call.
  TitleManager::pieceManagerKnightTour = SetPieceManagerKnightTour;
  InstallPlayAnalytics();
  // The checks let RegisterScenes be called again, and a scene registered earlier under the same
  // name keeps its builder.
  if (!SceneManager::HasScene(kAtt)) RegisterAttScene(kAttIndex);
  if (!SceneManager::HasScene(kMain)) RegisterMainScene(kMainIndex);
  if (!SceneManager::HasScene(kTitle)) RegisterTitleScene(kTitleIndex);
  if (!SceneManager::HasScene(kGameSetting)) RegisterGameSettingScene(kGameSettingIndex);
  if (!SceneManager::HasScene(kGame)) RegisterGameScene(kGameIndex);
  if (!SceneManager::HasScene(kStageSelect)) RegisterStageSelectScene(kStageSelectIndex);
  if (!SceneManager::HasScene(kOption)) RegisterOptionScene(kOptionIndex);
  if (!SceneManager::HasScene(kHelp)) RegisterHelpScene(kHelpIndex);
  if (!SceneManager::HasScene(kKifuList)) RegisterKifuListScene(kKifuListIndex);
  if (!SceneManager::HasScene(kRecord)) RegisterRecordScene(kRecordIndex);
  if (!SceneManager::HasScene(kReferenceBoard)) RegisterReferenceBoardScene(kReferenceBoardIndex);
  if (!SceneManager::HasScene(kAccountDeletion)) RegisterAccountDeletionScene(kAccountDeletionIndex);
  if (!SceneManager::HasScene(kFeedBack)) RegisterFeedBackScene(kFeedBackIndex);
  if (!SceneManager::HasScene(kContact)) RegisterContactScene(kContactIndex);
}

}  // namespace scenes
