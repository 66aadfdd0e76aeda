// The rewarded-video component through its placement and the rewarded view, on the scripted
// network: the start wait, load, show, reward on the main loop, and the reload after a close or
// a show that could not open.
#include <gtest/gtest.h>

#include "servicekit/ad_reward_based_video_view.h"
#include "servicekit/ad_video.h"
#include "tests/servicekit/ad_test_env.h"

namespace {

using sdk::AdFormat;
using sdk::ScriptedAdNetwork;
using Tarvo::Ad::AdMobRewardBasedVideoView;
using Tarvo::Ad::AdVideo;

// The fixture joins one rewarded-video component to one placement. The list has a single row for
// spot 3, the launcher's own spot, so a draw has one candidate. The link runs both ways: the
// component asks the launcher through adLancher, and hears its events as a listener.
class AdVideoTest : public ::testing::Test {
 protected:
  AdVideoTest() {
    scene.ListLoaded({ad_test::Row(3, 0, 100)});
    launcher = scene.Launcher(3, {AdMobRewardBasedVideoView::Create({"rewarded-unit", ""})});
    video = scene.Listener<AdVideo>("AdVideo");
    video->adLancher = launcher;
    launcher->AddListener(video);
  }
  // Steps 0.1 s beyond the wait, so that no test sits on the boundary itself.
  void PastStartWait() { scene.harness.StepSeconds(AdVideo::kStartWait + 0.1f); }
  void LoadReady() {
    PastStartWait();
    video->LoadAd();
    scene.Settle();
    ASSERT_TRUE(video->adReady);
  }

  ad_test::AdScene scene;
  Tarvo::Ad::AdLauncher* launcher = nullptr;
  AdVideo* video = nullptr;
};

// The same call is made twice, before and after the wait. The refused one leaves no trace: the
// single request at the end belongs to the second call. load turns true as soon as a load is
// accepted, adReady only once the answer has been settled.
TEST_F(AdVideoTest, LoadsAreRefusedDuringTheStartWait) {
  scene.harness.Step();
  video->LoadAd();
  scene.Settle();
  EXPECT_FALSE(video->load);
  EXPECT_TRUE(scene.network->requests().empty());
  PastStartWait();
  video->LoadAd();
  EXPECT_TRUE(video->load);
  scene.Settle();
  EXPECT_TRUE(video->adReady);
  ASSERT_EQ(scene.network->requests().size(), 1u);
  EXPECT_EQ(scene.network->requests()[0].format, AdFormat::Rewarded);
}

TEST_F(AdVideoTest, TheRewardActionRunsOnceOnTheMainLoopAfterTheReward) {
  LoadReady();
  int runs = 0;
  video->ShowAd([&] { ++runs; });
  scene.Settle();
  ASSERT_TRUE(scene.network->GrantReward());
  EXPECT_EQ(runs, 0);  // the reward only raised a flag on the SDK side
  // One frame brings the post to the main loop; the second lets the component act on the raised
  // flag.
  scene.Settle(2);
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(scene.network->Close());
  scene.Settle(2);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(video->adReady);
  EXPECT_FALSE(video->load);  // so the start-up manager loads the next one
}

TEST_F(AdVideoTest, AShownVideoIsShowingUntilItClosesOrCannotOpen) {
  scene.network->SetShowMode(ScriptedAdNetwork::ShowMode::Manual);
  LoadReady();
  EXPECT_FALSE(video->showing);
  video->ShowAd([] {});
  scene.Settle();
  EXPECT_TRUE(video->showing);
  ASSERT_TRUE(scene.network->GrantReward());
  scene.Settle(2);
  EXPECT_TRUE(video->showing);  // rewarded, still on the screen
  ASSERT_TRUE(scene.network->Close());
  scene.Settle(2);
  EXPECT_FALSE(video->showing);

  // The queued outcome applies to the show, not the load: the next video still becomes ready and
  // then fails to open. It is queued before LoadAd so that this load picks it up.
  scene.network->Queue(AdFormat::Rewarded, ScriptedAdNetwork::Outcome::FailToOpen);
  video->LoadAd();
  scene.Settle();
  ASSERT_TRUE(video->adReady);
  video->ShowAd([] {});
  scene.Settle(2);
  EXPECT_FALSE(video->showing);
}

// An action handed over with no video ready is dropped, so a later reward cannot pay for it.
TEST_F(AdVideoTest, ShowWithoutAReadyVideoKeepsNoAction) {
  PastStartWait();
  video->ShowAd([] {});
  EXPECT_FALSE(video->adRewardAction);
  EXPECT_TRUE(scene.network->presented().empty());
}

// Closing without GrantReward frees the component to load again but leaves the action stored, so a
// reward from a later video can still run it.
TEST_F(AdVideoTest, ClosedBeforeTheRewardKeepsThePendingAction) {
  LoadReady();
  int runs = 0;
  video->ShowAd([&] { ++runs; });
  scene.Settle();
  ASSERT_TRUE(scene.network->Close());
  scene.Settle(2);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(video->adRewardAction);
  EXPECT_FALSE(video->load);
}

// The fields are set by hand, without the network. The first frame finds a reward but no action
// and must leave the flag up; the second finds both, runs the action and lowers the flag.
TEST_F(AdVideoTest, ARewardEarnedWithNoActionPendingPaysTheNextAction) {
  video->adReward = true;
  video->adReady = true;
  int runs = 0;
  video->adRewardAction = nullptr;
  scene.harness.Step();
  video->adRewardAction = [&] { ++runs; };
  scene.harness.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(video->adReward);
}

TEST_F(AdVideoTest, AVideoThatCannotOpenCountsAsClosedSoTheNextLoadStarts) {
  PastStartWait();
  scene.network->Queue(AdFormat::Rewarded, ScriptedAdNetwork::Outcome::FailToOpen);
  video->LoadAd();
  scene.Settle();
  ASSERT_TRUE(video->adReady);
  video->ShowAd([] {});
  scene.Settle(2);
  EXPECT_FALSE(video->adReady);
  EXPECT_FALSE(video->load);
}

// No Settle comes before the checks: load must be false again by the time LoadAd returns, or the
// component would count a load that never reached the network as under way.
TEST_F(AdVideoTest, WhileTheListIsLoadingALoadFailsAtOnceAndIsTriedAgain) {
  Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loading);
  PastStartWait();
  video->LoadAd();
  EXPECT_FALSE(video->load);
  EXPECT_TRUE(scene.network->requests().empty());
}

// The wrapped action outlives its owner and stays callable, but must find the owner destroyed and
// skip the inner callback.
TEST_F(AdVideoTest, ARewardActionForAGoneComponentDoesNothing) {
  auto* owner = scene.Listener<ad_test::Recorder>("Knight tour");
  int runs = 0;
  auto action = Tarvo::Ad::RewardActionFor(owner, [&] { ++runs; });
  engine::Destroy(owner->gameObject());
  action();
  EXPECT_EQ(runs, 0);
}

}  // namespace
