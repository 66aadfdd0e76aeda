#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;

// The harness drives a scene as a player would: taps on widgets, reading their texts.
TEST(Harness, TapsAButtonThroughThePointerAndReadsText) {
  test_support::Harness h;
  engine::Screen::SetSize(1080, 1920);
  int clicks = 0;
  engine::SceneManager::RegisterScene("Menu", 0, [&] {
    engine::ui::CreateEventSystem();
    GameObject* canvas = engine::ui::CreateCanvas("Canvas");
    auto* label = engine::ui::CreateText("Count", canvas->transform(), "0");
    auto* button = engine::ui::CreateButton("Start", canvas->transform(), {300, 120}, "Start");
    button->transform()->SetLocalPosition({0, -400, 0});
    button->onClick().AddListener([&clicks, label] { label->SetText(std::to_string(++clicks)); });
  });
  h.Boot("Menu");
  h.Step();
  EXPECT_EQ(h.TextOf("Count"), "0");
  ASSERT_TRUE(h.TapObject("Start"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.TextOf("Count"), "1");
  // A tap beside it misses; a direct click works too.
  auto p = h.ScreenPointOf("Start");
  ASSERT_TRUE(p.has_value());
  h.TapAt({p->x + 400, p->y});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(h.ClickButton("Start"));
  EXPECT_EQ(h.TextOf("Count"), "2");
  GameObject::Find("Start")->SetActive(false);
  EXPECT_FALSE(h.ClickButton("Start"));
  EXPECT_EQ(h.TextOf("Nope"), std::nullopt);
}

TEST(Harness, StepsAFixedFrameTimeOnTheFakeClock) {
  test_support::Harness h(0.02f);
  h.Step(50);
  EXPECT_NEAR(engine::Time::time(), 1.0f, 1e-4);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.0f, 1e-4);
  EXPECT_EQ(engine::Time::frameCount(), 50);
  h.AdvanceClock(2);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 3.0f, 1e-4);
  EXPECT_NEAR(engine::Time::time(), 1.0f, 1e-4);
}

// ClickButton is a tap on the button's centre, so what covers the button or disables it stops the
// click just as it would stop a player.
TEST(Harness, ClickButtonTapsTheButtonSoACoverOrDisabledButtonTakesNoClick) {
  test_support::Harness h;
  engine::Screen::SetSize(1080, 1920);
  int clicks = 0;
  engine::Image* cover = nullptr;
  engine::Button* button = nullptr;
  engine::SceneManager::RegisterScene("Covered", 0, [&] {
    engine::ui::CreateEventSystem();
    GameObject* canvas = engine::ui::CreateCanvas("Canvas");
    button = engine::ui::CreateButton("Ok", canvas->transform(), {300, 120}, "Ok");
    button->onClick().AddListener([&clicks] { ++clicks; });
    GameObject* top = engine::ui::CreateCanvas("Dialog", {1080, 1920}, 0, 5);
    cover = engine::ui::CreateImage("Blocker", top->transform(), {0, 0}, engine::Color::clear());
    cover->rectTransform()->Stretch();
  });
  h.Boot("Covered");
  h.Step();
  EXPECT_TRUE(h.ClickButton("Ok"));
  EXPECT_EQ(clicks, 0);
  cover->gameObject()->SetActive(false);
  EXPECT_TRUE(h.ClickButton("Ok"));
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  EXPECT_TRUE(h.ClickButton("Ok"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(h.ClickButton("Canvas"));  // no button there
}

// Input fed between frames is what the next frame sees, through Update and LateUpdate alike,
// and it is gone the frame after.
TEST(Harness, InputFedBetweenFramesBelongsToTheWholeNextFrame) {
  struct Reader : engine::Component {
    std::vector<std::string> seen;
    void Update() override { Note("u"); }
    void LateUpdate() override { Note("l"); }
    void Note(const std::string& when) {
      if (engine::Input::GetMouseButtonDown(0)) seen.push_back(when + ":down");
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) seen.push_back(when + ":back");
    }
  };
  test_support::Harness h;
  auto* r = GameObject::Create("r")->AddComponent<Reader>();
  h.Step();
  engine::Input::PressTouch(0, {10, 10});
  h.Step();
  EXPECT_EQ(r->seen, (std::vector<std::string>{"u:down", "l:down"}));
  h.Step();
  EXPECT_EQ(r->seen.size(), 2u);
  h.ReleaseAt({10, 10});
  h.PressBackKey();
  EXPECT_EQ(r->seen, (std::vector<std::string>{"u:down", "l:down", "u:back", "l:back"}));
}

}  // namespace
