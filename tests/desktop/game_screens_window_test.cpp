// The screens of "Game" in a real window on a private X server, in both languages: the knight's
// tour with its answer button and result panel, a replay, a promotion. Each leaves a screenshot
// in the temporary folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frame/save_data.h"
#include "knighttour/knight_tour_manager.h"
#include "platform/engine/game_object.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "play/play_hooks.h"
#include "scenes/scene_list.h"
#include "tests/desktop/window_fixture.h"

namespace {

class ReadyVideo : public RewardedVideo {
 public:
  bool VideoReadey() const override { return true; }
  void ShowVideo(std::function<void()>) override {}
};

class GameScreensWindowTest : public desktop_test::WindowFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    store::Prefs::SetInt(SaveData::JapaneseKey, GetParam() ? 1 : 0);
    SaveData::SetCPU(false);
    SaveData::SetChessAnime(false);
    PlayHooks::Current().video = std::make_shared<ReadyVideo>();
    StartEngine();
    scenes::RegisterScenes();
    ASSERT_TRUE(window.Open(SoftwareWindow()));
    SaveData::SetLanguage();
  }
  void TearDown() override {
    PieceManager::KnightTour = false;
    PieceManager::LoadKifuNo = 0;
    PlayHooks::Current() = PlayHooks();
    WindowFixture::TearDown();
  }
  PieceManager* BootGame() {
    eng->Boot(scenes::kGame);
    Frames(5);
    auto* go = engine::GameObject::Find("PieceManager");
    return go ? go->GetComponent<PieceManager>() : nullptr;
  }
  std::string Name(const std::string& what) const {
    return "game_screens_" + what + (GetParam() ? "_ja" : "_en") + ".bmp";
  }
  void Save(const std::string& what) { window.SaveScreenshot(Shot(Name(what))); }
  void StartKnightTour(bool mode2D) {
    SaveData::SetMode2D(mode2D);
    KnightTourManager::SetHelp(true);
    KnightTourManager::BoardTypeStatic = KnightTourManager::BoardType::Move3;
    KnightTourManager::StageNo = 1;
    PieceManager::KnightTour = true;
  }
};

// The answer button's word is drawn in both its states, and a mouse click on it opens the offer.
TEST_P(GameScreensWindowTest, KnightTourIn3DWithItsAnswerButtonReadableAndClicked) {
  StartKnightTour(false);
  PieceManager* pm = BootGame();
  ASSERT_NE(pm, nullptr);
  Save("knight_tour_3d");
  SDL_Rect answer = WidgetRect("KnightAnswerButton");
  ASSERT_GT(answer.w, 20);
  auto light = [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto dark = [](SDL_Color c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  // White while usable, with its word in dark strokes.
  EXPECT_GT(Count(answer, light), answer.w * answer.h / 16);
  EXPECT_GT(Count(answer, dark), 15);

  Click({answer.x + answer.w / 2, answer.y + answer.h / 2});
  Save("knight_tour_answer_offer");
  engine::GameObject* offer = engine::GameObject::Find("KnightAnswerDialog");
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->activeInHierarchy());
  Click({WidgetRect("KnightAnswerNo").x + 10, WidgetRect("KnightAnswerNo").y + 10});
  EXPECT_FALSE(offer->activeInHierarchy());

  ASSERT_TRUE(pm->TouchSquare(7, 7));
  ASSERT_TRUE(pm->TouchSquare(6, 5));
  Frames(3);
  Save("knight_tour_after_move");
  // Greyed after the first move, its word now in light strokes.
  EXPECT_EQ(Count(answer, light) > 15, true);
  EXPECT_LT(Count(answer, light), answer.w * answer.h / 16);
}

TEST_P(GameScreensWindowTest, KnightTourResult) {
  StartKnightTour(true);
  PieceManager* pm = BootGame();
  ASSERT_NE(pm, nullptr);
  pm->OpenKnightTourResult(false);
  Frames(3);
  Save("knight_tour_result");
}

TEST_P(GameScreensWindowTest, ReplayOfAComputerGame) {
  SaveData::SetMode2D(true);
  TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Cpu3, 0, 7, TaikyokuLogData::WIN, 0, 0, "kept");
  SaveData::UserKifuRecord(1, "Pe2_Pe4 Pe7_Pe5 Bf1_Bc4 Nb8_Nc6 Qd1_Qh5 Ng8_Nf6 Qh5_Qf7_Pf7", log.GetToString());
  PieceManager::LoadKifuNo = 1;
  PieceManager* pm = BootGame();
  ASSERT_NE(pm, nullptr);
  pm->EndFromKifu();
  Frames(3);
  Save("replay");
}

TEST_P(GameScreensWindowTest, BlackPromotes) {
  SaveData::SetMode2D(true);
  PieceManager* pm = BootGame();
  ASSERT_NE(pm, nullptr);
  const int moves[][4] = {{0, 1, 0, 3}, {1, 6, 1, 4}, {7, 1, 7, 2}, {1, 4, 0, 3}, {7, 2, 7, 3},
                          {0, 3, 0, 2}, {7, 3, 7, 4}, {0, 2, 1, 1}, {7, 4, 7, 5}, {1, 1, 0, 0}};
  for (const auto& m : moves) {
    ASSERT_TRUE(pm->TouchSquare(m[0], m[1]));
    ASSERT_TRUE(pm->TouchSquare(m[2], m[3]));
    Frames(2);
  }
  ASSERT_TRUE(pm->stopTurn);
  ASSERT_NE(pm->promotionPiece, nullptr);
  EXPECT_FALSE(pm->promotionPiece->isPlayer);
  auto* queen = engine::GameObject::Find("PromotionQueen");
  ASSERT_NE(queen, nullptr);
  auto images = queen->GetComponentsInChildren<engine::Image>(true);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1]->sprite()->texture()->path(), "pictures/board/black_queen.bmp");
  Save("promotion_black");

  // The question turns with its panel for the player across the device: set to start at its
  // rectangle's left edge, it must be drawn from the screen's right (the panel is upside down).
  auto* question = engine::GameObject::Find("PromotionText")->GetComponent<engine::Text>();
  question->SetAlignment(engine::TextAnchor::MiddleLeft);
  Frames(2);
  SDL_Rect r = WidgetRect("PromotionText");
  ASSERT_GT(r.w, 40);
  SDL_Color fill;
  ASSERT_TRUE(window.ReadPixel(r.x + 1, r.y + 1, fill));
  auto ink = [&](SDL_Color px) { return std::abs(px.r - fill.r) + std::abs(px.g - fill.g) + std::abs(px.b - fill.b) > 120; };
  int left = Count({r.x, r.y, r.w / 3, r.h}, ink), right = Count({r.x + r.w - r.w / 3, r.y, r.w / 3, r.h}, ink);
  Save("promotion_black_left_aligned");
  EXPECT_GT(right, 20);
  EXPECT_EQ(left, 0);
}

// Between two computers the name tags carry both levels and the take-back button is greyed.
TEST_P(GameScreensWindowTest, ComputersPlayBothSides) {
  SaveData::SetMode2D(true);
  SaveData::SetCPUFellow(true);
  SaveData::SetCPULevel(1);
  SaveData::SetCPU2Level(1);
  PieceManager* pm = BootGame();
  ASSERT_NE(pm, nullptr);
  for (int i = 0; i < 600 && pm->nante < 3; ++i) Frames(1);
  Frames(2);
  EXPECT_FALSE(pm->prevTwoButton->interactable());
  Save("computers");
}

INSTANTIATE_TEST_SUITE_P(Languages, GameScreensWindowTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
