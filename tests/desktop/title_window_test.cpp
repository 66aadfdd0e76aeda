// The title screen in a real window on a private X server: the menu is drawn, and a mouse click
// on the computer button reaches the match set-up screen.
#include <gtest/gtest.h>

#include <string>

#include "frame/save_data.h"
#include "frame/scene_loader.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "tests/desktop/window_fixture.h"

namespace {

class TitleWindowTest : public desktop_test::WindowFixture {
 protected:
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    SaveData::SetCPU(false);
    StartEngine();
    scenes::RegisterScenes();
    ASSERT_TRUE(window.Open(SoftwareWindow()));
    SaveData::SetLanguage();
    eng->Boot(scenes::kTitle);
    Frames(5);
  }

  static bool ButtonBlue(SDL_Color c) { return c.b > c.r + 60 && c.b > 120 && c.g > c.r; }
  static bool Light(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
};

TEST_F(TitleWindowTest, TheTitleIsDrawnAndTheComputerButtonOpensTheSetUp) {
  window.SaveScreenshot(Shot("title_window_test_title.bmp"));
  SDL_Rect title = WidgetRect("TitleText");
  SDL_Rect computer = WidgetRect("VsComputerButton");
  ASSERT_GT(computer.w, 20);
  // The title's letters, and a blue menu button with its light label.
  EXPECT_GT(Count(title, Light), 20);
  EXPECT_GT(Count(computer, ButtonBlue), computer.w * computer.h / 16);
  EXPECT_GT(Count(computer, Light), 10);

  Click({computer.x + computer.w / 2, computer.y + computer.h / 2});
  for (int i = 0; i < 120 && (engine::SceneManager::GetActiveScene().name() != scenes::kGameSetting ||
                              SceneLoader::IsActive());
       ++i)
    Frames(1);
  Frames(2);
  window.SaveScreenshot(Shot("title_window_test_setup.bmp"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), scenes::kGameSetting);
  EXPECT_TRUE(SaveData::CPU());
  SDL_Rect start = WidgetRect("StartButton");
  ASSERT_GT(start.w, 20);
  EXPECT_GT(Count(start, ButtonBlue), start.w * start.h / 16);
  // The computer is chosen: its choice is lit green.
  SDL_Rect cpu = WidgetRect("CpuToggle");
  EXPECT_GT(Count(cpu, [](SDL_Color c) { return c.g > c.r + 60 && c.g > c.b + 40; }), cpu.w * cpu.h / 16);
}

}  // namespace
