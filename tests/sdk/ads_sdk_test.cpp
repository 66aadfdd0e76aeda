/*
 * Tests the ads SDK against a scripted network whose answers are queued per format, so that fills,
 * failures, delays and hangs come on demand. Most tests use a fixture with a fake clock and inline
 * delivery: callbacks run inside the call that causes them or when the clock is wound, and are
 * written to a journal whose order is then compared. Later tests switch to delivery on the SDK's
 * own thread or on the main loop and check which thread a callback runs on. Loads follow three
 * shared rules: a single answer each, a time limit, and a pause for a unit that has just failed.
 */
#include "platform/sdk/ads_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/full_screen_ad.h"
#include "platform/sdk/scripted_ad_network.h"
#include "tests/support/harness.h"

namespace {

using sdk::AdErrorCode;
using sdk::AdFormat;
using sdk::AdsSdk;
using sdk::ScriptedAdNetwork;
using Outcome = ScriptedAdNetwork::Outcome;

// Every callback as one line, in arrival order; safe to add to from the SDK's thread.
struct Journal {
  // Mutable so that the const reader can lock it too.
  mutable std::mutex mutex;
  std::vector<std::string> lines;
  void Add(const std::string& s) {
    std::lock_guard lock(mutex);
    lines.push_back(s);
  }
  // Returns a copy made under the lock, so a test can compare it while callbacks may still be
  // adding lines.
  std::vector<std::string> Get() const {
    std::lock_guard lock(mutex);
    return lines;
  }
};

// The callbacks refer to the journal, which must outlive any ad these events are set on.
sdk::FullScreenEvents JournalEvents(Journal& j) {
  sdk::FullScreenEvents e;
  e.opened = [&j] { j.Add("opened"); };
  e.impression = [&j] { j.Add("impression"); };
  // The value is written in millionths of the currency unit, so "paid 1000 USD" stands for 0.001
  // dollars.
  e.paid = [&j](const sdk::AdValue& v) { j.Add("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
  e.clicked = [&j] { j.Add("clicked"); };
  e.closed = [&j] { j.Add("closed"); };
  e.failedToOpen = [&j](const sdk::AdError& err) { j.Add(std::string("failed to open: ") + sdk::AdErrorCodeName(err.code)); };
  return e;
}

class AdsSdkTest : public ::testing::Test {
 protected:
  AdsSdkTest() {
    AdsSdk::Options o;
    o.clock = &clock;
    // Inline delivery keeps the fixture on a single thread, so a test can check the journal
    // straight after a call without waiting.
    o.delivery = sdk::Delivery::Inline;
    o.loadTimeLimit = 5;
    ads = AdsSdk::Create(network, o);
  }
  // Loads one ad; the load's answers go to the journal, the ad (if any) to loaded.
  void Load(AdFormat format, const std::string& unit = "unit") {
    // An answer carries either an ad or an error. Without an ad the error is read unchecked, so a
    // load that ended with neither would break here.
    ads->Load(format, unit, {}, [this](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
      if (ad) {
        loaded = ad;
        journal.Add("loaded");
      } else {
        journal.Add(std::string("load failed: ") + sdk::AdErrorCodeName(error->code));
      }
    });
  }
  // Moving the clock runs nothing by itself. The due callbacks, time limits among them, run in the
  // second step.
  void Wind(double seconds) {
    clock.Advance(seconds);
    ads->callbacks().RunDue();
  }

  // The SDK options hold a plain pointer to this clock. It is declared first so that it is
  // destroyed last, after the handles to the SDK and the loaded ad.
  engine::FakeClock clock;
  std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
  std::shared_ptr<AdsSdk> ads;
  Journal journal;
  std::shared_ptr<sdk::FullScreenAd> loaded;
};

TEST_F(AdsSdkTest, InitialisingReportsEveryAdapterByName) {
  std::optional<sdk::InitializationStatus> status;
  // One adapter is ready and the other is not, and initialising still finishes: a failing adapter
  // is reported in the status and does not block the rest.
  ads->Initialize({{"house", true, ""}, {"partner", false, ""}}, [&](const sdk::InitializationStatus& s) { status = s; });
  ASSERT_TRUE(status);
  EXPECT_TRUE(ads->initialized());
  ASSERT_EQ(status->adapters.size(), 2u);
  EXPECT_EQ(status->adapters.at("house").state, sdk::AdapterStatus::State::Ready);
  EXPECT_EQ(status->adapters.at("partner").state, sdk::AdapterStatus::State::NotReady);
}

struct LoadCase {
  Outcome outcome;
  // 0 for outcomes that answer at once, and 5, the fixture's time limit, for those that give no
  // answer before it.
  double windSeconds;  // clock time the case needs before the load has ended
  std::vector<std::string> expected;
};

class LoadOutcomes : public AdsSdkTest, public ::testing::WithParamInterface<LoadCase> {};

// Every load ends exactly once; an answer that comes after the time limit is dropped.
TEST_P(LoadOutcomes, EndExactlyOnceWithinTheTimeLimit) {
  const LoadCase& c = GetParam();
  network->Queue(AdFormat::Interstitial, c.outcome);
  Load(AdFormat::Interstitial);
  Wind(c.windSeconds);
  // Two hours give a late answer time to come in. It must add no second line to the journal.
  Wind(3600 * 2);  // whatever was still on its way
  EXPECT_EQ(journal.Get(), c.expected);
  // A failed load is not retried behind the caller's back.
  EXPECT_EQ(network->requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    AdsSdk, LoadOutcomes,
    ::testing::Values(LoadCase{Outcome::Fill, 0, {"loaded"}}, LoadCase{Outcome::NoFill, 0, {"load failed: no fill"}},
                      LoadCase{Outcome::NetworkError, 0, {"load failed: network error"}},
                      LoadCase{Outcome::TimeOut, 5, {"load failed: time-out"}},
                      LoadCase{Outcome::Hang, 5, {"load failed: time-out"}},
                      LoadCase{Outcome::FailToOpen, 0, {"loaded"}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return ScriptedAdNetwork::OutcomeName(info.param.outcome); });

TEST_F(AdsSdkTest, AHungLoadFailsOnlyWhenTheLimitIsReached) {
  network->Queue(AdFormat::Rewarded, Outcome::Hang);
  Load(AdFormat::Rewarded);
  // 4.9 s is just under the limit of 5 s, and the further 0.1 s reaches it.
  Wind(4.9);
  EXPECT_TRUE(journal.Get().empty());
  Wind(0.1);
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"load failed: time-out"}));
}

TEST_F(AdsSdkTest, AUnitThatJustFailedAnswersTooManyRequestsWithoutAskingTheNetwork) {
  // Changes the standing answer, not a single queued one, so that any request reaching the network
  // would be refused again.
  network->SetDefault(AdFormat::Rewarded, {Outcome::NoFill, 0, {}});
  Load(AdFormat::Rewarded);
  // The 60 reloads are spread over one second, all within the pause that follows the first
  // failure.
  for (int frame = 0; frame < 60; ++frame) {  // a caller that reloads at every frame
    Wind(1.0 / 60);
    Load(AdFormat::Rewarded);
  }
  EXPECT_EQ(network->requests().size(), 1u);
  EXPECT_EQ(journal.Get().back(), "load failed: too many requests");

  // The pause is kept per format and unit together, so these two loads raise the request count
  // from 1 to 3.
  Load(AdFormat::Rewarded, "other unit");  // another unit is asked as usual
  Load(AdFormat::Interstitial);            // and so is another format of the same unit
  EXPECT_EQ(network->requests().size(), 3u);

  // One second has passed in the loop, so 29 more make 30 s since the real failure. Had the
  // throttled answers restarted the pause, the next load would be refused.
  Wind(29);  // the throttled answers did not extend the 30 s
  network->SetDefault(AdFormat::Rewarded, {Outcome::Fill, 0, {}});
  Load(AdFormat::Rewarded);
  EXPECT_EQ(journal.Get().back(), "loaded");
  EXPECT_EQ(network->requests().size(), 4u);
  // No time passes between the two loads. The second reaches the network because the fill before
  // it left no pause behind.
  Load(AdFormat::Rewarded);  // a success clears the unit
  EXPECT_EQ(network->requests().size(), 5u);
}

// A caller that reloads from inside its failure callback (inline delivery runs it in the load
// call itself) gets its answer instead of locking up.
TEST_F(AdsSdkTest, AReloadFromInsideTheFailureCallbackIsAnswered) {
  network->SetDefault(AdFormat::Rewarded, {Outcome::NetworkError, 0, {}});
  int failures = 0;
  // Held in a std::function so that the callback can call the load again by name. It stops after
  // the third failure.
  std::function<void()> load = [&] {
    ads->LoadRewarded("unit", {}, [&](auto, std::optional<sdk::AdError> e) {
      journal.Add(e ? sdk::AdErrorCodeName(e->code) : "loaded");
      if (++failures < 3) load();
    });
  };
  load();
  // Only the first load reaches the network. The two nested ones fall into the pause it started
  // and are answered without it.
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"network error", "too many requests", "too many requests"}));
}

