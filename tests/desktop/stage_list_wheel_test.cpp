// The stage list in a real window: wheel events from the window system scroll the list under
// the pointer, as a player with a mouse expects.
#include <gtest/gtest.h>

#include <SDL.h>

#include "knighttour/knight_tour_manager.h"
#include "platform/engine/ui_scroll_rect.h"
#include "scenes/scene_list.h"
#include "tests/desktop/window_fixture.h"

namespace {

class StageListWheel : public desktop_test::WindowFixture {
 protected:
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    StartEngine();
    KnightTourManager::BoardTypeStatic = KnightTourManager::BoardType::Move3;
    scenes::RegisterScenes();
    ASSERT_TRUE(window.Open(SoftwareWindow()));
    eng->Boot("StageSelect");
    Frames(5);
  }
  static void PushWheel(SDL_Point at, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    SDL_PushEvent(&e);
  }
};

TEST_F(StageListWheel, WheelNotchesOverTheListScrollItAndBack) {
  auto* scroll = engine::GameObject::Find("StageScrollView")->GetComponent<engine::ScrollRect>();
  SDL_Rect view = WidgetRect("StageScrollView");
  SDL_Point centre{view.x + view.w / 2, view.y + view.h / 2};
  PushWheel(centre, -2);  // towards the user
  Frames(3);
  EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, 2 * scroll->scrollSensitivity());
  PushWheel(centre, 5);
  Frames(3);
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0, 0.01f);
  // Over the title, outside the list, the wheel moves nothing.
  SDL_Rect title = WidgetRect("TitleText");
  PushWheel({title.x + title.w / 2, title.y + title.h / 2}, -2);
  Frames(3);
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0, 0.01f);
}

}  // namespace
