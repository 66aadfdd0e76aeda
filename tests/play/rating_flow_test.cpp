// The rating question after finished games, by touches, with the settings and the feedback of
// the real back-end.
#include <gtest/gtest.h>

#include <string>

#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/ui_input_field.h"
#include "servicekit/general.h"
#include "servicekit/second_rate_dialog.h"
#include "servicekit/user.h"
#include "tests/play/backend_menu_fixture.h"

namespace {

// Start comes first in each test, and any ExecOnBackend change before it, because Start is where
// the back-end's settings are applied. FinishAGame can then be repeated, as it loads the game
// scene afresh each time.
class RatingFlowTest : public BackendMenuTest {
 protected:
  // The title, with this run's settings from the back-end.
  void Start() {
    SaveData::SetCPU(false);
    Boot();
    OnTheDesktop();
    ASSERT_TRUE(SettingsApplied());
  }
  // One game between two people on this device, resigned at once; true when the result shows.
  bool FinishAGame() {
    // False when the scene, a button or the panel is missing; the panel gets up to 300 steps to
    // appear.
    if (!harness->LoadScene(scenes::kGame)) return false;
    harness->Step(2);
    if (!Click("ResignButton") || !Click("ResignYes")) return false;
    return harness->StepUntil([&] { return harness->Find("ResultPanel") != nullptr; }, 300);
  }
  bool Asked() const { return harness->Find("RateAskDialog") != nullptr; }
  bool Shown(const std::string& name) const { return harness->Find(name) != nullptr; }
};

TEST_F(RatingFlowTest, TheThirdResultAsksAndYesLeadsToTheServersRatingDialogAndTheStorePage) {
  Start();
  for (int game = 1; game <= 2; ++game) {
    ASSERT_TRUE(FinishAGame());
    EXPECT_FALSE(Asked()) << "after game " << game;
  }
  ASSERT_TRUE(FinishAGame());
  ASSERT_TRUE(Asked());
  // The flag is already 1 while the question is open, before any answer. Choosing Later in the
  // server's dialog puts it back to 0, as a later test shows.
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 1);
  ASSERT_TRUE(Click("RateAskYes"));
  EXPECT_FALSE(Asked());
  ASSERT_TRUE(Shown("RateDialog"));
  EXPECT_EQ(harness->TextOf("RateTitle"), "Rate this app");
  EXPECT_EQ(harness->TextOf("RateMessage"), "Thank you for playing. Would you rate the app?");
  EXPECT_EQ(harness->TextOf("RateYes"), "Rate");
  EXPECT_EQ(harness->TextOf("RateLater"), "Later");
  EXPECT_EQ(harness->TextOf("RateNo"), "No thanks");

  ASSERT_TRUE(Click("RateYes"));
  EXPECT_FALSE(Shown("RateDialog"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), WebStorePage());
  EXPECT_EQ(SaveData::AppRateFlg(), 1);
  EXPECT_EQ(SecondRateDialog::FirstAppRateFlg(), 1);
  // Asked once: later results leave the question shut.
  ASSERT_TRUE(FinishAGame());
  EXPECT_FALSE(Asked());
  // Counting goes on after the question has been settled: three games before it and one after.
  EXPECT_EQ(SaveData::AppRateCount(), 4);
}

TEST_F(RatingFlowTest, NoLeadsToACommentThatTheBackEndKeeps) {
  Start();
  Tarvo::User user;
  bool registered = false;
  user.Register([&](const Tarvo::UserJson&) { registered = true; }, nullptr);
  // The feedback row is later compared with this user's id, so registration has to be answered
  // before the comment is sent.
  ASSERT_TRUE(StepUntilServed([&] { return registered; }));
  for (int game = 0; game < 3; ++game) ASSERT_TRUE(FinishAGame());
  ASSERT_TRUE(Asked());
  ASSERT_TRUE(Click("RateAskNo"));
  ASSERT_TRUE(Shown("RateCommentDialog"));
  // Nothing typed: the box stays and nothing is sent.
  ASSERT_TRUE(Click("RateCommentSend"));
  EXPECT_TRUE(Shown("RateCommentDialog"));
  ASSERT_TRUE(input->PressButton("RateComment"));
  input->Type("More puzzles, please");
  // One frame lets the field take the typed text before Send reads it.
  harness->Step();
  ASSERT_TRUE(Click("RateCommentSend"));
  EXPECT_FALSE(Shown("RateCommentDialog"));
  ASSERT_TRUE(Shown("RateThanksDialog"));
  // The thanks box doesn't show that the post has arrived, so the server's table is polled. A post
  // from the empty attempt could show up here as an extra row or as an empty comment.
  ASSERT_TRUE(StepUntilServed([&] { return backend.server->GetStore().Count("feedback") == 1; }));
  backend::Database db((backend.dir / "backend.sqlite3").string());
  auto row = db.Prepare("SELECT generate_id, type, comment, app_ver FROM feedback");
  ASSERT_TRUE(row.Step());
  EXPECT_EQ(row.Text(0), Tarvo::User::GenerateId());
  EXPECT_EQ(row.Int(1), 0);
  EXPECT_EQ(row.Text(2), "More puzzles, please");
  EXPECT_EQ(row.Text(3), engine::Application::version());
  ASSERT_TRUE(Click("RateThanksClose"));
  EXPECT_FALSE(Shown("RateThanksDialog"));
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 1);  // the no branch closes the gate for good
}

TEST_F(RatingFlowTest, TheServersCountDecidesAndLaterAsksAgainAfterAsManyGames) {
  ExecOnBackend("UPDATE general SET int1 = 2 WHERE id = 2;");
  Start();
  EXPECT_EQ(GeneralController::RateDialogShowCount, 2);
  ASSERT_TRUE(FinishAGame());
  EXPECT_FALSE(Asked());
  ASSERT_TRUE(FinishAGame());
  ASSERT_TRUE(Asked());
  ASSERT_TRUE(Click("RateAskYes"));
  ASSERT_TRUE(Click("RateLater"));
  EXPECT_FALSE(Shown("RateDialog"));
  // Later clears both the count and the flag, so the threshold of 2 starts over: the third game
  // brings the count to 1 and stays quiet, the fourth brings it to 2 and asks.
  EXPECT_EQ(SaveData::AppRateCount(), 0);
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 0);
  ASSERT_TRUE(FinishAGame());
  EXPECT_FALSE(Asked());
  ASSERT_TRUE(FinishAGame());
  EXPECT_TRUE(Asked());
}

TEST_F(RatingFlowTest, OnlyAWinOpensItWhenTheServerSaysSo) {
  // With int1 at 1 the first result would be enough to ask; int2 at 1 adds the condition of a win.
  ExecOnBackend("UPDATE general SET int1 = 1, int2 = 1 WHERE id = 2;");
  Start();
  // A resignation in a game between two people counts as a loss.
  ASSERT_TRUE(FinishAGame());
  EXPECT_FALSE(Asked());
  // The loss still counts as a game; the win condition alone holds the question back.
  EXPECT_EQ(SaveData::AppRateCount(), 1);
  EXPECT_EQ(SecondRateDialog::SecondAppRateFlg(), 0);
}

}  // namespace
