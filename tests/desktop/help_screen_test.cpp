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
#include "tests/support/harness.h"

namespace {

class HelpScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::Close();
    Localization::ResetInstance();
    engine::SceneManager::RegisterScene("Title", 0, [this] {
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
  Press("Select4");
  EXPECT_EQ(help->helpText->text(), Localization::GetText("t60"));
  EXPECT_NE(h.Find("Picture4"), nullptr);
  EXPECT_EQ(h.Find("Picture0"), nullptr);

  Press("RuleMode");
  ASSERT_NE(h.Find("RuleHelp"), nullptr);
  EXPECT_EQ(help->pageText->text(), "1/9");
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
  options->toggleJP->SetIsOn(true);
  EXPECT_TRUE(SaveData::Japanese());
  EXPECT_EQ(Localization::GetText("t3"), "設定");
}

}  // namespace