TEST_F(AdsSdkTest, AShownRewardedAdReportsInOrderAndOnlyOnce) {
  Load(AdFormat::Rewarded);
  ASSERT_TRUE(loaded);
  loaded->SetEvents(JournalEvents(journal));
  loaded->Show([&](const sdk::Reward& r) { journal.Add("reward " + r.type); });
  // The second show gets one answer, "already used", and none of the events of a real show. The
  // new reward callback is empty and must not be needed.
  loaded->Show({});
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"loaded", "opened", "impression", "paid 1000 USD", "reward coin",
                                                     "closed", "failed to open: already used"}));
  EXPECT_FALSE(loaded->CanShow());
}

TEST_F(AdsSdkTest, OnlyRewardedAdsGrantRewards) {
  Load(AdFormat::Interstitial);
  bool rewarded = false;
  // An interstitial accepts a reward callback but never calls it, even when the show runs to its
  // end.
  loaded->Show([&](const sdk::Reward&) { rewarded = true; });
  EXPECT_FALSE(rewarded);
}

TEST_F(AdsSdkTest, AFillThatFailsToOpenReportsOnlyThat) {
  // The load itself succeeds with this outcome; the failure comes at the show, without an opened,
  // impression or closed event before it.
  network->Queue(AdFormat::AppOpen, Outcome::FailToOpen);
  ads->LoadAppOpen("unit", sdk::Orientation::Portrait, {}, [&](auto ad, auto) { loaded = ad; });
  ASSERT_TRUE(loaded);
  // The orientation has no field of its own in the request and travels to the network among the
  // extras, as lower-case text.
  EXPECT_EQ(network->requests().at(0).request.extras.at("orientation"), "portrait");
  loaded->SetEvents(JournalEvents(journal));
  loaded->Show();
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"failed to open: presentation failed"}));
}

