/*
 * Casts rays at box colliders and checks which box is hit, where, and on which face. The fixture's
 * helper builds boxes, and most tests send the same ray straight down from y = 10 through a stack
 * of them, so a box wrongly skipped or wrongly kept changes the name of the hit. Later tests put
 * the box under a transformed parent and take the ray from a camera.
 */
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/screen.h"
#include "tests/support/harness.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

class PhysicsTest : public ::testing::Test {
 protected:
  // The position is local to the parent, or to the world without one. The collider keeps its
  // default size, a cube of side 1 centred on the object.
  BoxCollider* Box(const std::string& name, Vector3 pos, int layer = 0, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->SetLayer(layer);
    return go->AddComponent<BoxCollider>();
  }
  test_support::Harness h;
  Ray down{{0, 10, 0}, {0, -1, 0}};
};

TEST_F(PhysicsTest, NearestBoxAlongTheRayIsHit) {
  Box("far", {0, 0, 0});
  Box("near", {0, 3, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  // The near box spans y 2.5 to 3.5, so the ray from 10 travels 6.5 to its top face.
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-5);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5);
  auto all = Physics::RaycastAll(down);
  ASSERT_EQ(all.size(), 2u);
  // The far box was created first but comes second: hits are ordered by distance.
  EXPECT_EQ(all[1].gameObject()->name(), "far");
}

TEST_F(PhysicsTest, MaxDistanceAndMissesAreHonoured) {
  Box("b", {0, 0, 0});
  // The top face is at 0.5, so it is 9.5 away: a limit of 9.0 falls short and 9.6 reaches it.
  EXPECT_FALSE(Physics::Raycast(down, 9.0f));
  EXPECT_TRUE(Physics::Raycast(down, 9.6f));
  EXPECT_FALSE(Physics::Raycast(Ray({2, 10, 0}, {0, -1, 0})));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, 1, 0})));  // box behind the ray
}

TEST_F(PhysicsTest, LayerMaskFiltersByObjectLayer) {
  Box("board", {0, 0, 0}, 0);
  Box("piece", {0, 3, 0}, 8);
  RaycastHit hit;
  // The mask has one bit per layer. The piece on layer 8 is nearer but filtered out, so the ray
  // goes on to the board.
  ASSERT_TRUE(Physics::Raycast(down, hit, Physics::Infinity, 1 << 0));
  EXPECT_EQ(hit.gameObject()->name(), "board");
  ASSERT_TRUE(Physics::Raycast(down, hit, Physics::Infinity, 1 << 8));
  EXPECT_EQ(hit.gameObject()->name(), "piece");
  Box("ignored", {0, 5, 0}, engine::LayerMask::IgnoreRaycast);
  ASSERT_TRUE(Physics::Raycast(down, hit));  // default mask skips "Ignore Raycast"
  EXPECT_EQ(hit.gameObject()->name(), "piece");
}

TEST_F(PhysicsTest, InactiveObjectsDisabledAndDestroyedCollidersAreNotHit) {
  auto* a = Box("a", {0, 3, 0});
  auto* b = Box("b", {0, 2, 0});
  auto* c = Box("c", {0, 1, 0});
  Box("floor", {0, 0, 0});
  // Each of the three ways to switch a box off must work at once, before a frame passes. All three
  // boxes stand above the floor, so one that still counted would be hit first.
  a->gameObject()->SetActive(false);
  b->SetEnabled(false);
  engine::Destroy(c->gameObject());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.gameObject()->name(), "floor");
  h.Step();  // freed at the end of the frame: still not hit
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.gameObject()->name(), "floor");
}

TEST_F(PhysicsTest, InactiveParentHidesChildCollider) {
  GameObject* parent = GameObject::Create("parent");
  Box("child", {0, 0, 0}, 0, parent->transform());
  // The child itself stays active; only its parent is switched off.
  parent->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(down));
}

// A box under a turned, unevenly scaled parent: the ray meets its true faces.
TEST_F(PhysicsTest, RotatedAndScaledParentsMoveTheBox) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({5, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});  // local x now points along world y
  parent->transform()->SetLocalScale({4, 1, 1});
  auto* box = Box("child", {0.5f, 0, 0}, 0, parent->transform());
  box->SetCenter({0.25f, 0, 0});
  // Local x 0.75 +- 0.5, scaled by 4, turned onto world y: y from 1 to 5, x around 5 (+-0.5).
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({5, 10, 0}, {0, -1, 0}), hit));
  // The ray meets the top at y = 5 after 5 units. The face hit is the box's local +x side, so its
  // normal must be turned to world +y.
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4);
  // Only local x is stretched by 4. Across it the box ends at 5.5, so 5.6 misses.
  EXPECT_FALSE(Physics::Raycast(Ray({5.6f, 10, 0}, {0, -1, 0})));
  ASSERT_TRUE(Physics::Raycast(Ray({-10, 3, 0}, {1, 0, 0}), hit));
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4);
}

TEST_F(PhysicsTest, RayFromCameraThroughAScreenPointHitsTheObjectShownThere) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetLocalPosition({0, 8, -6});
  camGo->transform()->SetLocalEulerAngles({50, 0, 0});
  auto* cam = camGo->AddComponent<engine::Camera>();
  ASSERT_EQ(engine::Camera::main(), cam);
  auto* piece = Box("piece", {1.3f, 0.2f, 0.9f});
  piece->SetSize({0.4f, 0.4f, 0.4f});
  // Going to the screen and back through a ray must return to the same small box, only 0.4 wide.
  // It lies about 10.5 from the camera, well within the limit of 20.
  Vector3 s = cam->WorldToScreenPoint(piece->bounds().center);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit, 20));
  EXPECT_EQ(hit.collider, piece);
}

}  // namespace
