// The in-game settings window clicked as a player would: the choice pairs and the on/off
// switches write their settings, the board follows, and every switch reads its state.
#include "frame/localization.h"
#include "frame/options.h"
#include "frame/sound_manager.h"
#include "platform/engine/transform.h"
#include "tests/play/game_fixture.h"
#include "tests/support/screen_query.h"

namespace {

// Every test starts on the 2D board in Japanese with the settings window already open, so the
// first texts read are the Japanese ones.
class SettingsWindowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The choices are saved before Boot so that the game comes up with them; the first
    // expectations of both tests depend on that start.
    SaveData::SetMode2D(true);
    SaveData::SetJapanese(true);
    SaveData::SetLanguage();
    Boot();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    harness->Step(1);
    ASSERT_TRUE(input->PressButton("SettingButton"));
    harness->Step(1);
  }
  // Looks up the row first and the switch inside it, because a name such as "Box" occurs in
  // several rows. Null when the row or the switch is missing.
  engine::GameObject* Switch(const std::string& row, const std::string& name) const {
    engine::GameObject* r = harness->Find(row);
    engine::Transform* t = r ? r->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // Taps the middle of the widget through the input script, then steps one frame so that the
  // caller sees the effect. A failed ASSERT here leaves only this helper, not the test.
  void Click(const std::string& row, const std::string& name) {
    auto centre = test_support::WidgetCentre(Switch(row, name));
    ASSERT_TRUE(centre) << row << "/" << name;
    input->Tap(*centre);
    harness->Step(1);
  }
  std::string Reads(const std::string& row, const std::string& name) const {
    return test_support::TextOf(Switch(row, name)).value_or("<none>");
  }
  // The expected text is looked up at the time of the call, so it follows the language in use.
  std::string Marked(const char* mark, const char* key) const { return mark + Localization::GetText(key); }
};

}  // namespace

TEST_F(SettingsWindowTest, ChoicePairsSwitchTheBoardAndTheLanguage) {
  EXPECT_EQ(Reads("BoardView", "Mode2D"), Marked(SwitchLabel::kChosen, "t114"));
  EXPECT_EQ(Reads("BoardView", "Mode3D"), Marked(SwitchLabel::kNotChosen, "t115"));
  Click("BoardView", "Mode3D");
  EXPECT_FALSE(SaveData::Mode2D());
  EXPECT_TRUE(pm->board3D->activeSelf());
  EXPECT_FALSE(pm->board2D->activeSelf());
  EXPECT_EQ(Reads("BoardView", "Mode3D"), Marked(SwitchLabel::kChosen, "t115"));
  Click("BoardView", "Mode3D");  // already chosen: stays 3D
  EXPECT_FALSE(SaveData::Mode2D());
  EXPECT_TRUE(pm->board3D->activeSelf());
  Click("BoardView", "Mode2D");
  EXPECT_TRUE(SaveData::Mode2D());
  EXPECT_TRUE(pm->board2D->activeSelf());

  EXPECT_EQ(Reads("Mark", "Box"), "オン");
  Click("Language", "English");
  EXPECT_FALSE(SaveData::Japanese());
  EXPECT_EQ(input->TextOf("ResignButton"), "Resign");
  EXPECT_EQ(Reads("Mark", "Box"), "On");
  // Language names are literals here because each is written in its own language whichever one is
  // chosen.
  EXPECT_EQ(Reads("Language", "English"), std::string(SwitchLabel::kChosen) + "English");
  EXPECT_EQ(Reads("Language", "Japanese"), std::string(SwitchLabel::kNotChosen) + "日本語");

  // Slow comes first, so the click on fast has a change to make whatever the starting speed was.
  Click("AnimeSpeed", "AnimeSlow");
  EXPECT_FALSE(SaveData::ChessAnimeFast());
  Click("AnimeSpeed", "AnimeFast");
  EXPECT_TRUE(SaveData::ChessAnimeFast());
}

TEST_F(SettingsWindowTest, OnOffSwitchesReadTheirStateAndWriteIt) {
  for (const char* row : {"BGM", "SE", "Mark", "Dominance", "Anime"}) {
    SCOPED_TRACE(row);
    auto* toggle = Switch(row, "Box")->GetComponent<engine::Toggle>();
    // The start state is read, not assumed, because the rows differ: one click leaves Mark off but
    // Dominance on.
    bool before = toggle->isOn();
    EXPECT_EQ(Reads(row, "Box"), Localization::GetText(before ? "t119" : "t120"));
    Click(row, "Box");
    EXPECT_NE(toggle->isOn(), before);
    EXPECT_EQ(Reads(row, "Box"), Localization::GetText(before ? "t120" : "t119"));
  }
  // The loop checks only the widget and its text; these lines check what one click for each row
  // wrote to the settings.
  EXPECT_TRUE(SoundManager::Mute::Bgm());
  EXPECT_TRUE(SoundManager::Mute::Se());
  EXPECT_FALSE(SaveData::Mark());
  EXPECT_TRUE(SaveData::Dominance());
  EXPECT_TRUE(SaveData::ChessAnime());  // the fixture starts with animation off
}