TEST_F(AdsSdkTest, AManualShowWaitsForThePlayerAndADestroyedAdHearsNothingMore) {
  // In manual mode the show stays open until the test plays the user's part, so the click, reward
  // and close below come in a chosen order.
  network->SetShowMode(ScriptedAdNetwork::ShowMode::Manual);
  Load(AdFormat::Rewarded);
  loaded->SetEvents(JournalEvents(journal));
  loaded->Show([&](const sdk::Reward&) { journal.Add("reward"); });
  EXPECT_TRUE(loaded->showing());
  EXPECT_TRUE(network->Click());
  EXPECT_TRUE(network->GrantReward());
  EXPECT_TRUE(network->Close());
  EXPECT_FALSE(loaded->showing());
  EXPECT_EQ(journal.Get(),
            (std::vector<std::string>{"loaded", "opened", "impression", "paid 1000 USD", "clicked", "reward", "closed"}));

  Load(AdFormat::Rewarded);
  loaded->SetEvents(JournalEvents(journal));
  loaded->Show();
  size_t before = journal.Get().size();
  // Destroying an ad on screen takes it down without a closed event: the journal stays at its
  // former length.
  loaded->Destroy();
  EXPECT_FALSE(network->Close());  // the network was told to take it down
  EXPECT_EQ(network->dismissed().size(), 1u);
  EXPECT_EQ(journal.Get().size(), before);
}

TEST_F(AdsSdkTest, ABannerShowsWhileVisibleAndADestroyedOneIgnoresLateAnswers) {
  auto banner = sdk::BannerView::Create(ads, "banner", sdk::AdSize::AnchoredAdaptive(400, sdk::Orientation::Portrait),
                                        sdk::AdPosition::Bottom);
  sdk::BannerEvents e;
  e.loaded = [&] { journal.Add("loaded"); };
  e.loadFailed = [&](const sdk::AdError& err) { journal.Add(std::string("load failed: ") + sdk::AdErrorCodeName(err.code)); };
  e.impression = [&] { journal.Add("impression"); };
  banner->SetEvents(e);
  EXPECT_EQ(banner->size(), (sdk::AdSize{400, 50, true}));

  // Hiding before the load separates the two steps: the ad is fetched and kept, but the impression
  // waits until the banner is shown.
  banner->Hide();  // loaded hidden, as the game's banner view does
  banner->LoadAd({});
  EXPECT_TRUE(banner->hasAd());
  EXPECT_FALSE(banner->presented());
  banner->Show();
  EXPECT_TRUE(banner->presented());
  ASSERT_EQ(network->presented().size(), 1u);
  EXPECT_EQ(network->presented()[0].position, sdk::AdPosition::Bottom);
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"loaded", "impression"}));

  // A reload while shown replaces the creative on screen.
  banner->LoadAd({});
  // The counts are totals over the test: two creatives put up so far, and the first of them taken
  // down.
  EXPECT_EQ(network->presented().size(), 2u);
  EXPECT_EQ(network->dismissed().size(), 1u);

  network->Queue(AdFormat::Banner, Outcome::NoFill);
  banner->LoadAd({});
  EXPECT_EQ(journal.Get().back(), "load failed: no fill");

  // This fill takes one second to arrive, which leaves time to destroy the banner while its load
  // is still under way.
  network->Queue(AdFormat::Banner, Outcome::Fill, 1.0);
  // The refusal just before started the 30 s pause for this unit. Without winding past it the next
  // load would be throttled and never pick up the delayed fill.
  Wind(31);  // past the throttle
  banner->LoadAd({});
  banner->Destroy();
  size_t before = journal.Get().size();
  // Goes past the one second, so the answer does come due, but for a banner that is gone.
  Wind(2);
  EXPECT_EQ(journal.Get().size(), before);
  EXPECT_FALSE(banner->presented());
}

