// The 3D board zoomed by the wheel and by two fingers as far as it goes: every corner square
// stays on the screen and takes a tap.
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"
#include "play/observation_camera.h"
#include "tests/play/game_fixture.h"

namespace {

constexpr engine::Vector2 kCentre{540, 960};

class BoardZoomTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SaveData::SetMode2D(false);
    Boot();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    harness->Step(1);
  }

  float CameraDistance() const {
    return engine::Vector3::Distance(pm->mainCamera->transform()->position(),
                                     pm->observationCamera->transform()->position());
  }

  // Bursts of wheel notches, one a frame, as the window feeds them; the fingers lift after
  // each burst.
  void Wheel(int bursts, float perNotch) {
    for (int b = 0; b < bursts; ++b) {
      for (int i = 0; i < 4; ++i) {
        engine::Input::FeedPinch(kCentre, perNotch);
        harness->Step(1);
      }
      harness->Step(20);
    }
  }

  // Two fingers spreading (or closing) by `spread` pixels in all, over many frames.
  void Pinch(float spread) {
    float half = 150;
    input->Press({kCentre.x - half, kCentre.y}, 0);
    input->Press({kCentre.x + half, kCentre.y}, 1);
    harness->Step(1);
    for (int i = 1; i <= 40; ++i) {
      float h = half + spread * 0.5f * static_cast<float>(i) / 40;
      input->Move({kCentre.x - h, kCentre.y}, 0);
      input->Move({kCentre.x + h, kCentre.y}, 1);
      harness->Step(1);
    }
    input->Release(0);
    input->Release(1);
    harness->Step(2);
  }

  // Each corner's rook is on the screen and, unless pieces in front may hide it, a tap on it
  // selects it.
  void ExpectCornersTappable(bool tap = true) {
    for (auto [x, y] : {std::pair{0, 7}, {7, 7}, {0, 0}, {7, 0}}) {
      Piece* rook = pm->GetPieceFromXY(x, y);
      ASSERT_NE(rook, nullptr);
      auto point = input->ScreenPointOf(rook->gameObject());
      ASSERT_TRUE(point) << x << "," << y << " behind the camera";
      EXPECT_TRUE(point->x > 0 && point->x < 1080 && point->y > 0 && point->y < 1920)
          << x << "," << y << " off the screen at " << point->x << "," << point->y;
      if (!tap) continue;
      pm->hitPieceCurrent = nullptr;
      TapSquare(x, y);
      EXPECT_EQ(pm->hitPieceCurrent, rook) << "the tap on " << x << "," << y << " missed";
    }
  }
};

}  // namespace

TEST_F(BoardZoomTest, WheelOutStopsWhereTheFarRankStillTakesTaps) {
  float start = CameraDistance();
  Wheel(20, -40);
  float bound = CameraDistance();
  EXPECT_GT(bound, start + 1);  // it did zoom out
  Wheel(5, -40);
  EXPECT_FLOAT_EQ(CameraDistance(), bound);
  ExpectCornersTappable();
}

TEST_F(BoardZoomTest, WheelInStopsWhereTheNearCornersStayInView) {
  Wheel(20, 40);
  float bound = CameraDistance();
  EXPECT_GT(bound, 3);  // nowhere near the board
  Wheel(5, 40);
  EXPECT_FLOAT_EQ(CameraDistance(), bound);
  ExpectCornersTappable();
}

TEST_F(BoardZoomTest, PinchToEitherBoundThenTurnKeepsTheBoardTappable) {
  for (float spread : {1400.0f, -250.0f, -250.0f, -250.0f}) {
    Pinch(spread);
    SCOPED_TRACE(spread);
    // A drag turning the board by 30 degrees, from the margin above the board, where no piece stops the camera.
    input->Drag({100, 1850}, {200, 1850}, 10);
    harness->Step(1);
    ExpectCornersTappable();
  }
}

// The fixed views (the eight presets, then 2D) show the board from other angles with the zoom the
// player left; it is bounded for them too.
TEST_F(BoardZoomTest, FixedViewsAfterZoomingKeepTheBoardTappable) {
  for (float perNotch : {40.0f, -40.0f}) {
    SCOPED_TRACE(perNotch);
    Wheel(20, perNotch);
    for (int view = 1; view <= 9; ++view) {
      SCOPED_TRACE(view);
      ASSERT_TRUE(input->PressButton("CameraButton"));
      harness->Step(1);
      // Views 5 to 8 look along the ranks from low down, where the pieces in front hide the far
      // rooks' middles.
      ExpectCornersTappable(view < 5 || view == 9);
    }
    ASSERT_TRUE(input->PressButton("DimensionButton"));
    harness->Step(1);
    ASSERT_TRUE(pm->Mode2D());
    ExpectCornersTappable();
    ASSERT_TRUE(input->PressButton("DimensionButton"));
    harness->Step(1);
  }
}
