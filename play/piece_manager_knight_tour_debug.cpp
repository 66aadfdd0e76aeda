// Debug actions of the knight's tour: step through the stages and board types, and run the
// stage generator's batch. The generator is pure, so a batch never touches the stage in play.
#include "frame/debug.h"
#include "frame/scene_change.h"
#include "knighttour/knight_stage_generator.h"
#include "knighttour/knight_tour_manager.h"
#include "play/piece_manager.h"

void PieceManager::DebugNextKnightTour() {
  KnightTourManager::SetNextStage();
  SceneChange::FadeInOut("Game");
}

void PieceManager::DebugPrevKnightTour() {
  KnightTourManager::SetPrevStage();
  SceneChange::FadeInOut("Game");
}

void PieceManager::DebugChangeKnightTourType() {
  using BT = KnightTourManager::BoardType;
  BT& type = KnightTourManager::BoardTypeStatic;
  type = type == BT::Move3 ? BT::Move6 : type == BT::Move6 ? BT::Move9 : BT::Move3;
  SceneChange::FadeInOut("Game");
}

void PieceManager::CreateKnightTourStage() {
  // Each press makes a fresh batch; one seed always makes the same batch.
  static uint64_t runs = 0;
  std::vector<int> attempts, made;
  createKnightStage += knighttour::CreateBatchSource(0x5EEDull + runs++, &attempts, &made);
  for (size_t i = 0; i < attempts.size(); ++i) {
    Debug::Log("ステージ作成成功 " + std::to_string(attempts[i]));
    if (made[i] < StageLimit)
      Debug::LogError("stage set " + std::to_string(i + 1) + " came out short: " + std::to_string(made[i]) + " of " +
                      std::to_string(StageLimit));
  }
  Debug::Log("全ステージ作成成功");
}
