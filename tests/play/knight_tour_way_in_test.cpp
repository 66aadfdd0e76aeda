// The whole way round: the title's knight's-tour button, stage 1 of the 3-move board cleared by
// taps, back to the stage select, which now marks it and opens stage 2.
#include "knighttour/stage_select_manager.h"
#include "scenes/scene_list.h"
#include "tests/play/knight_tour_fixture.h"

namespace {

TEST_F(KnightTourTest, StageSelectToAClearAndBackShowsTheMark) {
  PieceManager::KnightTour = false;
  harness = std::make_unique<test_support::Harness>();
  scenes::RegisterScenes();
  harness->Boot(scenes::kTitle);
  harness->Step(1);
  ASSERT_TRUE(harness->ClickButton("KnightTourButton"));
  ASSERT_TRUE(harness->StepUntil([&] { return harness->ActiveSceneName() == scenes::kStageSelect; }, 600));
  harness->StepSeconds(2);
  ASSERT_TRUE(harness->ClickButton("Stage1"));
  ASSERT_TRUE(harness->StepUntil([&] { return harness->ActiveSceneName() == "Game"; }, 600));
  // Until the fade has gone from over the board.
  harness->StepSeconds(2);
  pm = harness->FindComponent<PieceManager>("PieceManager");
  ASSERT_NE(pm, nullptr);
  ASSERT_TRUE(PieceManager::KnightTour);
  TapPly("Nh8_Ng6");
  TapPly("Ng6_Nf8");
  TapPly("Nf8_Nd7");
  ASSERT_TRUE(pm->knightGameSet);
  ASSERT_TRUE(harness->ClickButton("StageSelectButton"));
  ASSERT_TRUE(harness->StepUntil([&] { return harness->ActiveSceneName() == "StageSelect"; }, 600));
  harness->StepSeconds(2);
  auto* one = harness->FindComponent<StageButton>("Stage1");
  auto* two = harness->FindComponent<StageButton>("Stage2");
  ASSERT_TRUE(one && two);
  EXPECT_TRUE(one->clearObject->activeSelf());
  EXPECT_TRUE(two->backFrame->interactable());
  EXPECT_FALSE(two->clearObject->activeSelf());
}

}  // namespace