// The portrait heights fit an eighth of the width, held between 50 and 90: 320 would give 40 and
// is raised to 50, 600 gives 75, and 1200 would give 150 and is cut to 90. The same width in
// landscape gets 50, and a negative width becomes 0.
TEST(AdaptiveBannerSize, FollowsTheWidthBetweenPhoneAndTabletHeights) {
  EXPECT_EQ(sdk::AdSize::AnchoredAdaptive(320, sdk::Orientation::Portrait).height, 50);
  EXPECT_EQ(sdk::AdSize::AnchoredAdaptive(600, sdk::Orientation::Portrait).height, 75);
  EXPECT_EQ(sdk::AdSize::AnchoredAdaptive(1200, sdk::Orientation::Portrait).height, 90);
  EXPECT_EQ(sdk::AdSize::AnchoredAdaptive(1200, sdk::Orientation::Landscape).height, 50);
  EXPECT_EQ(sdk::AdSize::AnchoredAdaptive(-5, sdk::Orientation::Portrait).width, 0);
}

// The default delivery: callbacks come on the SDK's own thread, never the caller's, in order.
TEST(AdsSdkThreads, CallbacksArriveOnTheSdkThreadAndStopAtShutdown) {
  engine::FakeClock clock;
  auto network = std::make_shared<ScriptedAdNetwork>();
  AdsSdk::Options o;
  o.clock = &clock;
  auto ads = AdsSdk::Create(network, o);
  Journal journal;
  // Counts callbacks that ran on the test's own thread. It must stay 0.
  std::atomic<int> onCaller{0};
  auto caller = std::this_thread::get_id();
  ads->LoadRewarded("unit", {}, [&](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError>) {
    if (std::this_thread::get_id() == caller) ++onCaller;
    journal.Add("loaded");
    sdk::FullScreenEvents e = JournalEvents(journal);
    // Replaces the journal's plain version with one that also checks the thread, so an event of
    // the show is covered as well as the load.
    e.opened = [&] {
      if (std::this_thread::get_id() == caller) ++onCaller;
      journal.Add("opened");
    };
    ad->SetEvents(e);
    ad->Show([&](const sdk::Reward&) { journal.Add("reward"); });  // shown from the callback
  });
  // The callbacks refer to locals of this test, so it has to wait for them before reading the
  // results.
  ASSERT_TRUE(ads->callbacks().WaitIdle());
  EXPECT_EQ(journal.Get(),
            (std::vector<std::string>{"loaded", "opened", "impression", "paid 1000 USD", "reward", "closed"}));
  EXPECT_EQ(onCaller, 0);

  network->Queue(AdFormat::Rewarded, Outcome::Hang);
  ads->LoadRewarded("unit", {}, [&](auto, auto) { journal.Add("late"); });
  // The hung load is still open, since the fake clock has not moved. Waiting must succeed all the
  // same instead of blocking on the time limit.
  ASSERT_TRUE(ads->callbacks().WaitIdle());
  ads->Shutdown();  // joins; the pending time limit goes with it
  clock.Advance(60);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(journal.Get().back(), "closed");
  // A load after shutdown is simply dropped: it returns without calling back, not even with an
  // error.
  ads->LoadRewarded("unit", {}, [&](auto, auto) { journal.Add("after shutdown"); });
  EXPECT_EQ(journal.Get().back(), "closed");
}

TEST(AdsSdkThreads, MainLoopDeliveryReachesTheMainThreadOnTheNextFrame) {
  test_support::Harness h;
  auto network = std::make_shared<ScriptedAdNetwork>();
  AdsSdk::Options o;
  o.clock = &h.clock();
  o.delivery = sdk::Delivery::MainLoop;
  auto ads = AdsSdk::Create(network, o);
  bool onMain = false;
  int answers = 0;
  ads->LoadInterstitial("unit", {}, [&](auto ad, auto) {
    onMain = engine::MainThread::IsMainThread();
    // A failure adds 100, so the check for exactly 1 rules out both an error and a second answer.
    answers += ad ? 1 : 100;
  });
  // The load is answered off the main loop, so the test steps frames while letting workers run,
  // until the answer is in or the limit of 5 is used up.
  EXPECT_TRUE(h.StepUntilWithWorkers([&] { return answers > 0; }, 5));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(answers, 1);
}

}  // namespace
