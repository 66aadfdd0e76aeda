// The window's drawing helpers that need no window: projection, culling and near-plane cuts of
// the triangle batch, text decoding and rich-text stripping.
#include <gtest/gtest.h>

#include "platform/desktop/text_renderer.h"
#include "platform/desktop/triangle_batch.h"
#include "platform/desktop/ui_renderer.h"

namespace {

using desktop::TriangleBatch;
using desktop::WorldVertex;
using engine::Vector3;

desktop::ViewCamera Camera() {
  desktop::ViewCamera c;
  c.position = {0, 0, -5};
  c.fieldOfView = 60;
  c.nearClip = 0.1f;
  c.viewport = {0, 0, 400, 400};
  return c;
}

WorldVertex V(float x, float y, float z) { return {{x, y, z}, {}, {}}; }

TEST(TriangleBatchTest, ProjectsTheCentreAndKeepsScreenUpUp) {
  TriangleBatch batch;
  batch.Begin(Camera(), {});
  SDL_FPoint p;
  float depth = 0;
  ASSERT_TRUE(batch.Project({0, 0, 0}, p, depth));
  EXPECT_FLOAT_EQ(p.x, 200);
  EXPECT_FLOAT_EQ(p.y, 200);
  EXPECT_FLOAT_EQ(depth, 5);
  ASSERT_TRUE(batch.Project({1, 1, 0}, p, depth));
  EXPECT_GT(p.x, 200);  // right is right
  EXPECT_LT(p.y, 200);  // up is towards the top of the window
  EXPECT_FALSE(batch.Project({0, 0, -6}, p, depth));  // behind the eye
}

TEST(TriangleBatchTest, BackFacesAreCulledWhenAsked) {
  TriangleBatch batch;
  batch.Begin(Camera(), {});
  // Clockwise seen from the camera: its front.
  batch.Add(V(-1, -1, 0), V(-1, 1, 0), V(1, 1, 0), engine::Color::white(), nullptr, true);
  EXPECT_EQ(batch.size(), 1u);
  batch.Add(V(-1, -1, 0), V(1, 1, 0), V(-1, 1, 0), engine::Color::white(), nullptr, true);
  EXPECT_EQ(batch.size(), 1u);
  batch.Add(V(-1, -1, 0), V(1, 1, 0), V(-1, 1, 0), engine::Color::white(), nullptr, false);
  EXPECT_EQ(batch.size(), 2u);
}

TEST(TriangleBatchTest, TrianglesCrossingTheNearPlaneAreCutNotDropped) {
  TriangleBatch batch;
  batch.Begin(Camera(), {});
  // One corner behind the eye: the part in front becomes a quad, two triangles.
  batch.Add(V(-1, 0, 0), V(0, 0, -10), V(1, 0, 0), engine::Color::white(), nullptr, false);
  EXPECT_EQ(batch.size(), 2u);
  // Wholly behind: nothing.
  batch.Add(V(-1, 0, -8), V(0, 1, -8), V(1, 0, -8), engine::Color::white(), nullptr, false);
  EXPECT_EQ(batch.size(), 2u);
}

TEST(TextTest, Utf8RoundTripsAndBadBytesBecomeReplacements) {
  std::string text = "Lv.10 チェック ♞";
  EXPECT_EQ(desktop::EncodeUtf8(desktop::DecodeUtf8(text)), text);
  EXPECT_EQ(desktop::DecodeUtf8("\xE3\x81").back(), 0xFFFDu);  // cut short
  EXPECT_EQ(desktop::DecodeUtf8("a\xFF" "b"), (std::vector<std::uint32_t>{'a', 0xFFFD, 'b'}));
}

TEST(TextTest, RichTextTagsAreStrippedButOtherAngleBracketsStay) {
  EXPECT_EQ(desktop::StripRichText("<color=yellow>RemoteConfig</color> <b>ok</b>"), "RemoteConfig ok");
  EXPECT_EQ(desktop::StripRichText("a < b > c"), "a < b > c");
  EXPECT_EQ(desktop::StripRichText("<size=40>big"), "big");
}

}  // namespace
