/*
 * Opens and closes a dialog through its component and follows the animators, the close timer and
 * the active state of the dialog object. Build makes the dialog hidden, with or without its frame
 * and filter, and wires the close button to the component. Open shows it and starts the opening
 * animations; End, or a tap on the button, starts the timer that hides it when it runs out. Tests
 * step frames to land before, during or after that time.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/widgets/dialog_animations.h"
#include "frame/widgets/dialog_open_close.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_selectable.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

namespace ui = engine::ui;

// A dialog as the screens build it: a dark filter behind a frame with a close button.
class DialogTest : public ::testing::Test {
 protected:
  void Build(bool withFrame = true, bool withFilter = true, bool fast = false) {
    input.SetScreen(1080, 1920);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
    dialog = ui::CreateRect("Dialog", canvas->transform(), {1080, 1920})->gameObject();
    dialog->SetActive(false);
    if (withFilter) ui::CreateImage("Back Filter", dialog->transform(), {1080, 1920}, {0, 0, 0, 0.5f});
    // Without a frame the close button hangs from the dialog itself, so it can be tapped in every
    // layout.
    engine::Transform* frameParent = dialog->transform();
    if (withFrame) frameParent = ui::CreateImage("Frame", dialog->transform(), {800, 600})->transform();
    engine::Button* close = ui::CreateButton("Close", frameParent, {300, 100}, "Close");
    opener = dialog->AddComponent<DialogOpenClose>();
    opener->fast = fast;
    close->onClick().AddListener(opener, &DialogOpenClose::Tap);
    h.Step();
  }
  // Looks at direct children only and gives null when none has the name; callers use it for parts
  // they have built.
  engine::GameObject* Child(const std::string& name) {
    for (auto* c : dialog->children())
      if (c->name() == name) return c;
    return nullptr;
  }

  test_support::Harness h;
  test_support::InputScript input{h};
  engine::GameObject* dialog = nullptr;
  DialogOpenClose* opener = nullptr;
};

TEST_F(DialogTest, OpeningPlaysTheAuthoredOpenAnimationsOnFrameAndFilter) {
  Build();
  opener->Open();
  EXPECT_TRUE(dialog->activeSelf());
  ASSERT_TRUE(opener->frameAnim);
  ASSERT_TRUE(opener->backFilterAnim);
  ASSERT_TRUE(opener->dialogFrameOpenAnim);
  EXPECT_EQ(opener->frameAnim->runtimeAnimatorController(), opener->dialogFrameOpenAnim);
  EXPECT_EQ(opener->backFilterAnim->runtimeAnimatorController(), opener->dialogFilterOpenAnim);
  EXPECT_EQ(opener->dialogFrameCloseAnim->name, "DialogFrameCloseAnimation");
  // Read before a step, so it shows the scale at the very start of the animation.
  EXPECT_LT(Child("Frame")->transform()->localScale().x, 1);  // pops in from smaller
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Child("Frame")->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(Child("Back Filter")->GetComponent<engine::CanvasGroup>()->alpha(), 1);
}

// seconds is the expected closing time: 0.5 normally, and 0.5 / 1.5 = 1/3 for a fast dialog, whose
// animations run at one and a half speed.
struct CloseCase {
  const char* name;
  bool fast;
  float seconds;
};

class DialogClose : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DialogClose, EndTwiceClosesOnceAfterTheCloseTime) {
  Build(true, true, GetParam().fast);
  opener->Open();
  h.Step();
  ASSERT_TRUE(input.PressButton("Close"));
  float timer = opener->closeTimer;
  // The tolerance allows for time that has already run off since the press.
  EXPECT_NEAR(timer, GetParam().seconds, 0.02f);
  EXPECT_EQ(opener->frameAnim->runtimeAnimatorController(), opener->dialogFrameCloseAnim);
  h.Step();
  opener->End();  // a second close while the first runs changes nothing
  // A restarted timer would be back near its full time; a lower value shows that the first close
  // runs on.
  EXPECT_LT(opener->closeTimer, timer);
  int frames = 0;
  // The frame limit ends the loop even if the dialog never closes, and the time check below then
  // fails.
  while (dialog->activeSelf() && frames < 120) {
    h.Step();
    ++frames;
  }
  // The two extra frames stand for closing time that passed before the loop began to count.
  float shownFor = static_cast<float>(frames + 2) * h.frameTime();
  EXPECT_NEAR(shownFor, GetParam().seconds, 2.5f * h.frameTime());
  EXPECT_FALSE(opener->closeFlg);

  opener->Open();  // a new opening may close again
  // Open clears the marks of the last close; if they stayed set, the next End would be ignored as
  // a second tap.
  EXPECT_FALSE(opener->tapedFlg);
  opener->End();
  EXPECT_TRUE(opener->closeFlg);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DialogClose,
                         ::testing::Values(CloseCase{"Normal", false, 0.5f}, CloseCase{"Fast", true, 1.0f / 3.0f}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, FastDialogsAnimateAtOneAndAHalfSpeed) {
  Build(true, true, true);
  opener->Open();
  EXPECT_FLOAT_EQ(opener->frameAnim->speed(), 1.5f);
  EXPECT_FLOAT_EQ(opener->backFilterAnim->speed(), 1.5f);
}

TEST_F(DialogTest, ADialogWithoutFrameOrFilterAnimatesWhatItHasAndStillCloses) {
  Build(/*withFrame=*/false, /*withFilter=*/true);
  opener->Open();
  // The missing part simply has no animator, and the close must not depend on it.
  EXPECT_FALSE(opener->frameAnim);
  EXPECT_TRUE(opener->backFilterAnim);
  opener->End();
  // Longer than the closing time of 0.5 s.
  h.StepSeconds(0.6f);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(DialogTest, ADialogWithNeitherChildStillOpensAndCloses) {
  Build(false, false);
  opener->Open();
  EXPECT_TRUE(dialog->activeSelf());
  ASSERT_TRUE(input.PressButton("Close"));
  h.StepSeconds(0.6f);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(DialogTest, ReopeningWhileClosingKeepsTheDialogUp) {
  Build();
  opener->Open();
  opener->End();
  // Five frames in, the close is still running. The second after reopening is longer than what was
  // left of it, so a timer that had not been cancelled would have hidden the dialog.
  h.Step(5);
  opener->Open();
  h.StepSeconds(1);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(opener->frameAnim->runtimeAnimatorController(), opener->dialogFrameOpenAnim);
}

TEST(DialogAnimations, AFileWithoutAStateLineGivesNoController) {
  test_support::Harness h;
  // A track with no state to belong to gives null rather than an empty controller.
  EXPECT_EQ(DialogAnimations::Parse("Broken", "scale 0 1\n"), nullptr);
  // The # line is skipped, and the number after the state's name becomes its length.
  auto c = DialogAnimations::Parse("Ok", "# note\nstate Open 0.25\nalpha 0 1\n");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->states.size(), 1u);
  EXPECT_FLOAT_EQ(c->states[0].length, 0.25f);
}

}  // namespace
