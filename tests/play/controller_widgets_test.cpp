// The controller's panels and buttons as a player meets them, its counters, gauge and sounds.
#include <gtest/gtest.h>

#include "frame/sound_manager.h"
#include "platform/engine/audio.h"
#include "tests/play/game_fixture.h"

namespace {

// e4 a6 e5 d5 exd6 a5 Nf3 a4 Be2 a3 O-O axb2 dxc7: then black takes on a1 and promotes.
const int kToPromotion[][4] = {{4, 1, 4, 3}, {0, 6, 0, 5}, {4, 3, 4, 4}, {3, 6, 3, 4}, {4, 4, 3, 5},
                               {0, 5, 0, 4}, {6, 0, 5, 2}, {0, 4, 0, 3}, {5, 0, 4, 1}, {0, 3, 0, 2},
                               {4, 0, 6, 0}, {0, 2, 1, 1}, {3, 5, 2, 6}};

bool Playing(const std::string& clip) {
  for (auto& source : SoundManager::SeSources()) {
    if (source && source->clip() && source->clip()->name == clip) return source->isPlaying();
  }
  return false;
}

}  // namespace

TEST_F(GameTest, PromotionIsChosenOnThePanelAndOnlyWhilePending) {
  Boot();
  for (const auto& m : kToPromotion) Play(m[0], m[1], m[2], m[3]);
  std::string before = pm->kifu;
  pm->PromotionSuccess(ChessPieceType::Queen, true);  // nothing pending
  EXPECT_EQ(pm->kifu, before);
  EXPECT_FALSE(pm->whiteTurn);

  // Black is not the local side here: its panel is turned for the person across the device.
  Play(1, 1, 0, 0);
  ASSERT_TRUE(pm->stopTurn);
  engine::Transform* panel = pm->promotionObject->transform();
  EXPECT_TRUE(pm->promotionObject->activeSelf());
  EXPECT_FLOAT_EQ(panel->localPosition().y, PieceManager::PromotionUnderY);
  EXPECT_NEAR(panel->localEulerAngles().z, 180, 0.01);
  EXPECT_FLOAT_EQ(pm->promotionCanvas->alpha(), 0.5f);
  pm->PromotionSuccess(ChessPieceType::King, true);
  pm->PromotionSuccess(ChessPieceType::Pawn, true);
  EXPECT_TRUE(pm->stopTurn);
  EXPECT_TRUE(harness->ClickButton("PromotionKnight"));
  EXPECT_FALSE(pm->stopTurn);
  EXPECT_FALSE(pm->promotionObject->activeSelf());
  EXPECT_EQ(KifuNotation::Plies(pm->kifu).back(), "Pb2_Pa1_Ra1=N");
  EXPECT_TRUE(Playing("promotion3"));
  ExpectInStep();

  // White's own choice: upright, opaque, high on the screen.
  Play(2, 6, 3, 7);
  ASSERT_TRUE(pm->stopTurn);
  EXPECT_FLOAT_EQ(panel->localPosition().y, PieceManager::PromotionTopY);
  EXPECT_NEAR(panel->localEulerAngles().z, 0, 0.01);
  EXPECT_FLOAT_EQ(pm->promotionCanvas->alpha(), 1.0f);
  EXPECT_TRUE(harness->ClickButton("PromotionQueen"));
  EXPECT_EQ(pm->GetPieceFromXY(3, 7)->pieceType, ChessPieceType::Queen);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Promotion, true), 1);
  ExpectInStep();
}

TEST_F(GameTest, TakeBackGoesThroughItsButtonAndDialog) {
  Boot();
  Play(4, 1, 4, 3);
  harness->Step(1);
  EXPECT_FALSE(pm->prevTwoButton->interactable());  // one ply is not enough
  harness->ClickButton("PrevTwoButton");
  EXPECT_FALSE(pm->prevTwoDialog->activeSelf());
  Play(4, 6, 4, 4);
  harness->Step(1);
  ASSERT_TRUE(pm->prevTwoButton->interactable());
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  EXPECT_TRUE(pm->prevTwoDialog->activeSelf());
  ASSERT_TRUE(harness->ClickButton("PrevTwoYes"));
  Settle();
  EXPECT_EQ(pm->nante, 0);
  EXPECT_TRUE(pm->kifu.empty());
  EXPECT_FALSE(pm->logSave);
  ExpectInStep();
}

// Between two computers the take-back is refused, so its button must look refused too.
TEST_F(GameTest, TakeBackButtonIsGreyWhileTheComputerPlaysBothSides) {
  SaveData::SetCPUFellow(true);
  SaveData::SetCPULevel(1);
  SaveData::SetCPU2Level(1);
  Boot();
  ASSERT_TRUE(harness->StepUntil([&] { return pm->nante >= 3; }, 20000));
  harness->Step(1);
  EXPECT_FALSE(pm->prevTwoButton->interactable());
  EXPECT_EQ(pm->prevTwoButton->GetComponent<engine::Image>()->color(), engine::Color::gray());
  harness->ClickButton("PrevTwoButton");
  EXPECT_FALSE(pm->prevTwoDialog->activeSelf());
}

