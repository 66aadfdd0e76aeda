/*
 * Drives the options panel and the help screen through their public fields and handlers, without a
 * UI layout. The panel shows the stored settings and its switches write them back through
 * SaveData, where a language change also reaches the registered texts. Help moves through rule
 * pages and shows one description per piece, taken from Localization. Checks of the initial state
 * follow a step, and the objects have to be wired up before it.
 */
#include <gtest/gtest.h>

#include "frame/help.h"
#include "frame/localization.h"
#include "frame/localization_text.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"

namespace {

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::Close();
    Localization::ResetInstance();
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Game", 1, [] {});
    h.Boot("Title");
  }
  void TearDown() override {
    store::Prefs::Close();
    Localization::ResetInstance();
  }
  engine::Toggle* NewToggle(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Toggle>(); }
  // The caller must step once before it reads the initial switches; tests that call a handler
  // directly need no step.
  SettingManager* NewPanel() {
    auto* go = engine::GameObject::Create("Options");
    auto* sm = go->AddComponent<SettingManager>();
    sm->activeObject = engine::GameObject::Create("Window");
    sm->toggleBGM = NewToggle("BGM");
    sm->toggleSe = NewToggle("SE");
    sm->toggleAnime = NewToggle("Anime");
    sm->toggleJP = NewToggle("JP");
    sm->toggleUS = NewToggle("US");
    return sm;
  }
  test_support::Harness h;
};

TEST_F(OptionsTest, SwitchesShowTheStoredSettingsOutsideTheGame) {
  // The key stores a mute, so 1 shows the effects switch as off, while language 0 turns JP off and
  // US on.
  store::Prefs::SetInt(SoundManager::Mute::SeKey, 1);
  store::Prefs::SetInt("SaveData.LanguageKey", 0);
  SettingManager* sm = NewPanel();
  h.Step(1);
  EXPECT_TRUE(sm->activeObject->activeSelf());
  EXPECT_TRUE(sm->toggleBGM->isOn());  // no music mute stored: music on
  EXPECT_FALSE(sm->toggleSe->isOn());
  EXPECT_FALSE(sm->toggleJP->isOn());
  EXPECT_TRUE(sm->toggleUS->isOn());
}

TEST_F(OptionsTest, TheLanguageSwitchChangesEveryRegisteredTextAtOnce) {
  store::Prefs::SetInt("SaveData.LanguageKey", 1);
  SaveData::SetLanguage();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  auto* lt = label->gameObject()->AddComponent<LocalizationText>();
  lt->key = "t31";
  lt->SetEnabled(false);
  lt->SetEnabled(true);
  EXPECT_EQ(label->text(), "チェックメイト");
  SettingManager* sm = NewPanel();
  // Turning the JP switch off selects English, and the label changes with no step in between.
  sm->ToggleModeJP(false);
  EXPECT_EQ(label->text(), "Checkmate");
  EXPECT_FALSE(SaveData::Japanese());
}

TEST_F(OptionsTest, AnimationCannotBeSwitchedOffWhileTheBoardIsBusy) {
  SettingManager* sm = NewPanel();
  bool busy = true;
  // Reads busy by reference, so clearing the flag later frees the switch without a new callback.
  sm->pieceManager = [&] { return busy; };
  SaveData::SetChessAnime(true);
  // Mimics the tap: the switch already shows off when its handler runs. While busy, the handler
  // has to turn it back on and leave the stored setting alone.
  sm->toggleAnime->SetIsOnWithoutNotify(false);
  sm->ToggleAnime(false);
  EXPECT_TRUE(sm->toggleAnime->isOn());
  EXPECT_TRUE(SaveData::ChessAnime());
  busy = false;
  sm->ToggleAnime(false);
  EXPECT_FALSE(SaveData::ChessAnime());
}

TEST_F(OptionsTest, InTheGameThePanelWaitsForTheController) {
  h.LoadScene("Game");
  SettingManager* sm = NewPanel();
  auto* inGame = engine::GameObject::Create("GameOnly");
  inGame->SetActive(false);
  sm->gameDispList.push_back(inGame);
  sm->gameDispList.push_back(nullptr);  // empty entries are skipped
  h.Step(1);
  // In the Game scene the window starts hidden, but the objects in gameDispList are shown.
  EXPECT_FALSE(sm->activeObject->activeSelf());
  EXPECT_TRUE(inGame->activeSelf());
}

class HelpTest : public OptionsTest {
 protected:
  // Lists and texts are filled before the step, which brings up rule page 1 and the pawn. The nine
  // rule objects match the 9 in 1/9, and the six buttons take piece types 0 to 5, where 0 is the
  // pawn and 4 the queen.
  HelpManager* NewHelp() {
    auto* hm = engine::GameObject::Create("Help")->AddComponent<HelpManager>();
    hm->helpText = engine::GameObject::Create("HelpText")->AddComponent<engine::Text>();
    hm->ruleText = engine::GameObject::Create("RuleText")->AddComponent<engine::Text>();
    hm->pageText = engine::GameObject::Create("PageText")->AddComponent<engine::Text>();
    for (int i = 0; i < 9; ++i) hm->ruleObjectList.push_back(engine::GameObject::Create("Rule" + std::to_string(i)));
    for (int i = 0; i < 6; ++i) {
      hm->helpObjectList.push_back(engine::GameObject::Create("Piece" + std::to_string(i)));
      auto* select = engine::GameObject::Create("Select")->AddComponent<HelpSelect>();
      select->komaType = static_cast<ChessPieceType>(i);
      select->image = select->gameObject()->AddComponent<engine::Image>();
      select->helpManager = hm;
      hm->helpSelectList.push_back(select);
    }
    Localization::Initialize("English");
    h.Step(1);
    return hm;
  }
};

TEST_F(HelpTest, RulePagesWrapBothWays) {
  HelpManager* hm = NewHelp();
  EXPECT_EQ(hm->pageText->text(), "1/9");
  // Index 0 minus 1 wraps to 8, shown as 9/9; the later change of 1 from 8 wraps back to 0.
  hm->RuleCountChange(-1);
  EXPECT_EQ(hm->pageText->text(), "9/9");
  EXPECT_TRUE(hm->ruleObjectList[8]->activeSelf());
  EXPECT_FALSE(hm->ruleObjectList[0]->activeSelf());
  EXPECT_EQ(hm->ruleText->text(), Localization::GetText("t71"));
  hm->RuleCountChange(1);
  EXPECT_EQ(hm->pageText->text(), "1/9");
}

TEST_F(HelpTest, PieceButtonsSelectOneDescription) {
  HelpManager* hm = NewHelp();
  EXPECT_EQ(hm->helpText->text(), Localization::GetText("t56"));  // pawn first
  EXPECT_TRUE(hm->helpObjectList[0]->activeSelf());
  hm->helpSelectList[4]->HelpManager();  // queen
  EXPECT_EQ(hm->helpText->text(), Localization::GetText("t60"));
  EXPECT_EQ(hm->helpSelectList[4]->image->color(), engine::Color::white());
  EXPECT_NE(hm->helpSelectList[0]->image->color(), engine::Color::white());
  // A marker text: had the second tap written the description again, it would be gone.
  hm->helpText->SetText("unchanged");
  hm->HelpSelectTap(ChessPieceType::Queen);  // already selected: nothing happens
  EXPECT_EQ(hm->helpText->text(), "unchanged");
}

}  // namespace
