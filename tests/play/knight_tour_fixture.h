/*
 * Sets up knight's-tour tests: the base fixture runs first, then a scripted video is hooked in,
 * tour mode switched on and stage 1 of the 3-move board chosen. Stage fills statics that outlive a
 * test, so a test wanting another stage calls it before Boot, and TearDown puts mode and stage
 * back.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "knighttour/knight_tour_manager.h"
#include "tests/play/game_fixture.h"

// A rewarded video the test answers: ready or not, and the reward kept until the test grants it.
class ScriptedVideo : public RewardedVideo {
 public:
  bool ready = true;
  int shown = 0;
  std::function<void()> reward;
  bool VideoReadey() const override { return ready; }
  void ShowVideo(std::function<void()> rewardAction) override {
    ++shown;
    reward = std::move(rewardAction);
  }
  // The reward is emptied before it runs, so a second Grant does nothing.
  void Grant() {
    if (auto r = std::exchange(reward, nullptr)) r();
  }
};

class KnightTourTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    video = std::make_shared<ScriptedVideo>();
    PlayHooks::Current().video = video;
    PieceManager::KnightTour = true;
    KnightTourManager::SetHelp(true);
    Stage(KnightTourManager::BoardType::Move3, 1);
  }
  void TearDown() override {
    PieceManager::KnightTour = false;
    Stage(KnightTourManager::BoardType::Move3, 1);
    GameTest::TearDown();
  }
  static void Stage(KnightTourManager::BoardType type, int no) {
    KnightTourManager::BoardTypeStatic = type;
    KnightTourManager::StageNo = no;
  }
  // "Nh8_Ng6" as board coordinates, by taps on the knight and its target.
  void TapPly(const std::string& ply) { TapPlay(ply[1] - 'a', ply[2] - '1', ply[5] - 'a', ply[6] - '1'); }
  // The list is indexed by rank, then file: "f7" reads [6][5]. Null means a square without a
  // marker.
  KnightEffect* Marker(const std::string& square) const {
    return pm->knightEffectList[static_cast<size_t>(square[1] - '1')][static_cast<size_t>(square[0] - 'a')];
  }
  std::string Field(const std::string& name) const {
    for (const auto& [k, v] : uploader->form)
      if (k == name) return v;
    return "<none>";
  }

  std::shared_ptr<ScriptedVideo> video;
};