TEST_F(GameTest, ResignButtonEndsTheGameOnceConfirmed) {
  Boot();
  ASSERT_TRUE(harness->ClickButton("ResignButton"));
  EXPECT_FALSE(pm->gameSet);  // a stray tap only asks
  ASSERT_TRUE(harness->ClickButton("ResignNo"));
  ASSERT_TRUE(harness->ClickButton("ResignButton"));
  ASSERT_TRUE(harness->ClickButton("ResignYes"));
  EXPECT_TRUE(pm->gameSet);
  EXPECT_TRUE(pm->isResign);
  EXPECT_FALSE(engine::GameObject::Find("ResignDialog"));
}

TEST_F(GameTest, ThinkingGaugeShrinksAsTheComputerSearches) {
  SaveData::SetCPU(true);
  SaveData::SetCPULevel(1);  // no book: a search over every root move
  SaveData::SetWhite(false);  // the computer opens
  Boot();
  ASSERT_TRUE(pm->isAIThinking);
  // Until the search has listed its root moves it reports itself done.
  harness->StepUntil([this] { return pm->thinkingGauge->sizeDelta().x > PieceManager::minThinkingGaugeSize; }, 5);
  float last = PieceManager::maxThinkingGaugeSize;
  int frames = 0;
  while (pm->isAIThinking) {
    EXPECT_TRUE(pm->thinkingObject->activeSelf());
    float width = pm->thinkingGauge->sizeDelta().x;
    EXPECT_GE(width, PieceManager::minThinkingGaugeSize);
    EXPECT_LE(width, last);
    last = width;
    ++frames;
    harness->Step(1);
  }
  harness->Step(1);
  EXPECT_GT(frames, 2);
  EXPECT_LT(last, PieceManager::maxThinkingGaugeSize);
  EXPECT_FALSE(pm->thinkingObject->activeSelf());
  EXPECT_EQ(pm->nante, 1);
}

TEST_F(GameTest, MovesSoundAsTheyLand) {
  Boot();
  Play(4, 1, 4, 3);  // without animation: one knock as it lands
  EXPECT_TRUE(Playing("chess_piece_plastic_3"));
  SaveData::SetChessAnime(true);
  ASSERT_TRUE(pm->TouchSquare(4, 6));
  ASSERT_TRUE(pm->TouchSquare(4, 4));
  EXPECT_TRUE(Playing("piece_move1"));  // sliding
  Settle();
  EXPECT_FALSE(Playing("piece_move1"));
}

TEST(PieceCountTest, ShowsItsDigitAndNeverFallsBelowZero) {
  test_support::Harness h;
  auto* count = engine::GameObject::Create("Count")->AddComponent<PieceCount>();
  count->countImage = count->gameObject()->AddComponent<engine::Image>();
  std::vector<std::shared_ptr<engine::Sprite>> digits;
  for (int i = 0; i < 3; ++i) digits.push_back(engine::Sprite::Create(std::to_string(i), {10, 10}, 100));
  count->AddPieceCount(2, digits);
  EXPECT_EQ(count->countImage->sprite(), digits[2]);
  count->AddPieceCount(3, digits);  // beyond the pictures: the last shown stays
  EXPECT_EQ(count->GetPieceCount(), 5);
  EXPECT_EQ(count->countImage->sprite(), digits[2]);
  count->AddPieceCount(-9, digits);
  EXPECT_EQ(count->GetPieceCount(), 0);
  EXPECT_EQ(count->countImage->sprite(), digits[0]);
}

// Move times and hop heights from the move's length (0.44 units a square, fast speed).
TEST(PieceAnimationTest, TimeAndHopFollowTheDistance) {
  struct Case {
    const char* move;
    float distance;
    float time;
    float hop;
  };
  const Case cases[] = {{"rook over seven squares", 7 * 0.4445f, 0.957f, 1.614f},
                        {"knight's jump", 0.99393f, 0.476f, 0.652f},
                        {"one square", 0.4445f, 0.351f, 0.402f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    EXPECT_NEAR(PieceAnimation::TotalTime(c.distance, PieceAnimation::AnimationTime), c.time, 0.002);
    EXPECT_NEAR(PieceAnimation::HopHeight(c.distance), c.hop, 0.002);
  }
}

// In the slanted 3D view the markers lie flat on their squares: a tap on the far target's
// centre plays that move, not the nearer target's.
TEST_F(GameTest, SlantedViewTapOnTheDoubleStepSquarePlaysTheDoubleStep) {
  SaveData::SetMode2D(false);
  Boot();
  TapSquare(4, 1);
  harness->Step(1);
  ASSERT_TRUE(pm->moveEffectList[2][4]->Shown());
  // Where its dot is drawn: on the board.
  engine::Vector3 e4 = engine::Camera::main()->WorldToScreenPoint(pm->moveEffectList[3][4]->transform()->position());
  input->Tap({e4.x, e4.y});
  Settle();
  EXPECT_EQ(pm->kifu, "Pe2_Pe4");
}
