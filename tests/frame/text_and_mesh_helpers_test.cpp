/*
 * Tests three separate widget helpers: cutting UTF-8 text by characters, outlining a graphic by
 * repeating its mesh, and setting up a material for a blend mode. The text cases form a parameter
 * table. The outline test needs a booted harness and compares meshes built with and without the
 * effect. The blend test takes one material through several modes in turn, so settings left over
 * from the mode before would show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/widgets/blend_mode_utils.h"
#include "frame/widgets/circle_outline.h"
#include "frame/widgets/string_extensions.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "tests/support/harness.h"

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  // Counts code points, not bytes; zero or less gives no pieces rather than an error.
  int count;
  Pieces pieces;
};

class SubstringAtCount : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SubstringAtCount, CutsIntoPiecesOfCountCharacters) {
  EXPECT_EQ(StringExtensions::SubstringAtCount(GetParam().text, GetParam().count), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SubstringAtCount,
    ::testing::Values(SplitCase{"LastPieceShorter", "abcdefg", 3, {"abc", "def", "g"}},
                      SplitCase{"ExactMultiple", "abcdef", 2, {"ab", "cd", "ef"}},
                      SplitCase{"CountsCharactersNotBytes", "\xE5\xAF\xBE\xE5\xB1\x80\xE3\x81\xAEx", 2,
                                {"\xE5\xAF\xBE\xE5\xB1\x80", "\xE3\x81\xAEx"}},  // 対局のx
                      SplitCase{"EmptyText", "", 3, {}}, SplitCase{"ZeroCount", "abc", 0, {}},
                      SplitCase{"NegativeCount", "abc", -2, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CircleOutlineTest, DrawsShiftedShadowCopiesFirstAndTheGraphicLast) {
  test_support::Harness h;
  engine::GameObject* canvas = engine::ui::CreateCanvas("Canvas");
  engine::Text* text = engine::ui::CreateText("Label", canvas->transform(), "A");
  text->SetColor({1, 1, 1, 0.5f});
  // Built before the outline is added, because BuildMesh includes the effects of enabled
  // components.
  std::vector<engine::UIVertex> plain = text->BuildMesh();
  auto* outline = text->gameObject()->AddComponent<CircleOutline>();
  outline->m_EffectDistance = 2;
  std::vector<engine::UIVertex> verts = text->BuildMesh();
  // Four shifted copies plus the graphic itself. They lie end to end, so copy k starts at k * n
  // and the graphic at 4 * n.
  ASSERT_EQ(verts.size(), plain.size() * 5);
  size_t n = plain.size();
  // The first copy is shifted along +x, the second along +y; each in the effect colour with the
  // graphic's alpha applied (128 x 128 / 255).
  EXPECT_NEAR(verts[0].position.x, plain[0].position.x + 2, 1e-4);
  EXPECT_NEAR(verts[n].position.y, plain[0].position.y + 2, 1e-4);
  EXPECT_EQ(verts[0].color.r, 0);
  EXPECT_EQ(verts[0].color.a, 64);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(verts[4 * n + i].position.x, plain[i].position.x);
    EXPECT_EQ(verts[4 * n + i].color, plain[i].color);
  }
  // No copies must mean the plain mesh, not an empty one.
  outline->m_nEffectNumber = 0;
  EXPECT_EQ(text->BuildMesh().size(), n);
  // The count is restored first, so that only the disabled state can explain the plain mesh.
  outline->m_nEffectNumber = 4;
  outline->SetEnabled(false);
  EXPECT_EQ(text->BuildMesh().size(), n);
}

TEST(BlendModeUtilsTest, EachModeSetsItsTagBlendAndQueue) {
  engine::Material m;
  BlendModeUtils::SetBlendMode(m, BlendModeUtils::Mode::Fade);
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetInt("_DstBlend"), 10);
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(m.renderQueue(), 3000);
  BlendModeUtils::SetBlendMode(m, BlendModeUtils::Mode::Cutout);
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(m.renderQueue(), 2450);
  BlendModeUtils::SetBlendMode(m, BlendModeUtils::Mode::Transparent);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  // Coming after Transparent, this shows that Opaque actively undoes the earlier modes: the tag is
  // emptied, depth writing is on again and the keyword is cleared.
  BlendModeUtils::SetBlendMode(m, BlendModeUtils::Mode::Opaque);
  EXPECT_EQ(m.GetTag("RenderType"), "");
  EXPECT_EQ(m.GetInt("_ZWrite"), 1);
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(m.renderQueue(), -1);
}

}  // namespace
