/*
 * Drives the orbit camera with scripted touches: one finger turns the pivot, two move the camera
 * along its own axis. The camera is a child of the pivot, so turning shows in the pivot's angles
 * and zoom in the camera's local z. Three static locks and the use flag each stop the turning.
 */
#include "play/observation_camera.h"

#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

class OrbitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locks are static and would carry over into the next test, so they are cleared on both
    // sides.
    ObservationCamera::OnObject = ObservationCamera::Mode2D = ObservationCamera::StopCamera = false;
    input.SetScreen(1080, 1920);
    auto* pivot = engine::GameObject::Create("Pivot");
    pivot->transform()->SetLocalEulerAngles({10, 0, 0});
    orbit = pivot->AddComponent<ObservationCamera>();
    orbit->camera = engine::GameObject::Create("Camera", pivot->transform());
    orbit->camera->transform()->SetLocalPosition({0, 0, -5});
    orbit->use = true;
    h.Step(1);
  }
  void TearDown() override {
    ObservationCamera::OnObject = ObservationCamera::Mode2D = ObservationCamera::StopCamera = false;
  }
  engine::Vector3 Angles() const { return orbit->transform()->localEulerAngles(); }

  // The harness is declared before input, which is built from it.
  test_support::Harness h;
  test_support::InputScript input{h};
  ObservationCamera* orbit = nullptr;
};

}  // namespace

TEST_F(OrbitTest, DragTurnsThePivot) {
  input.Drag({500, 900}, {600, 900}, 10);
  // That is 0.3 degrees a pixel: 100 pixels turn 30, and the 20 pixels below add 6 to the starting
  // pitch of 10.
  EXPECT_NEAR(Angles().y, 30, 0.5);  // 30 a pixel-hundred sideways
  EXPECT_NEAR(Angles().x, 10, 0.01);
  input.Drag({500, 900}, {500, 880}, 10);
  EXPECT_NEAR(Angles().x, 16, 0.5);  // dragging down tips the view up
}

TEST_F(OrbitTest, PitchStaysWithinItsLimits) {
  // Two steps of 100 pixels would each add 30 degrees to the pitch of 10.
  input.Drag({500, 900}, {500, 700}, 2);  // would pass 20 degrees: refused
  EXPECT_LE(Angles().x, 20.01);
}

TEST_F(OrbitTest, EachLockHoldsTheCamera) {
  // Each lock is released before the next is set, so every pass tests one alone.
  for (bool* lock : {&ObservationCamera::OnObject, &ObservationCamera::Mode2D, &ObservationCamera::StopCamera}) {
    *lock = true;
    input.Drag({500, 900}, {700, 900}, 5);
    EXPECT_NEAR(Angles().y, 0, 0.01);
    *lock = false;
  }
  orbit->use = false;
  input.Drag({500, 900}, {700, 900}, 5);
  EXPECT_NEAR(Angles().y, 0, 0.01);
}

TEST_F(OrbitTest, PinchMovesTheCameraAlongItsAxis) {
  orbit->pinchZoomSpeed = 0.1f;
  input.Press({400, 900}, 0);
  input.Press({600, 900}, 1);
  h.Step(1);
  input.Move({350, 900}, 0);
  input.Move({650, 900}, 1);
  h.Step(1);  // the pinch starts: distance 300 remembered
  input.Move({300, 900}, 0);
  input.Move({700, 900}, 1);
  h.Step(1);  // 400 apart: (300 - 400) * 0.1 * -0.05 = +0.5
  // From -5, the 0.5 gives -4.5. Opening from 200 to 300 adds nothing, as that step merely sets
  // the starting distance.
  EXPECT_NEAR(orbit->camera->transform()->localPosition().z, -4.5, 0.01);
  EXPECT_EQ(Angles().y, 0);
}
