/*
 * Exercises the helpers that change a transform one axis at a time and those that clone, destroy
 * and create scene objects. Each test starts a Harness before it makes objects, builds a small
 * hierarchy, calls the helpers and reads the outcome back from the engine objects themselves.
 * Parents are given an offset, a scale or a turn where a mix-up of local and world values would
 * otherwise go unnoticed. The destroy test also depends on simulated time, which it advances
 * through the harness.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "servicekit/scene_object_extensions.h"
#include "servicekit/transform_extensions.h"
#include "tests/support/harness.h"
#include "tests/support/vector_expect.h"

namespace {

using Tarvo::SceneObjectExtensions;
using Tarvo::TransformExtensions;
using test_support::ExpectNear;

TEST(TransformExtensionsTest, OneAxisFormsKeepTheOtherTwoAndAddFormsAdd) {
  test_support::Harness h;
  auto* parent = engine::GameObject::Create("Parent")->transform();
  // The parent's offset makes world and local positions differ: world x 1 under a parent at x 10
  // is local x -9.
  parent->SetPosition({10, 0, 0});
  auto* t = engine::GameObject::Create("Child", parent)->transform();
  TransformExtensions::SetPosition(t, 1, 2, 3);
  TransformExtensions::SetPositionY(t, 5);
  ExpectNear(t->position(), {1, 5, 3});
  ExpectNear(t->localPosition(), {-9, 5, 3});
  TransformExtensions::AddLocalPositionX(t, 1);
  // The parent is neither turned nor scaled yet, so one local unit along x is also one world unit,
  // and x goes from 1 to 2.
  ExpectNear(t->position(), {2, 5, 3});
  TransformExtensions::AddLocalScaleZ(t, 0.5f);
  ExpectNear(t->localScale(), {1, 1, 1.5f});
  TransformExtensions::SetLocalScaleX(t, 2);
  ExpectNear(t->localScale(), {2, 1, 1.5f});
  TransformExtensions::SetLocalEulerAnglesZ(t, 30);
  TransformExtensions::AddLocalEulerAnglesZ(t, 15);
  ExpectNear(t->localEulerAngles(), {0, 0, 45});
  parent->SetEulerAngles({0, 0, 10});
  TransformExtensions::SetEulerAnglesZ(t, 90);  // world angles: the parent's turn is taken out
  ExpectNear(t->eulerAngles(), {0, 0, 90});
  // The parent is turned by 10 degrees, so a world angle of 90 leaves 80 as the local one.
  ExpectNear(t->localEulerAngles(), {0, 0, 80});
  TransformExtensions::AddPosition(t, 0, 0, 1);
  // Only z is compared, 3 + 1 = 4, because turning the parent about z has swung the child's world
  // x and y to new values.
  EXPECT_NEAR(t->position().z, 4, 1e-4);
  // The helpers' shared vector is left holding the world position that was just set.
  ExpectNear(TransformExtensions::vector3, t->position());
}

TEST(SceneObjectExtensionsTest, CloneWithoutAParentGoesBesideTheSourceWithItsLocalValues) {
  test_support::Harness h;
  auto* parent = engine::GameObject::Create("Board");
  // With the parent scaled by 2, copying world values instead of local ones would show: the
  // source's world scale is 1 while its local scale is 0.5.
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* source = engine::GameObject::Create("Piece", parent->transform());
  source->AddComponent<engine::SpriteRenderer>();
  source->transform()->SetLocalPosition({1, 2, 3});
  source->transform()->SetLocalEulerAngles({0, 0, 30});
  source->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});

  engine::GameObject* copy = SceneObjectExtensions::Clone(source, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Piece");
  EXPECT_EQ(copy->parentObject(), parent);
  ExpectNear(copy->transform()->localPosition(), {1, 2, 3});
  ExpectNear(copy->transform()->localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(copy->transform()->localEulerAngles(), {0, 0, 30});
  // The second argument sets the copy's active state, here off although the source is on.
  EXPECT_FALSE(copy->activeSelf());

  auto* other = engine::GameObject::Create("Tray");
  // The typed form returns the copy's component instead of its object. An empty optional leaves
  // the active state as the source has it, and an explicit parent replaces the source's own.
  auto* r = SceneObjectExtensions::Clone<engine::SpriteRenderer>(source, std::nullopt, other->transform());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gameObject()->parentObject(), other);
  // The source's world position is (2, 4, 6) under the scaled board, so (1, 2, 3) under the
  // unscaled tray shows that the local numbers were carried over.
  ExpectNear(r->transform()->localPosition(), {1, 2, 3});  // local values, not world ones
  EXPECT_TRUE(r->gameObject()->activeSelf());
  EXPECT_EQ(SceneObjectExtensions::Clone(nullptr), nullptr);
}

TEST(SceneObjectExtensionsTest, DestroyTakesTheObjectApartAndLeavesTheSharedMaterialAlone) {
  test_support::Harness h;
  auto shared = std::make_shared<engine::Material>("Pieces");
  auto texture = std::make_shared<engine::Texture2D>("pieces", 4, 4);
  shared->SetMainTexture(texture);
  auto* parent = engine::GameObject::Create("Board");
  auto* a = engine::GameObject::Create("A", parent->transform());
  auto* b = engine::GameObject::Create("B", parent->transform());
  // Both renderers point at one material, so anything done to it on behalf of A would also reach
  // B.
  for (auto* go : {a, b}) go->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(shared);
  a->transform()->SetLocalPosition({1, 1, 1});

  // The Ref turns false once the engine has really removed the object, which a raw pointer could
  // not tell.
  engine::Ref<engine::GameObject> gone(a);
  // The delay of one second keeps the object alive, so its stripped state can still be read
  // through the raw pointer below.
  SceneObjectExtensions::Destroy(a, 1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->name(), SceneObjectExtensions::DestroyedName);
  EXPECT_EQ(a->parentObject(), nullptr);
  ExpectNear(a->transform()->localScale(), {0, 0, 0});
  ExpectNear(a->transform()->localPosition(), {0, 0, 0});
  // The renderer lets go of the material; the material keeps its texture and B keeps the material.
  EXPECT_EQ(a->GetComponent<engine::SpriteRenderer>()->sharedMaterial(), nullptr);
  EXPECT_EQ(shared->mainTexture(), texture);
  EXPECT_EQ(b->GetComponent<engine::SpriteRenderer>()->sharedMaterial(), shared);
  h.StepSeconds(0.5f);
  EXPECT_TRUE(gone);
  // The steps add up to 1.1 s, just past the delay, while the check at 0.5 s falls inside it.
  h.StepSeconds(0.6f);
  EXPECT_FALSE(gone);

  SceneObjectExtensions::Destroy(nullptr);  // nothing to do
  engine::Application::Quit();
  h.Step();
  SceneObjectExtensions::Destroy(b);  // the game has stopped
  EXPECT_EQ(b->name(), "B");
  EXPECT_TRUE(b->activeSelf());
}

TEST(SceneObjectExtensionsTest, CreateFromResourcesNamesTheObjectAfterItsResource) {
  test_support::Harness h;
  // The registered template is a factory, which runs when the resource is created. It calls its
  // object "made", so the name seen afterwards must come from the helper.
  engine::Resources::RegisterAsset<Tarvo::SceneObjectTemplate>(
      "Prefabs/Marker", std::make_shared<Tarvo::SceneObjectTemplate>(
                            Tarvo::SceneObjectTemplate{[] { return engine::GameObject::Create("made"); }}));
  engine::GameObject* made = SceneObjectExtensions::CreateFromResources("Prefabs/Marker");
  ASSERT_NE(made, nullptr);
  // The name is the last part of the resource path: "Prefabs/Marker" gives "Marker".
  EXPECT_EQ(made->name(), "Marker");
  EXPECT_EQ(SceneObjectExtensions::CreateFromResources("Prefabs/Missing"), nullptr);
}

}  // namespace
