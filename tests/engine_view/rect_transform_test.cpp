/*
 * Checks how anchored UI rectangles turn into screen pixels and local positions. The fixture
 * builds a canvas with one rectangle pinned to the top right corner and one bar stretched along
 * the bottom. The tests then change the screen size, offsets or parent rotation and compare the
 * result with hand-worked rectangles. Coordinates start at the bottom left, with y going up.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

void ExpectRect(Rect r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 0.01f);
  EXPECT_NEAR(r.y, want.y, 0.01f);
  EXPECT_NEAR(r.width, want.width, 0.01f);
  EXPECT_NEAR(r.height, want.height, 0.01f);
}

class RectLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine::ui::CreateCanvas("Canvas", {1080, 1920}, 0);
    corner = engine::ui::CreateRect("Corner", canvas->transform(), {200, 100});
    // Anchors and pivot are all at the top right, so the anchored position is the gap between the
    // two corners. At 1080 x 1920 the right edge is 1060 and the top is 1890, which puts the lower
    // left at (860, 1790).
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -30});
    bar = engine::ui::CreateRect("Bar", canvas->transform(), {0, 150});
    // The anchors span the full width, so the size's x of 0 is added to the parent's width; the
    // height of 150 is absolute.
    bar->SetAnchorMin({0, 0});
    bar->SetAnchorMax({1, 0});
    bar->SetPivot({0.5f, 0});
  }
  test_support::Harness h;
  test_support::InputScript input{h};
  engine::GameObject* canvas = nullptr;
  RectTransform* corner = nullptr;
  RectTransform* bar = nullptr;
};

struct ScreenCase {
  int w, h;
  Rect corner, bar;
};

// The reference layout is 1080 x 1920 matched on width: a half-size screen halves everything,
// a wider one scales by its width and gives the canvas a shorter height.
TEST_F(RectLayout, AnchoredRectanglesFollowTheScreenSize) {
  // At 1440 wide the scale is 1440 / 1080 = 4/3. The corner's left edge is 20 + 200 = 220 units
  // from the right and its bottom 30 + 100 = 130 from the top, both scaled.
  const ScreenCase cases[] = {
      {1080, 1920, {860, 1790, 200, 100}, {0, 0, 1080, 150}},
      {540, 960, {430, 895, 100, 50}, {0, 0, 540, 75}},
      {1440, 1920, {1440 - 220 * 4 / 3.0f, 1920 - 130 * 4 / 3.0f, 200 * 4 / 3.0f, 100 * 4 / 3.0f}, {0, 0, 1440, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    input.SetScreen(c.w, c.h);
    ExpectRect(corner->screenRect(), c.corner);
    ExpectRect(bar->screenRect(), c.bar);
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-20, -30}));
  }
}

TEST_F(RectLayout, LocalPositionFollowsTheParentAndOutsideEditsBecomeTheAnchoredPosition) {
  input.SetScreen(1080, 1920);
  engine::Canvas::ForceUpdateCanvases();
  // Local position is measured from the canvas centre to the pivot: 540 - 20 = 520 and 960 - 30 =
  // 930. With the canvas 1440 high, y becomes 720 - 30 = 690.
  EXPECT_EQ(corner->localPosition(), (engine::Vector3{520, 930, 0}));
  input.SetScreen(1440, 1920);  // canvas now 1080 x 1440
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(corner->localPosition(), (engine::Vector3{520, 690, 0}));
  corner->SetLocalPosition({100, 100, 0});
  // Writing the local position works backwards: the anchor point (540, 720) is subtracted from it.
  EXPECT_EQ(corner->anchoredPosition(), (Vector2{100 - 540, 100 - 720}));
}

TEST_F(RectLayout, OffsetsAndSizeWithCurrentAnchors) {
  input.SetScreen(1080, 1920);
  bar->SetOffsetMin({10, 20});
  // Each offset is measured from its own anchor: the right edge is 1080 - 30 = 1050 and the top is
  // 170, leaving 1040 x 150.
  bar->SetOffsetMax({-30, 170});
  ExpectRect(bar->screenRect(), {10, 20, 1040, 150});
  // This sets the final width, not an amount added to the stretched width.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(bar->rect().width, 500, 0.01f);
}

// A panel turned upside down (as for the player across the device): its children's hit areas
// turn with it.
TEST_F(RectLayout, TurnedParentsTurnHitAreas) {
  input.SetScreen(1080, 1920);
  RectTransform* panel = engine::ui::CreateRect("Panel", canvas->transform(), {600, 600});
  panel->SetLocalEulerAngles({0, 0, 180});
  RectTransform* child = engine::ui::CreateRect("Child", panel, {100, 100}, {0, 200});
  // The child sits 200 above the panel's centre, and the half turn puts it 200 below, at y 760.
  // Halving the panel's scale later brings it to y 860.
  EXPECT_TRUE(child->ContainsScreenPoint({540, 960 - 200}));
  EXPECT_FALSE(child->ContainsScreenPoint({540, 960 + 200}));
  panel->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(child->ContainsScreenPoint({540, 960 - 100}));
}

}  // namespace
