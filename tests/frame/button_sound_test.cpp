/*
 * Checks which clip a button's sound component plays, by counting play events recorded by the
 * headless audio. The button is pressed once in the frame it was made and again after a step, so
 * the counts show that the first press stayed silent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/sound_manager.h"
#include "frame/widgets/button_sound.h"
#include "platform/engine/audio.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_selectable.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

using Kind = engine::HeadlessAudio::Event::Kind;

// Counts over the whole recording, so results add up through a test and are not per press.
int Plays(const std::string& clip) {
  auto& events = engine::Audio::headless()->events();
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.kind == Kind::Play && e.clip == clip; }));
}

TEST(ButtonSoundTest, SilentInItsFirstFrameThenTheClickOrCancelSound) {
  // Closed at both ends, so that an open store is not carried into or out of the test.
  store::Prefs::Close();
  test_support::Harness h;
  test_support::InputScript input{h};
  input.SetScreen(1080, 1920);
  engine::SceneManager::RegisterScene("Title", 0, [] {});
  h.Boot("Title");
  engine::GameObject* canvas = engine::ui::CreateCanvas("Canvas");
  engine::ui::CreateEventSystem();
  engine::Button* ok = engine::ui::CreateButton("Ok", canvas->transform(), {300, 100}, "OK");
  auto* sound = ok->gameObject()->AddComponent<ButtonSound>();
  ok->onClick().AddListener([sound] { sound->Play(false); });

  ok->Press();  // pressed while the screen builds
  EXPECT_EQ(Plays("button2"), 0);
  h.Step();
  ASSERT_TRUE(input.PressButton("Ok"));
  EXPECT_EQ(Plays("button2"), 1);
  // The flag picks the clip: true plays the cancel sound, false the ordinary click.
  sound->Play(true);
  EXPECT_EQ(Plays("cancel2"), 1);
  store::Prefs::Close();
}

}  // namespace
