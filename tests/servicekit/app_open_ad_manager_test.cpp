// The app-open ad's manager against the scripted ads stand-in: its four-hour life, the show
// gate, the one close action and the reload after a show.
#include "servicekit/app_open_ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/local_date_time.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/scripted_ad_network.h"
#include "tests/support/harness.h"

namespace {

using Outcome = sdk::ScriptedAdNetwork::Outcome;

// Drives the app-open ad singleton through load, show, close and reload against a scripted
// network. SetUp hands the manager an SDK, and Settle carries that SDK's answers to it over the
// main loop, so state that depends on an answer is checked only after Settle. The actions write to
// one shared log, which the tests read for both order and count. Two clocks are in play:
// LocalDateTime decides the ad's age, while the harness clock is the one given to the SDK.
class AppOpenAdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOpenAdManager::ResetInstance();
    LocalDateTime::SetFixedClock(kLoadedAt);
    sdk::AdsSdk::Options options;
    options.clock = &harness.clock();
    options.delivery = sdk::Delivery::Inline;
    ads = sdk::AdsSdk::Create(network, options);
    manager().SetSdk(ads);
  }
  // The singleton and the clock source outlive a test, so both are put back. The manager is reset
  // before the SDK it was given shuts down.
  void TearDown() override {
    AppOpenAdManager::ResetInstance();
    ads->Shutdown();
    LocalDateTime::SetClockSource(nullptr);
  }
  static AppOpenAdManager& manager() { return AppOpenAdManager::Instance(); }
  // Answers reach the manager through the main loop.
  void Settle() {
    ads->callbacks().RunDue();
    harness.Step(2);
  }
  // The start-up action does not run on a successful load, so tests that compare the log after
  // LoadOne expect no "start-up" entry in it.
  void LoadOne() {
    manager().Initialize([this] { log.push_back("start-up"); });
    Settle();
    ASSERT_TRUE(manager().isAdLoaded());
  }
  void At(std::int64_t secondsAfterLoad) {
    LocalDateTime::SetFixedClock(LocalDateTime::FromEpochSeconds(kLoadedAt.ToEpochSeconds() + secondsAfterLoad));
  }
  // The request count is read when the action runs, not when Note is called, so "after 1 loads"
  // proves that the action came before the reload.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what + " after " + std::to_string(network->requests().size()) + " loads"); };
  }

  static constexpr LocalDateTime kLoadedAt{2026, 12, 27, 9, 0, 0};
  test_support::Harness harness;
  std::shared_ptr<sdk::ScriptedAdNetwork> network = std::make_shared<sdk::ScriptedAdNetwork>();
  std::shared_ptr<sdk::AdsSdk> ads;
  std::vector<std::string> log;
};

TEST_F(AppOpenAdManagerTest, AnAdShowsUntilItIsFourHoursOld) {
  LoadOne();
  // The ad loaded at 09:00:00, so this is 12:59:59, the last second it may show. At 13:00:00 it is
  // already too old.
  At(4 * 3600 - 1);
  EXPECT_TRUE(manager().isAdAvailable());
  At(4 * 3600);
  EXPECT_FALSE(manager().isAdAvailable());
  manager().ShowAdIfAvailable(Note("show"));
  EXPECT_EQ(log, std::vector<std::string>{"show after 1 loads"});
  EXPECT_TRUE(network->presented().empty());
}

TEST_F(AppOpenAdManagerTest, AShowThatMayNotHappenRunsItsActionAtOnceAndKeepsTheAd) {
  LoadOne();
  manager().CanShowAd = false;
  manager().ShowAdIfAvailable(Note("show"));
  // Checked without Settle: a refused show runs its action inside the call itself.
  EXPECT_EQ(log, std::vector<std::string>{"show after 1 loads"});
  EXPECT_TRUE(manager().isAdLoaded());
  EXPECT_TRUE(network->presented().empty());
}

TEST_F(AppOpenAdManagerTest, TheShowsActionRunsOnceTheAdClosesBeforeTheNextLoad) {
  // Manual keeps the ad on the screen until Close, which leaves room for the second show.
  network->SetShowMode(sdk::ScriptedAdNetwork::ShowMode::Manual);
  LoadOne();
  manager().ShowAdIfAvailable(Note("first show"));
  Settle();
  EXPECT_TRUE(manager().isShowingAd());
  // A second show while the first is on the screen does not wait for it.
  manager().ShowAdIfAvailable(Note("second show"));
  ASSERT_TRUE(network->Close());
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"second show after 1 loads", "first show after 1 loads"}));
  // One request comes from LoadOne and one from the reload after the close.
  EXPECT_EQ(network->requests().size(), 2u);
  EXPECT_FALSE(manager().isShowingAd());
}

TEST_F(AppOpenAdManagerTest, TheCloseActionRunsOnlyOnceThoughLaterLoadsFail) {
  network->Queue(sdk::AdFormat::AppOpen, Outcome::NoFill);
  manager().Initialize([this] { log.push_back("start-up"); });
  Settle();
  EXPECT_FALSE(manager().isAdLoaded());
  EXPECT_EQ(log, std::vector<std::string>{"start-up"});
  network->Queue(sdk::AdFormat::AppOpen, Outcome::NoFill);
  harness.AdvanceClock(60);  // past the stand-in's throttle
  manager().LoadAd();
  Settle();
  // The first failed load used the start-up action up, so a second failure adds no entry.
  EXPECT_EQ(log, std::vector<std::string>{"start-up"});
}

TEST_F(AppOpenAdManagerTest, AnAdThatFailsToOpenRunsTheActionAndLoadsAgain) {
  // The load itself still succeeds, as LoadOne asserts; the queued outcome takes effect only at
  // the show.
  network->Queue(sdk::AdFormat::AppOpen, Outcome::FailToOpen);
  LoadOne();
  manager().ShowAdIfAvailable(Note("show"));
  Settle();
  EXPECT_EQ(log, std::vector<std::string>{"show after 1 loads"});
  EXPECT_FALSE(manager().isShowingAd());
  EXPECT_EQ(network->requests().size(), 2u);
}

}  // namespace
