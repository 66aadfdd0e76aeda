// Line breaking with the window's real fonts: Japanese marks that may not start a line take the
// character before them along to the next one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/font_finder.h"
#include "platform/desktop/text_renderer.h"

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts = desktop::FindFontFiles();
    if (fonts.main.empty()) GTEST_SKIP() << "no fonts on this machine";
    measure = std::make_unique<desktop::TextRenderer>(nullptr, fonts);
  }
  SDL_Point Measure(const std::string& text, int width = 0) { return measure->Measure(text, kSize, width); }

  static constexpr int kSize = 40;
  desktop::FontFiles fonts;
  std::unique_ptr<desktop::TextRenderer> measure;
};

// Each text of four characters is wrapped at the width of its first three, so the fourth starts
// the second line; when it is such a mark the third goes down with it, and the widest line is
// narrower than the three.
TEST_F(TextLayoutTest, MarksThatMayNotStartALineTakeTheCharacterBeforeThemAlong) {
  struct Case {
    const char* text;
    const char* head;  // the first three characters
    bool keptWhole;    // whether the first line holds all three
  };
  const Case cases[] = {
      {"あいう・", "あいう", false}, {"あいう。", "あいう", false}, {"あいうっ", "あいう", false},
      {"あいうー", "あいう", false}, {"あいうえ", "あいう", true},
  };
  for (const Case& c : cases) {
    const int width = Measure(c.head).x;
    const SDL_Point wrapped = Measure(c.text, width);
    EXPECT_EQ(wrapped.x == width, c.keptWhole) << c.text;
    EXPECT_GT(wrapped.y, Measure(c.head).y) << c.text;  // wrapped at all
  }
}

TEST_F(TextLayoutTest, AnOpeningBracketDoesNotEndALine) {
  // "あい「う": wrapped after three characters, the bracket goes down with what it opens.
  const int width = Measure("あい「").x;
  EXPECT_LT(Measure("あい「う", width).x, width);
}

}  // namespace
