/*
 * Checks the result panel by itself, without a game behind it. SetUp builds the objects the panel
 * points to and wires them by hand; the tests then call SetResult, RateCheck, InitNetPlay or
 * Disconnect and read which objects are active, what they show and how the counters moved. The
 * knight's tour hooks, the rating thresholds, the stored preferences and the localization outlive
 * a single test, so they are reset both before and after each one. Results are passed as codes: 0
 * is a win, 1 a loss and 2 a draw.
 */
#include <gtest/gtest.h>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "play/change_result_ui.h"
#include "servicekit/general.h"
#include "servicekit/second_rate_dialog.h"
#include "tests/support/harness.h"

namespace {

class ChangeResultUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::Close();
    Localization::ResetInstance();
    ChangeResultUI::Knight() = {};
    // The rating tests count from these values: the prompt is due from the third counted result
    // on, and after losses and draws as well as wins.
    GeneralController::RateDialogShowCount = 3;
    GeneralController::RateDialogShowWin = 0;
    engine::SceneManager::RegisterScene("Game", 0, [] {});
    h.Boot("Game");
    Localization::Initialize("English");
    auto* go = engine::GameObject::Create("ResultPanel");
    panel = go->AddComponent<ChangeResultUI>();
    panel->lightUI = Child("Light");
    // The order matters, as the result code is the index: a loss, code 1, must show the second
    // picture.
    for (const char* name : {"Win", "Lose", "Draw"}) panel->resultImages.push_back(engine::Sprite::Create(name, {8, 8}));
    panel->resultImageObj = Child("Picture")->AddComponent<engine::Image>();
    panel->resultTextObj = Child("Reason")->AddComponent<engine::Text>();
    panel->kifuSaveButton = Child("Save");
    panel->retryButtonKnight = Child("RetryKnight");
    panel->stageMaxTextFrame = Child("StageMax");
    panel->retryText = Label("RetryText", "t33");
    panel->retryButton = Child("Retry");
    panel->backButton = Child("Back");
    // A position of its own, so that a test can tell when the title button has been moved into
    // this button's place.
    panel->backButton->transform()->SetLocalPosition({0, -400, 0});
    panel->titleButton = Child("Title");
    panel->titleButtonText = Label("TitleText", "t34");
    panel->retryDialog = Child("RetryDialog");
    // Starts hidden, so that finding it active later proves that Disconnect opened it.
    panel->retryDialog->SetActive(false);
    panel->retryDialogText = Label("DialogText", "net5");
    panel->retryDialogButtonText = Label("DialogButton", "t16");
    flow = Child("RateFlow")->AddComponent<SecondRateDialog>();
    flow->dialog1 = Child("RateAsk");
    flow->dialog1->SetActive(false);
    panel->secondRateDialog = flow;
    // Switched off last, once everything is wired; SetResult has to bring the panel up by itself.
    go->SetActive(false);
  }
  void TearDown() override {
    ChangeResultUI::Knight() = {};
    GeneralController::RateDialogShowCount = 3;
    GeneralController::RateDialogShowWin = 0;
    store::Prefs::Close();
    Localization::ResetInstance();
  }
  engine::GameObject* Child(const char* name) { return engine::GameObject::Create(name); }
  // The key can be set only after the component has been added, so the component is switched off
  // and on again to be enabled with its key in place. The Text is added first because Shown reads
  // the result from it.
  LocalizationText* Label(const char* name, const char* key) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Text>();
    auto* lt = go->AddComponent<LocalizationText>();
    lt->key = key;
    lt->SetEnabled(false);
    lt->SetEnabled(true);
    return lt;
  }
  std::string Shown(const engine::Ref<LocalizationText>& lt) { return lt->GetComponent<engine::Text>()->text(); }

  test_support::Harness h;
  ChangeResultUI* panel = nullptr;
  SecondRateDialog* flow = nullptr;
};

TEST_F(ChangeResultUITest, AGameWithoutPliesOffersNoSaveAndPlaysTheJingleOverQuietMusic) {
  // With 0 plies there is nothing to save, so the save button hides; the 12 plies further down
  // bring it back. The light goes with the result instead: off for this loss, on for the win.
  panel->SetResult(1, 0, "Resignation", true, false);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->kifuSaveButton->activeSelf());
  EXPECT_FALSE(panel->lightUI->activeSelf());
  EXPECT_EQ(panel->resultImageObj->sprite(), panel->resultImages[1]);
  EXPECT_EQ(panel->resultTextObj->text(), "Resignation");
  EXPECT_FLOAT_EQ(SoundManager::Volume::Bgm(), 0.2f);
  auto played = engine::Audio::headless()->Played();
  EXPECT_NE(std::find(played.begin(), played.end(), "result2"), played.end());

  panel->SetResult(0, 12, "Checkmate", true, false);
  EXPECT_TRUE(panel->kifuSaveButton->activeSelf());
  EXPECT_TRUE(panel->lightUI->activeSelf());
}

