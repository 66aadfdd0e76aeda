// The title screen in a real window on a private X server: the menu is drawn, and a mouse click
// on the computer button reaches the match set-up screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/scene_loader.h"
#include "platform/desktop/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "tests/desktop/xvfb_display.h"

namespace {

class TitleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb = std::make_unique<desktop_test::XvfbDisplay>();
    if (!xvfb->ok()) GTEST_SKIP() << "Xvfb is not available";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    store::Prefs::Close();
    Localization::ResetInstance();
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    SaveData::SetCPU(false);
    eng = std::make_unique<engine::Engine>(std::make_shared<engine::FakeClock>());
    scenes::RegisterScenes();
    desktop::WindowOptions options;
    options.software = true;
    options.vsync = false;
    ASSERT_TRUE(window.Open(options));
    SaveData::SetLanguage();
    eng->Boot(scenes::kTitle);
    Frames(5);
  }
  void TearDown() override {
    window.Close();
    eng.reset();
    store::Prefs::Close();
    Localization::ResetInstance();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents();
      eng->Step(1 / 60.0f);
      window.Render();
    }
  }
  void Click(SDL_Point p) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = p.x;
      e.button.y = p.y;
      e.button.clicks = 1;
      SDL_PushEvent(&e);
      Frames(3);
    }
  }
  // Window pixels (top-left origin) of a widget's rectangle.
  SDL_Rect WidgetRect(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return {-1, -1, 0, 0};
    engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
    return {static_cast<int>(r.x), window.height() - static_cast<int>(r.y + r.height), static_cast<int>(r.width),
            static_cast<int>(r.height)};
  }
  // Pixels of a rectangle (every other one) that match a test.
  template <class Test>
  int Count(SDL_Rect r, Test test) {
    int n = 0;
    for (int y = r.y + 2; y < r.y + r.h - 2; y += 2)
      for (int x = r.x + 2; x < r.x + r.w - 2; x += 2) {
        SDL_Color px;
        if (window.ReadPixel(x, y, px) && test(px)) ++n;
      }
    return n;
  }
  static bool ButtonBlue(SDL_Color c) { return c.b > c.r + 60 && c.b > 120 && c.g > c.r; }
  static bool Light(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
  static std::string Shot(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

  std::unique_ptr<desktop_test::XvfbDisplay> xvfb;
  std::unique_ptr<engine::Engine> eng;
  desktop::Window window;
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
