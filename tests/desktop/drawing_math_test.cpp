// The window's drawing helpers that need no window: projection, culling and near-plane cuts of
// the triangle batch, text decoding and rich-text stripping.
#include <gtest/gtest.h>

#include "platform/desktop/draw_commands.h"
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

// A frame's commands decide whether the window draws again: any change in what would be drawn
// must make two lists differ, and the same drawing recorded twice must compare equal.
TEST(DrawCommandsTest, EqualOnlyWhenEveryCallAndVertexIsTheSame) {
  auto frame = [](Uint8 alpha, float x, bool clip) {
    desktop::DrawCommands c;
    SDL_Rect r{0, 0, 10, 10};
    if (clip) c.SetClip(&r);
    c.FillRect(r, {1, 2, 3, 255}, SDL_BLENDMODE_NONE);
    TriangleBatch batch;
    batch.Begin(Camera(), {});
    batch.Add(V(-1, -1, 0), V(-1, 1, 0), V(x, 1, 0), engine::Color(1, 1, 1, alpha / 255.0f), nullptr, false);
    batch.Flush(c);
    c.SetClip(nullptr);
    return c;
  };
  EXPECT_TRUE(frame(255, 1, true) == frame(255, 1, true));
  EXPECT_FALSE(frame(255, 1, true) == frame(128, 1, true));   // a fade
  EXPECT_FALSE(frame(255, 1, true) == frame(255, 1.01f, true));  // a small move
  EXPECT_FALSE(frame(255, 1, true) == frame(255, 1, false));  // a clip
  desktop::DrawCommands joined, again;
  joined.Append(frame(255, 1, false));
  joined.Append(frame(255, 2, false));
  again.Append(frame(255, 1, false));
  again.Append(frame(255, 2, false));
  EXPECT_TRUE(joined == again);
  EXPECT_EQ(joined.vertexCount(), 6u);
  desktop::DrawCommands swapped;
  swapped.Append(frame(255, 2, false));
  swapped.Append(frame(255, 1, false));
  EXPECT_FALSE(joined == swapped);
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
