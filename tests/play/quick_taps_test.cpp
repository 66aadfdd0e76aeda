// Taps that arrive faster than frames (a touchpad's quick clicks, a script) still play moves:
// the piece and its target, both pressed and released before one frame.
#include <gtest/gtest.h>

#include "frame/save_data.h"
#include "platform/engine/input.h"
#include "tests/play/game_fixture.h"

namespace {

class QuickTaps : public GameTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Where a player taps a square: on its piece, else on the marker there.
  engine::Vector2 SquarePoint(int x, int y) {
    Piece* piece = pm->GetPieceFromXY(x, y);
    engine::GameObject* target = piece ? piece->gameObject() : pm->moveEffectList[y][x]->gameObject();
    auto point = input->ScreenPointOf(target);
    EXPECT_TRUE(point) << x << y;
    return point.value_or(engine::Vector2{});
  }
};

TEST_P(QuickTaps, PieceAndTargetTappedWithinOneFramePlayTheMove) {
  SaveData::SetMode2D(GetParam());
  ASSERT_TRUE(Boot());
  input = std::make_unique<test_support::InputScript>(*harness);
  input->SetScreen(1080, 1920);
  engine::Vector2 e2 = SquarePoint(4, 1), e4 = SquarePoint(4, 3);
  input->Press(e2);
  input->Release();
  input->Press(e4);
  input->Release();
  harness->Step(6);
  Settle();
  Piece* pawn = pm->GetPieceFromXY(4, 3);
  ASSERT_NE(pawn, nullptr);
  EXPECT_TRUE(pawn->isPlayer);
  EXPECT_EQ(pm->GetPieceFromXY(4, 1), nullptr);
  EXPECT_FALSE(pm->whiteTurn);
  ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(Views, QuickTaps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Flat" : "Models"; });

}  // namespace
