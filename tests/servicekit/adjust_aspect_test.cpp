/*
 * Fits a camera's viewport to a target width-to-height ratio and checks where the empty bars fall.
 * The parameterised test lets the component adjust itself as it is added, then again through Reset
 * when the case has another target. The second fixture covers a missing camera and sizes that give
 * no ratio, where the viewport must stay as it was. Screen size and the debug flag are
 * process-wide, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/debug.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "servicekit/adjust_aspect.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using Tarvo::AdjustAspect;

// The screen is in pixels, w and h are the two terms of the target ratio, and the viewport is in
// fractions of the screen.
struct ScreenCase {
  const char* name;
  int screenW, screenH;
  float w, h;
  engine::Rect viewport;
};

class AspectViewport : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AspectViewport, BarsGoWhereTheScreenIsLongerThanTheTarget) {
  const ScreenCase& c = GetParam();
  test_support::Harness h;
  engine::Screen::SetSize(c.screenW, c.screenH);
  auto* go = engine::GameObject::Create("Main Camera");
  // The camera and the screen size must be in place before the component is added, since it reads
  // both on being enabled.
  auto* cam = go->AddComponent<engine::Camera>();
  auto* adjust = go->AddComponent<AdjustAspect>();  // adjusts as it is enabled
  if (c.w != AdjustAspect::Width || c.h != AdjustAspect::Height) {
    adjust->width = c.w;
    adjust->height = c.h;
    adjust->Reset();
  }
  EXPECT_EQ(adjust->target.get(), cam);
  EXPECT_NEAR(cam->rect().x, c.viewport.x, 1e-5);
  EXPECT_NEAR(cam->rect().y, c.viewport.y, 1e-5);
  EXPECT_NEAR(cam->rect().width, c.viewport.width, 1e-5);
  EXPECT_NEAR(cam->rect().height, c.viewport.height, 1e-5);
  engine::Screen::Reset();
}

// On the tall phone, 1080 pixels of width at 9:16 need 1920 of the 2400 rows: a height of 0.8 with
// 0.1 above and below. On the tablet, 2048 rows need 1152 of 1536 columns: a width of 0.75 with
// 0.125 at each side.
INSTANTIATE_TEST_SUITE_P(
    Screens, AspectViewport,
    ::testing::Values(ScreenCase{"TallPhone", 1080, 2400, 9, 16, {0, 0.1f, 1, 0.8f}},
                      ScreenCase{"Tablet", 1536, 2048, 9, 16, {0.125f, 0, 0.75f, 1}},
                      ScreenCase{"Landscape", 2400, 1080, 9, 16, {0.3734375f, 0, 0.253125f, 1}},
                      ScreenCase{"NineBySixteen", 1080, 1920, 9, 16, {0, 0, 1, 1}},
                      ScreenCase{"SquareOnSquare", 1000, 1000, 1, 1, {0, 0, 1, 1}},
                      ScreenCase{"LandscapeTargetOnSquare", 1000, 1000, 16, 9, {0, 0.21875f, 1, 0.5625f}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

class AspectMisuse : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetIsDebugBuild(true); }
  void TearDown() override {
    Debug::SetIsDebugBuild(false);
    engine::Screen::Reset();
  }
  test_support::Harness h;
  test_support::LogCapture log;
};

TEST_F(AspectMisuse, WithoutACameraItLogsAndChangesNothing) {
  auto* go = engine::GameObject::Create("Holder");
  go->AddComponent<AdjustAspect>();
  EXPECT_EQ(log.Count(AdjustAspect::NoCameraLine), 1);
  // The cast picks the game-object overload; a null object logs the same line as a missing camera.
  AdjustAspect::Adjust(static_cast<engine::GameObject*>(nullptr));
  EXPECT_EQ(log.Count(AdjustAspect::NoCameraLine), 2);
  AdjustAspect::Adjust(go);
  EXPECT_TRUE(log.Contains("Holder has no camera component"));
}

TEST_F(AspectMisuse, AZeroScreenOrANonPositiveTargetLeavesTheViewport) {
  auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  // Not a full screen and not a fitted shape, so any write to the viewport would show.
  engine::Rect before{0.1f, 0.2f, 0.5f, 0.5f};
  cam->SetRect(before);
  AdjustAspect::Adjust(cam, 0, 16);
  AdjustAspect::Adjust(cam, 9, -16);
  EXPECT_EQ(cam->rect(), before);
  // Zero pixels, as a window reports while it opens.
  EXPECT_FALSE(AdjustAspect::Viewport(0, 0, 9, 16));
  // One zero side is enough to give no viewport, since no ratio can be formed from it.
  EXPECT_FALSE(AdjustAspect::Viewport(1080, 0, 9, 16));
}

}  // namespace
