/*
 * Exercises the button variants and helpers that sit on top of the engine's widgets: release
 * distance, long press, delayed unlocking, a picture that follows a toggle, and a sliding panel.
 * The shared fixture builds a canvas and counts clicks in one member, which the listeners reach
 * through this. Timing comes from stepping the harness, by frames or by seconds, so a test
 * controls exactly when a press, a release or a hide falls within a running delay or slide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/widgets/button_extention.h"
#include "frame/widgets/button_rect_set.h"
#include "frame/widgets/delayed_active_button.h"
#include "frame/widgets/slide_button.h"
#include "frame/widgets/toggle_image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_toggle.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

namespace ui = engine::ui;
using engine::Vector2;

class ButtonWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetScreen(1080, 1920);
    canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
  }
  // A 300 x 100 button at the screen's centre of the given kind, counting its clicks.
  template <class B>
  B* Make(const std::string& name) {
    engine::Button* plain = ui::CreateButton(name, canvas->transform(), {300, 100}, name);
    engine::GameObject* go = plain->gameObject();
    // CreateButton supplies the image and the label; its plain Button is removed so that B is the
    // one that answers the clicks. Tests step a frame after Make before they press.
    engine::Destroy(plain);
    auto* b = go->AddComponent<B>();
    // The new component is handed the image that the plain button left behind.
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    b->onClick().AddListener([this] { ++clicks; });
    return b;
  }
  test_support::Harness h;
  test_support::InputScript input{h};
  engine::GameObject* canvas = nullptr;
  const Vector2 centre{540, 960};
  int clicks = 0;
};

// releaseOffset is added to the centre, where the press happens. The cases place the distance
// limit between 30, which still clicks, and 50, which does not.
struct TapCase {
  const char* name;
  Vector2 releaseOffset;
  bool clicks;
};

class RectSetTaps : public ButtonWidgets, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RectSetTaps, ClicksOnlyWhenReleasedNearWhereItWasPressed) {
  Make<ButtonRectSet>("Row");
  h.Step();
  input.Press(centre);
  h.Step();
  Vector2 to{centre.x + GetParam().releaseOffset.x, centre.y + GetParam().releaseOffset.y};
  input.Move(to);
  h.Step();
  input.Release();
  h.Step();
  EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// The case names become part of the test names, so they may hold letters, digits and underscores
// but no spaces.
INSTANTIATE_TEST_SUITE_P(Releases, RectSetTaps,
                         ::testing::Values(TapCase{"SamePoint", {0, 0}, true}, TapCase{"ThirtyAway", {30, 0}, true},
                                           TapCase{"FiftyAway", {0, 50}, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonWidgets, ARectSetButtonLockedOrHiddenBeforeTheReleaseDoesNotClick) {
  auto* b = Make<ButtonRectSet>("Row");
  h.Step();
  input.Press(centre);
  h.Step();
  // Locked between press and release: the state at the release counts, not the one at the press.
  b->SetInteractable(false);
  input.Release();
  h.Step();
  EXPECT_EQ(clicks, 0);

  b->SetInteractable(true);
  input.Press(centre);
  h.Step();
  // Hiding has to drop the remembered press. Otherwise the button, once shown again, could take
  // the release of the tap at (100, 100) for its own.
  b->gameObject()->SetActive(false);
  input.Release();
  h.Step();
  b->gameObject()->SetActive(true);
  input.Tap({100, 100});  // a later release elsewhere does not count either
  EXPECT_EQ(clicks, 0);
  // A fresh press still works, so dropping the old one has not left the button stuck.
  ASSERT_TRUE(input.PressButton("Row"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonWidgets, AHeldButtonRepeatsAfterItsFirstDelayAndClicksOnRelease) {
  auto* b = Make<ButtonExtention>("Plus");
  int repeats = 0;
  b->onLongPress.AddListener([&repeats] { ++repeats; });
  h.Step();
  input.Press(centre);
  h.StepSeconds(0.45f);
  EXPECT_EQ(repeats, 0);
  // The range of 3 to 5 leaves room for one repeat more or less, depending on how the frames fall.
  h.StepSeconds(0.5f);  // 0.45 s past the first delay: four repeats at 0.1 s
  EXPECT_GE(repeats, 3);
  EXPECT_LE(repeats, 5);
  input.Release();
  h.Step();
  // A long press does not use up the click: the release still counts as one.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressing);
  int held = repeats;
  h.StepSeconds(1);
  EXPECT_EQ(repeats, held);

  // With repeating on, a hold of one second would pass the first delay and add to repeats.
  b->isEnabledLongPress = false;
  input.Press(centre);
  h.StepSeconds(1);
  input.Release();
  h.Step();
  EXPECT_EQ(repeats, held);
}

TEST_F(ButtonWidgets, ADelayedButtonUnlocksAfterItsTimeEachTimeItShows) {
  engine::Button* b = ui::CreateButton("Next", canvas->transform(), {300, 100}, "Next");
  b->onClick().AddListener([this] { ++clicks; });
  // Hidden while the component is added, so that button and activateTime are set before it is
  // first shown and starts its delay.
  b->gameObject()->SetActive(false);
  auto* delay = b->gameObject()->AddComponent<DelayedActiveButton>();
  delay->button = b;
  delay->activateTime = 0.5f;
  b->gameObject()->SetActive(true);
  EXPECT_FALSE(b->interactable());
  input.PressButton("Next");
  EXPECT_EQ(clicks, 0);
  h.StepSeconds(0.5f);
  EXPECT_TRUE(b->interactable());
  // Showing it again locks it again; the time already served does not carry over.
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  EXPECT_FALSE(b->interactable());
}

TEST_F(ButtonWidgets, AToggleImageShowsThePictureForItsState) {
  engine::Image* image = ui::CreateImage("Check", canvas->transform(), {50, 50});
  auto* toggle = image->gameObject()->AddComponent<engine::Toggle>();
  auto* ti = image->gameObject()->AddComponent<ToggleImage>();
  ti->img = image;
  ti->tog = toggle;
  ti->onimg = engine::Sprite::Create("on", {50, 50});
  ti->offimg = engine::Sprite::Create("off", {50, 50});
  // The picture is compared after a step, which gives the component a frame to follow the toggle.
  h.Step();
  EXPECT_EQ(image->sprite(), ti->onimg);
  toggle->SetIsOn(false);
  h.Step();
  EXPECT_EQ(image->sprite(), ti->offimg);
}

class SlidePanel : public ButtonWidgets {
 protected:
  void Build(float speed) {
    engine::Button* b = ui::CreateButton("Slide", canvas->transform(), {200, 100}, "^");
    panel = ui::CreateRect("Panel", canvas->transform(), {1080, 700});
    backdrop = ui::CreateImage("Backdrop", canvas->transform(), {1080, 1920}, {0, 0, 0, 0.5f});
    // The backdrop covers the screen and is made after the button, so as a raycast target it would
    // take the taps meant for the button.
    backdrop->SetRaycastTarget(false);
    slide = b->gameObject()->AddComponent<SlideButton>();
    slide->background = panel;
    slide->button = b;
    slide->backImage = backdrop;
    slide->target = b->transform();
    slide->moveSpeed = speed;
    b->onClick().AddListener(slide, &SlideButton::OnSlide);
    h.Step();
  }
  engine::RectTransform* panel = nullptr;
  engine::Image* backdrop = nullptr;
  SlideButton* slide = nullptr;
};

TEST_F(SlidePanel, ThePanelSlidesUpLockedAndStopsExactlyAtTheTop) {
  Build(50);
  ASSERT_TRUE(input.PressButton("Slide"));
  EXPECT_TRUE(slide->isUp);
  // Locked while the panel moves, so a second click cannot start a new slide halfway; the next
  // press has to wait for the end.
  EXPECT_FALSE(slide->button->interactable());
  // Angles are read back from 0 to 360, so a turn of -90 appears as 270.
  EXPECT_NEAR(slide->target->localEulerAngles().z, 270, 0.01f);  // -90
  h.Step(20);
  // 670 is not a multiple of the speed of 50, so landing exactly on it shows that the slide is
  // held at its end instead of running past.
  EXPECT_FLOAT_EQ(panel->localPosition().y, 670);
  EXPECT_FLOAT_EQ(backdrop->color().a, 0);
  EXPECT_TRUE(slide->button->interactable());
  ASSERT_TRUE(input.PressButton("Slide"));
  EXPECT_NEAR(slide->target->localEulerAngles().z, 90, 0.01f);
  h.Step(20);
  EXPECT_FLOAT_EQ(panel->localPosition().y, 0);
  EXPECT_FLOAT_EQ(backdrop->color().a, 0.5f);
}

TEST_F(SlidePanel, ANonPositiveSpeedJumpsToTheEndInsteadOfLockingTheButton) {
  // A speed of 0 would never bring the panel to its end, and the button would stay locked for
  // good.
  Build(0);
  slide->OnSlide();
  h.Step();
  EXPECT_TRUE(slide->button->interactable());
  EXPECT_FLOAT_EQ(panel->localPosition().y, 670);
  slide->moveSpeed = -5;
  slide->OnSlide();
  h.Step();
  EXPECT_TRUE(slide->button->interactable());
  EXPECT_FLOAT_EQ(panel->localPosition().y, 0);
}

TEST_F(SlidePanel, HidingThePanelMidSlideLeavesTheButtonUsable) {
  Build(5);
  slide->OnSlide();
  h.Step(3);
  // This hides the object that carries SlideButton, not the panel. After three frames at speed 5
  // the panel is still short of 670, yet hiding completes the slide and unlocks the button with no
  // further step.
  slide->gameObject()->SetActive(false);
  slide->gameObject()->SetActive(true);
  EXPECT_TRUE(slide->button->interactable());
  EXPECT_FLOAT_EQ(panel->localPosition().y, 670);
}

}  // namespace
