// The update prompt's check, on its own component: when it opens and what the close button does.
#include "servicekit/market_induction.h"

#include <gtest/gtest.h>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

class MarketInductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    h.Boot("Empty");
    store::Prefs::DeleteAll();
    // Selects the Japanese half of the texts passed to DataSet, which is why the first test
    // expects "タイトル" and not "title".
    store::Prefs::SetInt(SaveData::JapaneseKey, 1);
    Debug::SetIsDebugBuild(true);
    // The announcement and its flags are static, so they outlive the component. Without this call
    // here and in TearDown, an announcement or an "already opened" mark from one test would decide
    // the next one.
    MarketInduction::ResetStatics();
    engine::GameObject* holder = engine::GameObject::Create("MarketInduction");
    market = holder->AddComponent<MarketInduction>();
    dialog = engine::GameObject::Create("Dialog");
    dialog->transform()->SetParent(holder->transform());
    // Starts hidden, so a later true from activeSelf can only come from the component having
    // opened it.
    dialog->SetActive(false);
    market->dialogObject = dialog;
    market->closeButton = engine::GameObject::Create("Close");
    market->titleText = engine::GameObject::Create("Title")->AddComponent<engine::Text>();
    market->titleSubText = engine::GameObject::Create("Message")->AddComponent<engine::Text>();
    h.Step();
  }
  void TearDown() override {
    MarketInduction::ResetStatics();
    store::Prefs::DeleteAll();
  }
  // Passes both languages, message before title, and leaves the argument between show and force at
  // 0. DataSet only stores the announcement; the dialog reacts on the next Step.
  void Announce(const char* version, int show, int force) {
    MarketInduction::DataSet(version, "メッセージ", "message", "タイトル", "title", show, 0, force);
  }

  test_support::Harness h;
  test_support::LogCapture log;
  MarketInduction* market = nullptr;
  engine::GameObject* dialog = nullptr;
};

TEST_F(MarketInductionTest, TheSameVersionAsTheAppShowsNothing) {
  engine::Application::SetVersion("1.0.0");
  Announce("1.0.0", 1, 0);
  h.Step();
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(MarketInduction::ShowStart);
  EXPECT_TRUE(log.Contains("更新なし"));
  // The texts follow the language all the same.
  EXPECT_EQ(market->titleText->text(), "タイトル");
  EXPECT_EQ(market->titleSubText->text(), "メッセージ");
}

TEST_F(MarketInductionTest, ANewerVersionOpensOnceARun) {
  engine::Application::SetVersion("1.0");
  Announce("1.1", 0, 0);  // not to be shown
  h.Step();
  EXPECT_FALSE(dialog->activeSelf());
  Announce("1.1", 1, 0);
  h.Step();
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(MarketInduction::MarketUpdateFlg);
  market->NoButton();
  EXPECT_FALSE(market->gameObject()->activeSelf());
  EXPECT_FALSE(MarketInduction::MarketUpdateFlg);
  // NoButton switched off the component's own object. Unless it is switched on again it might not
  // run at all, and the last check would pass without testing the once-a-run rule.
  market->gameObject()->SetActive(true);
  dialog->SetActive(false);
  Announce("1.2", 1, 0);  // a second announcement in the same run
  h.Step();
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(log.Count("更新あり"), 1);
}

TEST_F(MarketInductionTest, AForcedAnnouncementHidesTheCloseButtonEvenWhenNothingShows) {
  engine::Application::SetVersion("2.0");
  // 1.0 is older than the app's 2.0, so the dialog stays shut although show is 1. The close button
  // follows force alone, and the next announcement with force 0 brings it back.
  Announce("1.0", 1, 1);
  h.Step();
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(market->closeButton->activeSelf());
  Announce("1.0", 1, 0);
  h.Step();
  EXPECT_TRUE(market->closeButton->activeSelf());
}

TEST_F(MarketInductionTest, AnAnnouncementWithoutAVersionIsNeverNewer) {
  MarketInduction::DataSet(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 0, 0);
  h.Step();
  EXPECT_FALSE(dialog->activeSelf());
  // The missing title ends up as an empty text on the label.
  EXPECT_EQ(market->titleText->text(), "");
}

}  // namespace
