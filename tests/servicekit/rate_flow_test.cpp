// The rating flow's gate, its comment step and the rating dialog's texts and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "servicekit/rate_dialog.h"
#include "servicekit/second_rate_dialog.h"
#include "tests/support/harness.h"

namespace {

// Wires the comment flow and the rating dialog together without a server: feedback lands in a
// vector, and both components point at the same dialog object.
class RateFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    h.Boot("Empty");
    store::Prefs::DeleteAll();
    // Selects the non-Japanese texts, which is why the title test sets titleStringUS.
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    RateDialog::ResetStatics();
    // The sender is shared by the whole process and is replaced below by a lambda that captures
    // this fixture. TearDown has to put the saved one back, or a later call would reach a
    // destroyed object.
    saved = SecondRateDialog::SendFeedback();
    SecondRateDialog::SendFeedback() = [this](const std::string&, int type, const std::string& comment,
                                              const std::string&) { sent.push_back(std::to_string(type) + comment); };
    flow = engine::GameObject::Create("Flow")->AddComponent<SecondRateDialog>();
    for (auto* d : {&flow->dialog1, &flow->dialog2, &flow->dialog3}) {
      *d = engine::GameObject::Create("Step");
      (*d)->SetActive(false);
    }
    flow->inputField = engine::GameObject::Create("Comment")->AddComponent<engine::InputField>();
    engine::GameObject* layer = engine::GameObject::Create("RateDialog");
    // Switched off before the component is added, so that its first showing is left to the test,
    // which depends on when that happens.
    layer->SetActive(false);
    rate = layer->AddComponent<RateDialog>();
    rate->rateDialog = layer;
    rate->titleText = engine::GameObject::Create("Title")->AddComponent<engine::Text>();
    flow->rateDialog = layer;
  }
  void TearDown() override {
    SecondRateDialog::SendFeedback() = saved;
    SecondRateDialog::ServerSecondRateUseFlg = 1;
    RateDialog::ResetStatics();
    store::Prefs::DeleteAll();
  }

  test_support::Harness h;
  SecondRateDialog* flow = nullptr;
  RateDialog* rate = nullptr;
  std::vector<std::string> sent;
  SecondRateDialog::FeedbackSender saved;
};

// Argument 0 is the one that opens the gate; 1 and 2 are refused, and so is 0 while the server
// flag is off. Opening sets SecondAppRateFlg to 1, and that refuses the final call.
TEST_F(RateFlowTest, TheGateOpensOnceForAWinWhileTheFlowIsOn) {
  EXPECT_FALSE(flow->Initialize(1));
  EXPECT_FALSE(flow->Initialize(2));
  SecondRateDialog::ServerSecondRateUseFlg = 0;
  EXPECT_FALSE(flow->Initialize(0));
  SecondRateDialog::ServerSecondRateUseFlg = 1;
  EXPECT_FALSE(flow->dialog1->activeSelf());
  EXPECT_TRUE(flow->Initialize(0));
  EXPECT_TRUE(flow->dialog1->activeSelf());
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 1);
  EXPECT_FALSE(flow->Initialize(0));
}

TEST_F(RateFlowTest, AnEmptyCommentKeepsTheBoxAndSendsNothing) {
  // Declining the first step leads to the comment box, dialog2.
  flow->Dialognegative1();
  flow->DialogPositive2();
  EXPECT_TRUE(flow->dialog2->activeSelf());
  EXPECT_TRUE(sent.empty());
  flow->inputField->SetText("hard levels are too easy");
  flow->DialogPositive2();
  EXPECT_FALSE(flow->dialog2->activeSelf());
  EXPECT_TRUE(flow->dialog3->activeSelf());
  // The leading 0 is the feedback type, put in front of the comment by the fixture's sender.
  EXPECT_EQ(sent, (std::vector<std::string>{"0hard levels are too easy"}));
}

TEST_F(RateFlowTest, TheDialogTakesItsTextsOnceWhenItFirstShows) {
  flow->DialogPositive1();
  EXPECT_EQ(rate->titleText->text(), "");  // no rows 2 and 3 in this run
  // Set after the first showing, so hiding and showing the dialog again must not pick it up.
  RateDialog::titleStringUS = "Rate this app";
  rate->rateDialog->SetActive(false);
  rate->rateDialog->SetActive(true);
  EXPECT_EQ(rate->titleText->text(), "");
}

TEST_F(RateFlowTest, TheAnswersAreStoredAndOnlyLaterOpensTheGateAgain) {
  ASSERT_TRUE(flow->Initialize(0));
  // A count other than 0, so that the reset by RateNeutral can be seen.
  SaveData::SetAppRateCount(7);
  flow->DialogPositive1();
  rate->RateNegative();
  EXPECT_EQ(SaveData::AppRateFlg(), 1);
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 1);
  EXPECT_FALSE(rate->rateDialog->activeSelf());
  // The "later" answer clears the count and both flags. With SecondAppRateFlg back at 0, the
  // condition that refused a second Initialize is gone.
  rate->RateNeutral();
  EXPECT_EQ(SaveData::AppRateCount(), 0);
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 0);
  EXPECT_EQ(SecondRateDialog::FirstAppRateFlg(), 0);
}

}  // namespace
