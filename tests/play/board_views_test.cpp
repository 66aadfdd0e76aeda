// Each view of the board keeps its own camera: the zoom the player leaves in 3D stays with the
// 3D view, the flat board is always framed alike, and in every view the flat pieces stand upright
// for the player. All reached by the view buttons and by the wheel, as a player would.
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"
#include "play/observation_camera.h"
#include "tests/play/game_fixture.h"

namespace {

constexpr engine::Vector2 kCentre{540, 960};

class BoardViews : public GameTest {
 protected:
  void BootIn3D(bool white = true) {
    SaveData::SetMode2D(false);
    SaveData::SetWhite(white);
    Boot();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    harness->Step(1);
  }

  void Press(const char* button) {
    ASSERT_TRUE(input->PressButton(button)) << button;
    harness->Step(1);
  }

  // Wheel notches in bursts, one a frame, as the window feeds them.
  void Wheel(int bursts, float perNotch) {
    for (int b = 0; b < bursts; ++b) {
      for (int i = 0; i < 4; ++i) {
        engine::Input::FeedPinch(kCentre, perNotch);
        harness->Step(1);
      }
      harness->Step(20);
    }
  }

  float CameraDistance() const {
    return engine::Vector3::Distance(pm->mainCamera->transform()->position(),
                                     pm->observationCamera->transform()->position());
  }

  engine::Vector2 OnScreen(engine::Vector3 world) const {
    engine::Vector3 s = pm->mainCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Where the a1 and h8 rooks are drawn.
  std::pair<engine::Vector2, engine::Vector2> Corners() const {
    return {OnScreen(pm->GetPieceFromXY(0, 0)->transform()->position()),
            OnScreen(pm->GetPieceFromXY(7, 7)->transform()->position())};
  }
};

void ExpectSamePlace(engine::Vector2 a, engine::Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
}

class ZoomThenFlat : public BoardViews, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(ZoomThenFlat, FlatBoardIsFramedAsEverAndTheSolidOneKeepsItsZoom) {
  BootIn3D();
  Press("DimensionButton");
  ASSERT_TRUE(pm->Mode2D());
  auto [a1, h8] = Corners();
  Press("DimensionButton");
  ASSERT_FALSE(pm->Mode2D());
  float start = CameraDistance();
  Wheel(20, GetParam());
  float zoomed = CameraDistance();
  ASSERT_GT(std::abs(zoomed - start), 0.2f);  // it did zoom
  // Through some presets too, which show the board at the player's zoom.
  for (int i = 0; i < 3; ++i) Press("CameraButton");
  Press("DimensionButton");
  ASSERT_TRUE(pm->Mode2D());
  auto [a1Again, h8Again] = Corners();
  ExpectSamePlace(a1Again, a1);
  ExpectSamePlace(h8Again, h8);
  Press("DimensionButton");
  EXPECT_NEAR(CameraDistance(), zoomed, 0.001f);
  // And the flat board, zoomed or not, is never drawn from elsewhere than its own framing.
  Press("DimensionButton");
  auto [a1Third, h8Third] = Corners();
  ExpectSamePlace(a1Third, a1);
  ExpectSamePlace(h8Third, h8);
}

INSTANTIATE_TEST_SUITE_P(InAndOut, ZoomThenFlat, ::testing::Values(40.0f, -40.0f),
                         [](const auto& info) { return std::string(info.param > 0 ? "In" : "Out"); });

namespace {

class FlatPiecesUpright : public BoardViews, public ::testing::WithParamInterface<bool> {
 protected:
  // The top of each living piece's picture points away from the player, along the board as the
  // camera looks across it, and so up the screen.
  void ExpectUpright(int view) {
    // The screen's up, laid on the board: the same from straight above and at a slant.
    engine::Vector3 ahead = pm->mainCamera->transform()->up();
    ahead.y = 0;
    ahead = ahead.normalized();
    for (Piece* p : pm->pieceList) {
      if (p->isDead) continue;
      engine::Transform* picture = p->sprite2D->transform();
      engine::Vector3 at = picture->position();
      EXPECT_GT(engine::Vector3::Dot(picture->up(), ahead), 0.99f)
          << "view " << view << ": " << p->gameObject()->name();
      EXPECT_GT(OnScreen(at + picture->up() * 0.1f).y, OnScreen(at).y) << "view " << view;
    }
  }
};

}  // namespace

TEST_P(FlatPiecesUpright, InTheFlatViewAndEveryPreset) {
  BootIn3D(GetParam());
  Press("DimensionButton");
  ASSERT_TRUE(pm->Mode2D());
  for (int view = 0; view <= 9; ++view) {
    SCOPED_TRACE(view);
    ExpectUpright(view);
    Press("CameraButton");
  }
  // Back in 3D and flat again: the free flat view, upright as at the start.
  Press("DimensionButton");
  Press("DimensionButton");
  ExpectUpright(0);
}

INSTANTIATE_TEST_SUITE_P(BothSides, FlatPiecesUpright, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "White" : "Black"); });
