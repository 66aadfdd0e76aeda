/*
 * Checks which material object a renderer hands out and how its bounds are worked out. The
 * material test follows one renderer from a shared material to its own copies and then through a
 * clone, comparing pointers to tell sharing from copying. The bounds test covers a mesh and a
 * sprite.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/sprite_renderer.h"
#include "tests/support/harness.h"

namespace {

using engine::Material;

class Renderers : public ::testing::Test {
 protected:
  test_support::Harness h;
};

// Changing a renderer's own material leaves the shared one (and other renderers) alone; its
// copy is made once, and a copied object shares, but does not own, that copy.
TEST_F(Renderers, OwnMaterialIsACopyMadeOnce) {
  auto shared = std::make_shared<Material>("White");
  auto* a = engine::GameObject::Create("a")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::GameObject::Create("b")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Asking for the material makes the private copy, and the second request below must return the
  // same one. Were it copied each time, a colour set through one pointer would be lost on the
  // next.
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(own->name(), "White (Instance)");
  own->SetColor(engine::Color::red());
  EXPECT_EQ(shared->color(), engine::Color::white());
  EXPECT_EQ(b->sharedMaterial(), shared);

  auto black = std::make_shared<Material>("Black");
  auto none = std::make_shared<Material>("BlackNone");
  // New shared materials replace the earlier private copy, so the next request has to copy again,
  // once for each slot.
  a->SetSharedMaterials({black, none});
  ASSERT_EQ(a->sharedMaterials().size(), 2u);
  EXPECT_EQ(a->sharedMaterials()[1], none);
  auto mats = a->materials();
  EXPECT_NE(mats[0], black);
  EXPECT_NE(mats[1], none);

  engine::GameObject* copy = engine::Instantiate(a->gameObject());
  auto* c = copy->GetComponent<engine::MeshRenderer>();
  // The slot now holds the original's private copy, and the clone takes over that pointer. Asking
  // the clone for its material must then make a new copy, or recolouring the clone would recolour
  // the original too.
  EXPECT_EQ(c->sharedMaterial(), mats[0]);
  EXPECT_NE(c->material(), mats[0]);
}

TEST_F(Renderers, BoundsFollowTheTransform) {
  auto* go = engine::GameObject::Create("piece");
  go->transform()->SetLocalPosition({1, 2, 3});
  go->transform()->SetLocalScale({2, 2, 2});
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube({1, 1, 1}));
  auto* mr = go->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(mr->bounds().center, (engine::Vector3{1, 2, 3}));
  // A cube of side 1 scaled by 2 has sides of 2.
  EXPECT_EQ(mr->bounds().size(), (engine::Vector3{2, 2, 2}));
  auto* sr = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
  // At 100 pixels per unit the sprite is 1.28 x 0.64. Its pivot is the lower left corner, so the
  // centre lies half the size away from the object.
  sr->SetSprite(engine::Sprite::Create("pawn", {128, 64}, 100, {0, 0}));
  EXPECT_EQ(sr->bounds().center, (engine::Vector3{0.64f, 0.32f, 0}));
}

}  // namespace
