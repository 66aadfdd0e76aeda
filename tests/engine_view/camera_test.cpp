/*
 * Checks how a camera maps between world, viewport and screen, and how cameras are ordered and
 * chosen. Each test places cameras through the fixture, with the screen size set first where pixel
 * positions matter. Results are compared with positions worked out from the field of view or
 * viewport rectangle, or by mapping a point out and back.
 */
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "tests/support/harness.h"
#include "tests/support/vector_expect.h"
#include "tests/support/input_script.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

using test_support::ExpectNear;

class CameraTest : public ::testing::Test {
 protected:
  // The object has no parent, so these local values are also its world placement.
  Camera* Make(Vector3 pos, Vector3 euler) {
    GameObject* go = GameObject::Create("cam");
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
  // The harness must stay declared before the input script, which is constructed from it.
  test_support::Harness h;
  test_support::InputScript input{h};
};

TEST_F(CameraTest, PerspectiveCentreAndEdgesLandWhereTheFieldOfViewSays) {
  input.SetScreen(1000, 2000);
  Camera* cam = Make({0, 0, -10}, {0, 0, 0});
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {500, 1000, 10});
  // Half the visible height at depth 10 is 10 * tan(30), about 5.77. The 1000 x 2000 screen has
  // aspect 0.5, so half the width is half of that.
  float halfH = 10 * std::tan(30 * engine::mathf::Deg2Rad);  // 60 degrees vertical
  ExpectNear(cam->WorldToScreenPoint({0, halfH, 0}), {500, 2000, 10});
  ExpectNear(cam->WorldToScreenPoint({halfH * 0.5f, 0, 0}), {1000, 1000, 10});
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForTurnedCamerasAndViewports) {
  input.SetScreen(1080, 1920);
  for (bool ortho : {false, true}) {
    Camera* cam = Make({1, 7, -5}, {45, 30, 0});
    cam->SetOrthographic(ortho);
    cam->SetOrthographicSize(3);
    cam->SetRect({0, 0.1f, 1, 0.8f});
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{1.5f, 0.3f, 2}, Vector3{-2, 1, 0.5f}}) {
      Vector3 s = cam->WorldToScreenPoint(w);
      ExpectNear(cam->ScreenToWorldPoint(s), w);
      engine::Ray r = cam->ScreenPointToRay(s);
      // The projection gives the distance along the ray to the point nearest w; that point equals
      // w only if the ray really passes through it. An orthographic ray is checked the same way.
      float along = Vector3::Dot(w - r.origin, r.direction);
      ExpectNear(r.GetPoint(along), w);
    }
    engine::Destroy(cam->gameObject());
  }
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
  input.SetScreen(1000, 1000);
  Camera* cam = Make({0, 0, -10}, {0, 0, 0});
  // The camera gets x from 250 to 750, which is 500 x 1000 pixels. The world point ahead lands at
  // 250 + 250 = 500, and viewport corner 0 lands at 250.
  cam->SetRect({0.25f, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 500, 1e-3);
  ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {250, 0, 0});
}

TEST_F(CameraTest, CamerasSortByDepthAndMainNeedsTheTag) {
  Camera* a = Make({}, {});
  Camera* b = Make({}, {});
  a->SetDepth(5);
  b->SetDepth(-1);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  // The lower depth comes first, although b was created second.
  EXPECT_EQ(all[0], b);
  EXPECT_EQ(Camera::main(), nullptr);
  a->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
