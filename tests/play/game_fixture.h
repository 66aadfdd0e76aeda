#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "scenes/game_scene.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

// Records what a finished game would post.
class RecordingUploader : public RecordUploader {
 public:
  std::string action;
  Form form;
  int posts = 0;
  void Post(const std::string& a, const Form& f) override {
    action = a;
    form = f;
    ++posts;
  }
};

// The reason texts by key, so results read the same in every language.
class KeyTexts : public PlayTexts {
 public:
  std::string GetText(const std::string& key) const override { return key; }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    uploader = std::make_shared<RecordingUploader>();
    PlayHooks::Current().uploader = uploader;
    PlayHooks::Current().texts = std::make_shared<KeyTexts>();
    SaveData::SetCPU(false);
    SaveData::SetChessAnime(false);
  }
  void TearDown() override {
    input.reset();
    PlayHooks::Current() = PlayHooks();
    PieceManager::LoadKifuNo = 0;
    store::Prefs::DeleteAll();
  }

  PieceManager* Boot() {
    input.reset();
    harness = std::make_unique<test_support::Harness>();
    if (!engine::SceneManager::HasScene("Game")) scenes::RegisterGameScene(3);
    harness->Boot("Game");
    harness->Step(1);
    pm = harness->FindComponent<PieceManager>("PieceManager");
    if (!pm) ADD_FAILURE() << "no controller in the scene";
    return pm;
  }

  // What the result panel shows: the outcome by its picture, and the reason text.
  int ShownResult() const {
    const ChangeResultUI& panel = *pm->changeResultUI;
    for (std::size_t i = 0; i < panel.resultImages.size(); ++i)
      if (panel.resultImageObj->sprite() == panel.resultImages[i]) return static_cast<int>(i);
    return -1;
  }
  std::string ShownReason() const { return pm->changeResultUI->resultTextObj->text(); }

  void Settle() {
    harness->StepUntil([this] { return !pm->AnimationNowOnly() && !pm->prevTwo; }, 2000);
    harness->Step(1);
  }

  // A touch through the screen and the main camera on the square's centre.
  void TapSquare(int x, int y) {
    if (!input) {
      input = std::make_unique<test_support::InputScript>(*harness);
      input->SetScreen(1080, 1920);
    }
    // As a player would: on the piece standing there, else on the square's far half, which a
    // piece on the nearer square does not hide in a slanted view.
    Piece* piece = pm->GetPieceFromXY(x, y);
    engine::GameObject* target = piece ? piece->gameObject() : pm->moveEffectList[y][x]->gameObject();
    auto point = input->ScreenPointOf(target);
    ASSERT_TRUE(point) << x << y;
    if (!piece && !pm->Mode2D()) {
      engine::Camera* cam = engine::Camera::main();
      engine::Vector3 at = target->transform()->position(), away = at - cam->transform()->position();
      away.y = 0;
      engine::Vector3 s = cam->WorldToScreenPoint(at + away.normalized() * 0.15f);
      point = engine::Vector2{s.x, s.y};
    }
    input->Tap(*point);
  }

  // The same move by taps on the screen.
  void TapPlay(int fx, int fy, int tx, int ty) {
    TapSquare(fx, fy);
    TapSquare(tx, ty);
    Settle();
  }

  // A move by touches: the piece, then its target.
  void Play(int fx, int fy, int tx, int ty) {
    ASSERT_TRUE(pm->TouchSquare(fx, fy)) << fx << fy;
    ASSERT_TRUE(pm->TouchSquare(tx, ty)) << tx << ty;
    Settle();
  }

  std::array<int8_t, 64> Codes() const {
    std::array<int8_t, 64> codes{};
    for (Piece* p : pm->pieceList) {
      if (p->isDead) continue;
      int code = static_cast<int>(p->pieceType) + 1;
      codes[static_cast<size_t>(p->AIIndex())] = static_cast<int8_t>(p->isPlayer ? code : -code);
    }
    return codes;
  }

  void ExpectInStep() const {
    EXPECT_EQ(Codes(), pm->abstractBoard->squares);
    EXPECT_EQ(pm->whiteTurn, pm->abstractBoard->whiteTurnToMove());
  }

  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;
  PieceManager* pm = nullptr;
  std::shared_ptr<RecordingUploader> uploader;
};
