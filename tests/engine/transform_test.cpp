/*
 * Checks the math under object placement first, then the transform hierarchy built on it. The Math
 * tests use quaternions alone, while each Transform test starts a Harness, builds a small tree of
 * GameObjects and compares local values with world values. Parent position, rotation and scale
 * combine on the way down the tree and are undone on the way back up. Objects are held by raw
 * pointer, so a test that replaces a transform has to fetch it again from its object.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/support/harness.h"
#include "tests/support/vector_expect.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

using test_support::ExpectNear;

TEST(Math, EulerRoundTripsInZeroTo360) {
  // At pitch 90, yaw and roll turn about the same axis, so several angle triples name one
  // rotation. That is why the loop compares rotations rather than the angles themselves.
  const Vector3 cases[] = {{0, 0, 0}, {45, 0, 0}, {45, 270, 0}, {20, 180, 0}, {90, 0, 0},
                           {10, 20, 30}, {350, 10, 0}, {0, 0, 180}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    // The same rotation either way, and the angles come back in [0, 360).
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.05f);
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 360);
    }
  }
  // Away from that pitch the triple can be compared directly: yaw -90 comes back as 270.
  ExpectNear(Quaternion::Euler(45, -90, 0).eulerAngles(), {45, 270, 0});
}

TEST(Math, EulerOrderIsRollThenPitchThenYaw) {
  // Yaw 90 turns forward (z) to right (x); pitch 90 turns forward down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
  // The two turns do not commute. Pitch takes up to forward and yaw then takes forward to right,
  // giving (1, 0, 0); yaw first would leave up alone and end at forward.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::up(), Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(90, 0, 0) * Vector3::up()));
}

TEST(Transform, WorldValuesCombineParents) {
  test_support::Harness h;
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetLocalPosition({1, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("c", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2,
  // 0, 0), and the parent's position makes it (3, 0, 0).
  ExpectNear(child->transform()->position(), {3, 0, 0});
  ExpectNear(child->transform()->InverseTransformPoint({3, 0, 0}), {0, 0, 0});
  // The setter runs the parent's chain backwards: (1, 0, -2) less (1, 0, 0) is (0, 0, -2), turned
  // back it is (2, 0, 0), and halved it is (1, 0, 0).
  child->transform()->SetPosition({1, 0, -2});
  ExpectNear(child->transform()->localPosition(), {1, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
}

TEST(Transform, ReparentKeepsWorldOrLocalValues) {
  test_support::Harness h;
  GameObject* a = GameObject::Create("a");
  a->transform()->SetLocalPosition({5, 0, 0});
  GameObject* c = GameObject::Create("c");
  c->transform()->SetLocalPosition({1, 1, 1});
  // With one argument the world position is kept, so the local one is rewritten: 1 - 5 = -4 on x.
  c->transform()->SetParent(a->transform());
  ExpectNear(c->transform()->position(), {1, 1, 1});
  ExpectNear(c->transform()->localPosition(), {-4, 1, 1});
  // Passing false keeps the local values instead, so the object jumps in the world to (-4, 1, 1).
  // It must also leave the old parent's child list.
  c->transform()->SetParent(nullptr, false);
  ExpectNear(c->transform()->position(), {-4, 1, 1});
  EXPECT_EQ(a->transform()->childCount(), 0);
}

TEST(Transform, ChildrenOrderFindAndCycles) {
  test_support::Harness h;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", root->transform());
  GameObject* deep = GameObject::Create("Deep", b->transform());
  EXPECT_EQ(root->transform()->GetChild(1), b->transform());
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("B/Deep"), deep->transform());
  EXPECT_EQ(root->transform()->Find("Deep"), nullptr);  // children only
  EXPECT_EQ(GameObject::Find("Root/B/Deep"), deep);
  EXPECT_EQ(GameObject::Find("Deep"), deep);
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Deep"), nullptr);                  // inactive objects are not found
  EXPECT_EQ(root->transform()->Find("B/Deep"), deep->transform());  // but children are
  // Capture starts just before the refused call, so the count of one belongs to that call alone.
  test_support::LogCapture logs;
  root->transform()->SetParent(deep->transform());  // would be a cycle: refused
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(Transform, RotateAroundWorldPointTurnsPositionAndRotation) {
  test_support::Harness h;
  GameObject* g = GameObject::Create("g");
  g->transform()->SetPosition({1, 0, 0});
  // The position swings around the given point and the object's own rotation turns by the same
  // angle; moving the position alone would leave the angles at zero.
  g->transform()->RotateAround({0, 0, 0}, Vector3::forward(), 180);
  ExpectNear(g->transform()->position(), {-1, 0, 0});
  ExpectNear(g->transform()->eulerAngles(), {0, 0, 180});
}

TEST(Transform, ReplacingTransformWithSubclassKeepsPlaceAndChildren) {
  struct Special : engine::Cloneable<Special, engine::Transform> {
    int extra = 7;
  };
  test_support::Harness h;
  GameObject* g = GameObject::Create("g");
  GameObject* kid = GameObject::Create("kid", g->transform());
  g->transform()->SetLocalPosition({1, 2, 3});
  engine::Ref<engine::Transform> old = g->transform();
  // An object has one transform, so adding a subclass replaces it. Place, parent links and
  // children carry over to the new component, and the Ref taken above reads as empty from here on.
  auto* s = g->AddComponent<Special>();
  EXPECT_EQ(g->transform(), s);
  EXPECT_FALSE(old);
  EXPECT_EQ(s->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(kid->transform()->parent(), s);
  EXPECT_EQ(g->GetComponent<engine::Transform>(), s);
  // Cloning must keep the subclass type and bring the child along.
  GameObject* copy = engine::Instantiate(g);
  ASSERT_NE(copy->GetComponent<Special>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Special>()->extra, 7);
  EXPECT_EQ(copy->transform()->childCount(), 1);
}

}  // namespace