// The flow's gate: open once, then shut; "later" on the rating dialog opens it again.
void ReopenGate() { SecondRateDialog::SetSecondAppRateFlg(0); }

TEST_F(ChangeResultUITest, TheRatingPromptIsAskedFromTheThresholdOn) {
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(panel->RateCheck(1));
  EXPECT_FALSE(flow->dialog1->activeSelf());
  EXPECT_TRUE(panel->RateCheck(1));  // the third counted result, a loss: win-only is off
  EXPECT_TRUE(flow->dialog1->activeSelf());
  // Both counters still advance behind the shut gate: two results below the threshold, the one
  // that opened the prompt and this one make 4.
  EXPECT_FALSE(panel->RateCheck(0));  // asked on every later result, but the flow opens once
  EXPECT_EQ(SaveData::AppRateCount(), 4);
  EXPECT_EQ(SecondRateDialog::SecondAppRateCount(), 4);

  ReopenGate();
  // From here only a win may open the prompt, but the draw is counted all the same: 4 becomes 5
  // with the draw and 6 with the win.
  GeneralController::RateDialogShowWin = 1;
  EXPECT_FALSE(panel->RateCheck(2));  // a draw passes its code and stays shut
  EXPECT_TRUE(panel->RateCheck(0));   // the next win opens it
  EXPECT_EQ(SaveData::AppRateCount(), 6);

  // The gate is opened on purpose, so that only the rules under test can keep the prompt shut. The
  // flag still being 0 at the end shows that neither call opened it.
  ReopenGate();
  panel->SetResult(0, 5, "", false, true);  // the knight's tour does not count
  EXPECT_EQ(SaveData::AppRateCount(), 6);
  GeneralController::RateDialogShowCount = -1;  // the server turned the check off
  panel->SetResult(0, 5, "", true, false);
  EXPECT_EQ(SaveData::AppRateCount(), 6);
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 0);
}

TEST_F(ChangeResultUITest, KnightsTourLayout) {
  // Returning false tells the panel that no stage follows. The hook sits in shared state and stays
  // set for the second result too, until TearDown clears it.
  ChangeResultUI::Knight().setNextStage = [] { return false; };  // the last stage of its board
  panel->SetResult(0, 0, "", false, true);
  EXPECT_FALSE(panel->retryButtonKnight->activeSelf());
  EXPECT_TRUE(panel->stageMaxTextFrame->activeSelf());
  // After a loss the same stage can be tried again, so the button returns even though no further
  // stage exists.
  panel->SetResult(1, 0, "", false, true);
  EXPECT_TRUE(panel->retryButtonKnight->activeSelf());
  EXPECT_FALSE(panel->stageMaxTextFrame->activeSelf());
  EXPECT_EQ(Shown(panel->retryText), Localization::GetText("t33"));
}

TEST_F(ChangeResultUITest, WaitingForAnOpponentLeavesOnlyTheTitleButton) {
  panel->InitNetPlay(true);
  EXPECT_FALSE(panel->retryButton->activeSelf());
  EXPECT_FALSE(panel->backButton->activeSelf());
  // This is the spot SetUp gave the back button, which is hidden in this layout.
  EXPECT_EQ(panel->titleButton->transform()->localPosition(), (engine::Vector3{0, -400, 0}));
  EXPECT_EQ(Shown(panel->titleButtonText), Localization::GetText("net3"));
}

TEST_F(ChangeResultUITest, ALostConnectionWithoutNetworkSaysSo) {
  panel->Disconnect();  // outside the online layout: nothing
  EXPECT_FALSE(panel->retryDialog->activeSelf());
  // Enters the online layout without the waiting state; only from here on does Disconnect have any
  // effect.
  panel->InitNetPlay(false);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  panel->Disconnect();
  EXPECT_TRUE(panel->retryDialog->activeSelf());
  // SetUp gave this label and the button's other keys, net5 and t16, so these texts can only come
  // from Disconnect.
  EXPECT_EQ(Shown(panel->retryDialogText), Localization::GetText("net8"));
  EXPECT_EQ(Shown(panel->retryDialogButtonText), Localization::GetText("t34"));
}

}  // namespace
