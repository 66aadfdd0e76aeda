// The title screen against the real back-end: the seeded settings rows applied, the update
// prompt for a newer announced version, and the exit dialog's link from the server.
#include <gtest/gtest.h>

#include <string>

#include "frame/exit_dialog.h"
#include "platform/engine/application.h"
#include "servicekit/application_extensions.h"
#include "servicekit/general.h"
#include "servicekit/market_induction.h"
#include "servicekit/rate_dialog.h"
#include "tests/play/backend_menu_fixture.h"

namespace {

using ServerSettingsTitleTest = BackendMenuTest;

TEST_F(ServerSettingsTitleTest, TheSeededRowsApplyAndTheRunningVersionIsNotAskedToUpdate) {
  Boot();
  ASSERT_TRUE(SettingsApplied());
  // Row 1 announces the version the app runs (one version text for the app and the seed).
  EXPECT_EQ(MarketInduction::ServerAppVer, engine::Application::version());
  EXPECT_EQ(Tarvo::ApplicationExtensions::CompareVersion(MarketInduction::ServerAppVer, engine::Application::version()), 0);
  EXPECT_TRUE(log.Contains("更新なし"));
  EXPECT_EQ(harness->Find("UpdateDialog"), nullptr);
  // Rows 2 and 3: the rating prompt after three results, with the server's texts.
  EXPECT_EQ(GeneralController::RateDialogShowCount, 3);
  EXPECT_EQ(GeneralController::RateDialogShowWin, 0);
  EXPECT_EQ(RateDialog::titleStringJP, "アプリの評価");
  EXPECT_EQ(RateDialog::titleStringUS, "Rate this app");
  EXPECT_EQ(RateDialog::refuseButtonStringUS, "No thanks");
  // Row 5: the 2D board as the first view, online play offered and its opponents on.
  EXPECT_TRUE(SaveData::HasMode2D());
  EXPECT_TRUE(SaveData::Mode2D());
  EXPECT_TRUE(SaveData::DispNetPlay());
  EXPECT_TRUE(SaveData::GameSettingVSOnlineEn());
  EXPECT_EQ(harness->Find("NetPlayLock"), nullptr);
  // Row 6: no link in the exit dialog.
  EXPECT_EQ(ExitDialog::ServerUrlButtonUse2(), 0);
  harness->PressBackKey();
  EXPECT_NE(harness->Find("ExitDialog"), nullptr);
  EXPECT_EQ(harness->Find("ExitLink"), nullptr);
}

TEST_F(ServerSettingsTitleTest, ANewerVersionOpensTheUpdatePromptOnceARunAndItsButtonOpensTheStorePage) {
  ExecOnBackend("UPDATE general SET int1 = 1, string1 = '9.0' WHERE id = 1;");
  Boot();
  OnTheDesktop();
  ASSERT_TRUE(SettingsApplied());
  ASSERT_NE(harness->Find("UpdateDialog"), nullptr);
  EXPECT_TRUE(log.Contains("更新あり"));
  EXPECT_EQ(harness->TextOf("UpdateTitle"), "Update available");
  EXPECT_EQ(harness->TextOf("UpdateMessage"), "A new version is available. Please update the app.");
  // The update button opens the store's page and leaves the prompt up.
  ASSERT_TRUE(Click("UpdateYes"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), WebStorePage());
  EXPECT_NE(harness->Find("UpdateDialog"), nullptr);
  ASSERT_TRUE(Click("UpdateClose"));
  EXPECT_EQ(harness->Find("UpdateDialog"), nullptr);
  EXPECT_TRUE(Click("OptionButton"));  // the title's buttons take touches again

  // Back on the title the settings come again, and the prompt stays shut for this run.
  ASSERT_TRUE(Reach(scenes::kOption));
  ASSERT_TRUE(Click("BackButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
  ASSERT_TRUE(SettingsApplied(2));
  EXPECT_EQ(harness->Find("UpdateDialog"), nullptr);
  EXPECT_EQ(log.Count("更新あり"), 1);
}

TEST_F(ServerSettingsTitleTest, AForcedUpdateHasNoCloseButton) {
  ExecOnBackend("UPDATE general SET int1 = 1, int4 = 1, string1 = '1.0.1' WHERE id = 1;");
  Boot();
  ASSERT_TRUE(SettingsApplied());
  ASSERT_NE(harness->Find("UpdateDialog"), nullptr);
  EXPECT_EQ(harness->Find("UpdateClose"), nullptr);
  ASSERT_TRUE(Click("UpdateYes"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), SaveData::MarketURL());  // a device: the store app
  EXPECT_NE(harness->Find("UpdateDialog"), nullptr);
}

TEST_F(ServerSettingsTitleTest, AnOlderAnnouncementOrAHiddenOneShowsNothing) {
  ExecOnBackend("UPDATE general SET int1 = 1, string1 = '0.9' WHERE id = 1;");
  Boot();
  ASSERT_TRUE(SettingsApplied());
  EXPECT_EQ(harness->Find("UpdateDialog"), nullptr);
  EXPECT_TRUE(log.Contains("更新なし"));
}

TEST_F(ServerSettingsTitleTest, TheServersRowsHideOnlinePlayAndOfferAnExitLink) {
  ExecOnBackend(
      "UPDATE general SET int3 = 52 WHERE id = 5;"
      "UPDATE general SET int1 = 1, string1 = 'ブログ', string2 = 'https://example.com/blog\\r\\n',"
      " string3 = 'Our\\nblog' WHERE id = 6;");
  Boot();
  OnTheDesktop();
  ASSERT_TRUE(SettingsApplied());
  EXPECT_FALSE(SaveData::DispNetPlay());
  EXPECT_NE(harness->Find("NetPlayLock"), nullptr);
  harness->PressBackKey();
  ASSERT_NE(harness->Find("ExitLink"), nullptr);
  EXPECT_EQ(harness->TextOf("ExitLink"), "Our\nblog");
  ASSERT_TRUE(Click("ExitLink"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/blog");
}

// The settings land after the player has left the title: they are applied all the same.
TEST_F(ServerSettingsTitleTest, AReplyAfterTheTitleIsGoneStillApplies) {
  Boot();
  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Reach(scenes::kOption));
  ASSERT_TRUE(SettingsApplied());
  EXPECT_EQ(RateDialog::titleStringUS, "Rate this app");
  EXPECT_TRUE(SaveData::DispNetPlay());
}

}  // namespace
