/*
 * Drives the static SoundManager interface against the headless audio backend, which logs events
 * instead of needing a sound device. Tests judge the outcome in three places: the event log, the
 * state of the audio sources, and the values in store::Prefs. Since Prefs is shared by the whole
 * process, the fixture closes it before and after each test, and a fresh harness boots the "Title"
 * scene in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/sound_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using Kind = engine::HeadlessAudio::Event::Kind;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closed before Boot, so nothing started by the boot sees a store that an earlier test left
    // open.
    store::Prefs::Close();
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Game", 1, [] {});
    h.Boot("Title");
  }
  void TearDown() override { store::Prefs::Close(); }
  engine::HeadlessAudio& audio() { return *engine::Audio::headless(); }
  // Counts over the whole log, not since the last call, so a count still at 1 after a second
  // PlayBgm proves that the track was not started again.
  int Count(Kind kind, const std::string& clip) {
    return static_cast<int>(std::count_if(audio().events().begin(), audio().events().end(),
                                          [&](const auto& e) { return e.kind == kind && e.clip == clip; }));
  }
  test_support::Harness h;
};

TEST_F(SoundTest, ThePoolHoldsEveryClipTheGameNames) {
  std::vector<std::string> se;
  for (auto& c : SoundManager::Pool().Se()) se.push_back(c->name);
  for (const char* name : {"button2", "cancel2", "piece_move1", "put2", "chess_piece_plastic_3", "promotion3", "result2"})
    EXPECT_NE(std::find(se.begin(), se.end(), name), se.end()) << name;
  EXPECT_FALSE(SoundManager::Pool().Bgm().empty());
  // One source per effect clip, each on a child of "Se" named after its clip.
  ASSERT_EQ(SoundManager::SeSources().size(), SoundManager::Pool().Se().size());
  // Sources are matched to clips by index, so this also relies on both lists sharing their order;
  // only the first entry is compared.
  EXPECT_EQ(SoundManager::SeSources()[0]->gameObject()->name(), SoundManager::Pool().Se()[0]->name);
  EXPECT_EQ(SoundManager::SeSources()[0]->transform()->parent()->gameObject()->name(), "Se");
}

TEST_F(SoundTest, TheSameTrackGoesOnButTheVolumeIsReset) {
  SoundManager::PlayBgm("bgm_game");
  // Moves the volume away from 1, so that the 1 expected below can only come from the second
  // PlayBgm.
  SoundManager::Volume::SetBgm(0.2f);
  SoundManager::PlayBgm("bgm_game");
  EXPECT_EQ(Count(Kind::Play, "bgm_game"), 1);
  EXPECT_FLOAT_EQ(SoundManager::BgmSource()->volume(), 1);
  EXPECT_FLOAT_EQ(store::Prefs::GetFloat(SoundManager::Volume::BgmKey), 1);
  EXPECT_TRUE(SoundManager::BgmSource()->loop());

  SoundManager::PlayBgm("no-such-track");  // the old track goes on
  EXPECT_EQ(SoundManager::BgmSource()->clip()->name, "bgm_game");
  SoundManager::PlayBgm("bgm_title");
  EXPECT_EQ(SoundManager::BgmSource()->clip()->name, "bgm_title");
  EXPECT_EQ(Count(Kind::Play, "bgm_title"), 1);
}

TEST_F(SoundTest, StoppingOneLoopingEffectLeavesTheOthers) {
  SoundManager::PlaySe("piece_move1", true);
  SoundManager::PlaySe("result2");
  SoundManager::StopSe("piece_move1");
  auto sources = SoundManager::SeSources();
  // Gives null for an unknown clip, and the checks below dereference the result, so look up only
  // names that the pool holds.
  auto find = [&](const std::string& n) {
    for (auto& s : sources)
      if (s->clip()->name == n) return s.get();
    return static_cast<engine::AudioSource*>(nullptr);
  };
  EXPECT_FALSE(find("piece_move1")->isPlaying());
  EXPECT_TRUE(find("result2")->isPlaying());
  // Stopping leaves the loop flag set on the source.
  EXPECT_TRUE(find("piece_move1")->loop());
  SoundManager::PlaySe("nothing");  // ignored
  SoundManager::StopSe();
  EXPECT_FALSE(find("result2")->isPlaying());
}

TEST_F(SoundTest, MutesStayOnTheSourcesAndOnlyTheEffectsMuteSaves) {
  test_support::TempDir dir("sound-test");
  auto path = dir / "prefs.dat";
  store::Prefs::Open(path);
  SoundManager::Mute::SetSe(true);
  SoundManager::PlaySe("button2");
  // A muted effect is still played and logged, with the mute flag in its event; back() needs
  // PlaySe to be the latest thing logged.
  EXPECT_TRUE(audio().events().back().mute);

  // Must stay after SetSe, whose save would otherwise come later than this write and spoil the
  // check of the old value below.
  SoundManager::Mute::SetBgm(true);
  EXPECT_TRUE(SoundManager::BgmSource()->mute());
  store::Prefs::Close();
  store::Prefs::Open(path);  // what reached the file
  EXPECT_EQ(store::Prefs::GetInt(SoundManager::Mute::SeKey), 1);
  // The music mute was written after the last save, so the file still holds the old value.
  EXPECT_EQ(store::Prefs::GetInt(SoundManager::Mute::BgmKey), 0);
  // The directory object dies when the test body ends, before TearDown runs, so the store is
  // closed here first.
  store::Prefs::Close();
}

TEST_F(SoundTest, ANewManagerAppliesTheStoredSettingsAndSurvivesSceneLoads) {
  // Both settings are stored before the test first asks for the manager, which has to pick them up
  // as it is created.
  store::Prefs::SetInt(SoundManager::Mute::BgmKey, 1);
  store::Prefs::SetFloat(SoundManager::Volume::SeKey, 0.5f);
  SoundManager* m = SoundManager::Instance();
  EXPECT_TRUE(SoundManager::BgmSource()->mute());
  EXPECT_FLOAT_EQ(SoundManager::SeSources()[0]->volume(), 0.5f);
  h.LoadScene("Game");
  EXPECT_EQ(SoundManager::Instance(), m);
  EXPECT_NE(m->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(SoundTest, PlaySoundStartsItsClipWhenEnabled) {
  auto* go = engine::GameObject::Create("Music");
  // Kept inactive while the component is added and its fields are filled in; SetActive(true) then
  // enables it with the clip name already set.
  go->SetActive(false);
  auto* ps = go->AddComponent<PlaySound>();
  ps->_bgm = true;
  ps->_name = "bgm_title";
  ps->_onEnable = true;
  go->SetActive(true);
  EXPECT_EQ(Count(Kind::Play, "bgm_title"), 1);
  ps->Stop();
  EXPECT_FALSE(SoundManager::BgmSource()->isPlaying());
}

}  // namespace
