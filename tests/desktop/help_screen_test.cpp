/*
 * Builds the help and options screens in one small scene and checks them through their buttons,
 * switches and texts. The base fixture resets the stored settings and the language, then boots the
 * scene, so the tests start in English with both screens built. Help pages are turned by invoking
 * button handlers directly, while the option switches are tapped at their centre through scripted
 * input. Results are read twice, from what the widgets show and from what SaveData or the mute
 * settings hold.
 */
#include <gtest/gtest.h>

#include "frame/help.h"
#include "frame/localization.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_selectable.h"
#include "platform/store/prefs.h"
#include "scenes/help_screen.h"
#include "scenes/ui_kit.h"
#include "frame/sound_manager.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_build.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/screen_query.h"

namespace {

class HelpScreenTest : public ::testing::Test {
 protected:
  // Order matters here: preferences and texts are reset first, and the language is stored and
  // applied before Boot, so that the screens are built with English words. The scene callback
  // fills help and options, which are null until it has run.
  void SetUp() override {
    store::Prefs::Close();
    Localization::ResetInstance();
    engine::SceneManager::RegisterScene("Title", 0, [this] {
      engine::ui::CreateEventSystem();
      engine::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
      help = scenes::BuildHelpScreen(canvas);
      options = scenes::BuildOptionsScreen(canvas);
    });
    store::Prefs::SetInt("SaveData.LanguageKey", 0);
    SaveData::SetLanguage();
    h.Boot("Title");
    h.Step(2);
  }
  void TearDown() override {
    store::Prefs::Close();
    Localization::ResetInstance();
  }
  // Calls the handler without any pointer input. A missing button fails here, but the assertion
  // leaves only this helper and the calling test runs on.
  void Press(const std::string& name) {
    engine::GameObject* go = h.Find(name);
    ASSERT_NE(go, nullptr) << name;
    go->GetComponent<engine::Button>()->onClick().Invoke();
  }

