/*
 * Checks that the desktop audio backend can play the clips listed in the sound table, and which
 * kinds of link the desktop app agrees to open. The first test boots a bare scene, installs its
 * mixer as the engine's audio backend and removes it at the end; the second calls a plain function
 * and needs no engine.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "frame/sound_pool.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/engine/audio.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "tests/support/harness.h"

namespace {

// The mixer on SDL's silent driver: every generated clip loads and plays, and stopping one
// source leaves the others alone.
TEST(MixerAudioTest, GeneratedClipsPlayAndStopPerSource) {
  // Has to precede the mixer, because SDL looks at this variable when audio is initialised; the
  // final 1 replaces a value already set.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  test_support::Harness h;
  engine::SceneManager::RegisterScene("Game", 0, [] {});
  h.Boot("Game");
  auto audio = std::make_shared<desktop::MixerAudio>();
  if (!audio->ok()) GTEST_SKIP() << "no audio driver";
  engine::Audio::SetBackend(audio);
  auto text = engine::Resources::ReadText("sound/sound_pool.tsv");
  ASSERT_TRUE(text.has_value());
  auto pool = SoundPool::FromList(*text);
  ASSERT_FALSE(pool->Se().empty());

  std::vector<engine::AudioSource*> sources;
  for (const auto& clip : pool->Se()) {
    auto* s = engine::GameObject::Create(clip->name)->AddComponent<engine::AudioSource>();
    s->SetClip(clip);
    // Looping keeps a short clip from ending by itself before the isPlaying checks below.
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << clip->name << " did not load";
    sources.push_back(s);
  }
  sources[0]->Stop();
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  engine::Audio::SetBackend(nullptr);
}

TEST(DesktopLinksTest, OnlyWebAndMailLinksAreOpened) {
  EXPECT_TRUE(desktop::OpenableUrl("https://example.com/app"));
  EXPECT_TRUE(desktop::OpenableUrl("mailto:support@example.com?subject=x"));
  EXPECT_FALSE(desktop::OpenableUrl("file:///etc/passwd"));
  EXPECT_FALSE(desktop::OpenableUrl("javascript:alert(1)"));
  EXPECT_FALSE(desktop::OpenableUrl(""));
}

}  // namespace