  test_support::Harness h;
  HelpManager* help = nullptr;
  SettingManager* options = nullptr;
};

TEST_F(HelpScreenTest, PiecesAndRulePagesAreReachableByTheirButtons) {
  EXPECT_EQ(help->helpText->text(), Localization::GetText("t56"));
  EXPECT_NE(h.Find("PieceHelp"), nullptr);
  EXPECT_EQ(h.Find("RuleHelp"), nullptr);
  // Piece texts follow the button number: page 0 shows t56, so button 4 shows t60.
  Press("Select4");
  EXPECT_EQ(help->helpText->text(), Localization::GetText("t60"));
  EXPECT_NE(h.Find("Picture4"), nullptr);
  EXPECT_EQ(h.Find("Picture0"), nullptr);

  Press("RuleMode");
  ASSERT_NE(h.Find("RuleHelp"), nullptr);
  EXPECT_EQ(help->pageText->text(), "1/9");
  // Paging wraps both ways: back from 1/9 gives 9/9, then two steps forward pass 1/9 and end on
  // 2/9.
  Press("PrevPage");
  EXPECT_EQ(help->pageText->text(), "9/9");
  EXPECT_EQ(help->ruleText->text(), Localization::GetText("t71"));
  Press("NextPage");
  Press("NextPage");
  EXPECT_EQ(help->pageText->text(), "2/9");
}

TEST_F(HelpScreenTest, TheOptionsScreenShowsItselfWithTheStoredSettings) {
  EXPECT_TRUE(options->activeObject->activeSelf());
  EXPECT_FALSE(options->toggleJP->isOn());
  EXPECT_TRUE(options->toggleMode2D->isOn());
  // Changing the toggle from code must also store the choice and switch the texts at once, without
  // rebuilding the screen.
  options->toggleJP->SetIsOn(true);
  EXPECT_TRUE(SaveData::Japanese());
  EXPECT_EQ(Localization::GetText("t3"), "設定");
}

// The options screen clicked as a player would: each row's switch, by row and switch name.
class OptionsScreenTest : public HelpScreenTest {
 protected:
  // The row is found first because switch names repeat: BGM, SE and Mark each have a Box. Null if
  // either the row or the switch is missing.
  engine::GameObject* Switch(const std::string& row, const std::string& name) const {
    engine::GameObject* r = h.Find(row);
    engine::Transform* t = r ? r->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // Needs a switch with a place on the screen; otherwise it fails, naming row and switch, and taps
  // nothing. The step lets the tap take effect before the caller reads anything.
  void Click(const std::string& row, const std::string& name) {
    auto centre = test_support::WidgetCentre(Switch(row, name));
    ASSERT_TRUE(centre) << row << "/" << name;
    input.Tap(*centre);
    h.Step(1);
  }
  // What the switch says of its state, as drawn on it.
  std::string Reads(const std::string& row, const std::string& name) const {
    return test_support::TextOf(Switch(row, name)).value_or("<none>");
  }
  bool IsOn(const std::string& row, const std::string& name) const {
    return Switch(row, name)->GetComponent<engine::Toggle>()->isOn();
  }

  // Bound to h, which exists by then because the base class is constructed first.
  test_support::InputScript input{h};
};

TEST_F(OptionsScreenTest, EachPairIsOneChoiceThatWritesItsSetting) {
  // These are written behind the screen's back after it was built, so Init has to run again to
  // show them. Language stays English, so two pairs start on their first switch and the last pair
  // on its second.
  SaveData::SetChessAnimeFast(true);
  SaveData::SetMode2D(true);
  options->Init();
  h.Step(1);
  struct Pair {
    const char* row;
    const char* first;
    const char* second;
    // Reads true when the first switch is the chosen one; the second must always show the
    // opposite.
    bool (*stored)();
    const char* firstWord;
    const char* secondWord;
  };
  const Pair pairs[] = {{"AnimeSpeed", "AnimeFast", "AnimeSlow", &SaveData::ChessAnimeFast, "Fast", "Slow"},
                        {"BoardView", "Mode2D", "Mode3D", &SaveData::Mode2D, "2D", "3D"},
                        {"Language", "Japanese", "English", &SaveData::Japanese, "日本語", "English"}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.row);
    bool first = p.stored();
    EXPECT_EQ(IsOn(p.row, p.first), first);
    EXPECT_EQ(IsOn(p.row, p.second), !first);
    // Choose the one not chosen, then choose it again: the second click changes nothing.
    const char* other = first ? p.second : p.first;
    // Two independent toggles would fail on the second click, which would turn the chosen one off
    // and leave neither on.
    for (int click = 0; click < 2; ++click) {
      Click(p.row, other);
      EXPECT_EQ(p.stored(), !first);
      EXPECT_EQ(IsOn(p.row, p.first), !first);
      EXPECT_EQ(IsOn(p.row, p.second), first);
    }
    // Back to where it was, by the other switch of the pair.
    Click(p.row, first ? p.first : p.second);
    EXPECT_EQ(p.stored(), first);
    EXPECT_EQ(IsOn(p.row, p.first), first);
    EXPECT_EQ(IsOn(p.row, p.second), !first);
    // Each choice reads its word with a mark that says whether it is the chosen one.
    EXPECT_EQ(Reads(p.row, p.first), std::string(first ? SwitchLabel::kChosen : SwitchLabel::kNotChosen) +
                                         p.firstWord);
    EXPECT_EQ(Reads(p.row, p.second), std::string(first ? SwitchLabel::kNotChosen : SwitchLabel::kChosen) +
                                          p.secondWord);
  }
}

TEST_F(OptionsScreenTest, SwitchesReadOnOrOffInTheChosenLanguage) {
  EXPECT_EQ(Reads("BGM", "Box"), "On");  // no mute stored: music on
  Click("BGM", "Box");
  // The setting stores mute, the reverse of the label: the switch reads Off once Bgm() is true.
  EXPECT_TRUE(SoundManager::Mute::Bgm());
  EXPECT_EQ(Reads("BGM", "Box"), "Off");
  Click("Mark", "Box");
  // Mark's starting state is not assumed; the label only has to agree with what is stored after
  // the click.
  EXPECT_EQ(Reads("Mark", "Box"), SaveData::Mark() ? "On" : "Off");
  Click("Language", "Japanese");
  // One language change relabels the other rows while their states stay: BGM is still muted, SE
  // was never touched. The language names themselves are not translated.
  EXPECT_EQ(Reads("BGM", "Box"), "オフ");
  EXPECT_EQ(Reads("SE", "Box"), "オン");
  EXPECT_EQ(Reads("Language", "English"), std::string(SwitchLabel::kNotChosen) + "English");
  EXPECT_EQ(Reads("AnimeSpeed", "AnimeFast"), std::string(SwitchLabel::kChosen) + "速い");
}

}  // namespace
