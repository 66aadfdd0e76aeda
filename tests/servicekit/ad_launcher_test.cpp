// Placements and network views on the scripted network: which view a load chooses, who hears
// what, and that every answer reaches the listeners on the main loop, in order, and never a
// listener that has gone.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

#include "platform/engine/main_thread.h"
#include "platform/engine/screen.h"
#include "servicekit/ad_mediation_banner_view.h"
#include "servicekit/ad_mediation_interstitial_view.h"
#include "servicekit/ad_reward_based_video_view.h"
#include "tests/servicekit/ad_test_env.h"

namespace {

using sdk::AdFormat;
using sdk::ScriptedAdNetwork;
using Tarvo::Ad::AdListener;
using Tarvo::Ad::AdListeners;
using Tarvo::Ad::AdManager;
using Tarvo::Ad::AdMobMediationBannerView;
using Tarvo::Ad::AdMobMediationInterstitialView;
using Tarvo::Ad::AdMobRewardBasedVideoView;
using Tarvo::Ad::AdStatus;
using Tarvo::Ad::AdViewBase;
using Strings = std::vector<std::string>;

// A view that notes its loads and shows instead of asking the SDK.
class NotingView : public AdViewBase {
 public:
  explicit NotingView(std::string name) : name_(std::move(name)) {}
  // The base call is kept because it is what hands the listeners to the view; tests that raise
  // events on the view by hand depend on it. Only the request to the SDK is left out, so no answer
  // ever comes by itself.
  void LoadAd(const AdListeners& l) override {
    AdViewBase::LoadAd(l);
    ++loads;
  }
  void ShowAd(const AdListeners& l) override {
    AdViewBase::ShowAd(l);
    ++shows;
  }
  std::string ClassName() const override { return name_; }
  int loads = 0, shows = 0;

 private:
  std::string name_;
};

// A list of rows, the draws fed to it and the index of the view that must load. The launcher has
// two views, so types 0 and 1 can be served and others cannot.
struct ChoiceCase {
  const char* name;
  std::vector<std::optional<Tarvo::Ad::AdDto>> rows;
  std::vector<float> draws;
  int expectedView;  // -1: none loads
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PlacementChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlacementChoice, LoadsTheViewOfTheDrawnRow) {
  const ChoiceCase& c = GetParam();
  ad_test::AdScene scene;
  scene.ListLoaded(c.rows);
  auto draws = std::make_shared<std::vector<float>>(c.draws);
  // Each call takes the next scripted draw and gives 0 once they are used up. The list is held by
  // a shared pointer because AdManager keeps this function, and the vector must live as long as it
  // does.
  AdManager::SetDrawSource([draws](float) {
    float d = draws->empty() ? 0 : draws->front();
    if (!draws->empty()) draws->erase(draws->begin());
    return d;
  });
  auto a = std::make_shared<NotingView>("a");
  auto b = std::make_shared<NotingView>("b");
  auto* launcher = scene.Launcher(1, {a, b});
  auto* recorder = scene.Listener();
  launcher->AddListener(recorder);
  launcher->LoadAd();
  // If both views had loaded this would still read 0; the sum checked below catches that.
  int loaded = a->loads ? 0 : b->loads ? 1 : -1;
  EXPECT_EQ(loaded, c.expectedView);
  EXPECT_LE(a->loads + b->loads, 1);
  EXPECT_TRUE(recorder->heard.empty());  // no row, no view: no event either
}

// A draw equal to the share is taken, so 30 chooses a row of 30. With 31 the first row is passed
// over, the second draws over the 70 that are left, and 10 lies within its 50. In the third case
// 90 is above 30 and 60 is above 20, so no row is taken and no view loads.
INSTANTIATE_TEST_SUITE_P(
    Draws, PlacementChoice,
    ::testing::Values(
        ChoiceCase{"FirstRowTakenWhenTheDrawIsWithinItsShare", {ad_test::Row(1, 0, 30), ad_test::Row(1, 1, 70)}, {30}, 0},
        ChoiceCase{"SecondRowTakenOnTheRestOfTheWeight", {ad_test::Row(1, 0, 30), ad_test::Row(1, 1, 50)}, {31, 10}, 1},
        ChoiceCase{"SharesUnder100CanChooseNothing", {ad_test::Row(1, 0, 30), ad_test::Row(1, 1, 20)}, {90, 60}, -1},
        ChoiceCase{"ATypeWithNoViewDoesNothing", {ad_test::Row(1, 2, 100)}, {0}, -1},
        ChoiceCase{"ANegativeTypeDoesNothing", {ad_test::Row(1, -1, 100)}, {0}, -1},
        ChoiceCase{"AnotherSpotsRowIsNotDrawn", {ad_test::Row(2, 0, 100)}, {0}, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(AdPlacement, WhileTheListLoadsOnlyTheScenesListenersHearAFailure) {
  ad_test::AdScene scene;
  AdManager::SetAdStatus(AdStatus::Loading);
  auto view = std::make_shared<NotingView>("a");
  auto* launcher = scene.Launcher(1, {view});
  auto* bound = scene.Listener("bound");
  auto* extra = scene.Listener("extra");
  launcher->AddListener(bound);
  // This listener is passed with the call only and is not added to the placement.
  launcher->LoadAd({AdListener(extra)});
  launcher->ShowAd();
  // One failure for the load and one for the show. Both arrive within the calls, as no frame is
  // stepped here.
  EXPECT_EQ(bound->heard, (Strings{"failed", "failed"}));
  EXPECT_TRUE(extra->heard.empty());
  EXPECT_EQ(view->loads + view->shows, 0);
  // No view was drawn, so a later call is free to choose one when the list is there.
  EXPECT_EQ(launcher->CurrenrtAdView(), nullptr);
}

TEST(AdPlacement, ShowBeforeAnyLoadDrawsAViewThen) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto view = std::make_shared<NotingView>("a");
  auto* launcher = scene.Launcher(1, {view});
  launcher->ShowAd();
  // With no view chosen yet, the show makes the draw itself and goes straight to the view; it does
  // not load on the way.
  EXPECT_EQ(view->shows, 1);
  EXPECT_EQ(view->loads, 0);
}

TEST(AdPlacement, ADestroyedListenerIsNeverCalledAndLeavesTheList) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto* launcher = scene.Launcher(1, {std::make_shared<NotingView>("a")});
  auto* stays = scene.Listener("stays");
  auto* goes = scene.Listener("goes");
  launcher->AddListener(stays);
  launcher->AddListener(goes);
  // Destroyed but still listed, so the walk below meets an entry whose component has gone.
  engine::Destroy(goes->gameObject());
  launcher->OnAdOpening({});
  EXPECT_EQ(stays->heard, Strings{"opening"});
  // The dead entry is out of the list after the event, so it does not pile up over the placement's
  // life.
  EXPECT_EQ(launcher->_adEventList->size(), 1u);
}

TEST(AdPlacement, ListenersHearFromTheLastAddedToTheFirstAndAThrowDoesNotStopTheWalk) {
  struct Thrower : ad_test::Recorder {
    void OnAdClosed(const Tarvo::Ad::AdArgs&) override { throw std::runtime_error("listener fault"); }
  };
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto* launcher = scene.Launcher(1, {std::make_shared<NotingView>("a")});
  auto* first = scene.Listener("first");
  auto* thrower = scene.Listener<Thrower>("thrower");
  launcher->AddListener(first);
  // Added last, so it is called first and throws before the other listener has had its turn. With
  // the opposite order of adding, or of walking, the recorder would hear the event even if the
  // throw ended the walk.
  launcher->AddListener(thrower);
  launcher->OnAdClosed({});
  EXPECT_EQ(first->heard, Strings{"closed"});
}

class InterstitialTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, in the order they are declared. The
  // scene has to stay first, because the recorder's initialiser already asks it for a listener.
  InterstitialTest() {
    scene.ListLoaded({ad_test::Row(1, 0, 100)});
    launcher = scene.Launcher(1, {view});
    launcher->AddListener(recorder);
  }
  ad_test::AdScene scene;
  std::shared_ptr<AdMobMediationInterstitialView> view = AdMobMediationInterstitialView::Create({"interstitial", ""});
  Tarvo::Ad::AdLauncher* launcher = nullptr;
  ad_test::Recorder* recorder = scene.Listener();
};

TEST_F(InterstitialTest, AnswersWaitForTheMainLoop) {
  launcher->LoadAd();
  EXPECT_TRUE(recorder->heard.empty());  // the SDK answered inline; the view posted it on
  scene.Settle();
  EXPECT_EQ(recorder->heard, Strings{"loaded"});
  launcher->ShowAd();
  scene.Settle();
  // Plays the part of the user closing the ad; the network reports whether it had one to close.
  ASSERT_TRUE(scene.network->Close());
  scene.Settle();
  EXPECT_EQ(recorder->heard, (Strings{"loaded", "opening", "closed"}));
  // A full-screen ad serves one show: the view lets go of it on closing, and the next show needs a
  // new load.
  EXPECT_EQ(view->ad(), nullptr);
}

TEST_F(InterstitialTest, ReloadingAHeldAdTellsTheNewListenersItClosedFirst) {
  launcher->LoadAd();
  scene.Settle();
  // Drops the first loaded, so what follows belongs to the second load alone.
  recorder->heard.clear();
  launcher->LoadAd();
  // The close of the old ad is told within LoadAd, before any frame, while loaded still waits for
  // the main loop. Listeners therefore never see two loads without a close between them here.
  EXPECT_EQ(recorder->heard, Strings{"closed"});
  scene.Settle();
  EXPECT_EQ(recorder->heard, (Strings{"closed", "loaded"}));
}

TEST_F(InterstitialTest, AnAdThatCannotOpenRaisesNothing) {
  // The outcome is queued before the load because the network takes it up with the request. The
  // fill itself succeeds, and the fault shows only when the ad is to open.
  scene.network->Queue(AdFormat::Interstitial, ScriptedAdNetwork::Outcome::FailToOpen);
  launcher->LoadAd();
  scene.Settle();
  launcher->ShowAd();
  // Settled for longer than usual, so that an event arriving late would still be caught.
  scene.Settle(2);
  EXPECT_EQ(recorder->heard, Strings{"loaded"});
}

TEST_F(InterstitialTest, ALateAnswerAfterTheSceneWentReachesNothing) {
  ScriptedAdNetwork::Step late;
  // Counted on the harness's clock, so the answer stays away until the clock is advanced by hand
  // below.
  late.delaySeconds = 1;
  scene.network->Queue(AdFormat::Interstitial, late);
  launcher->LoadAd();
  // Both ends of the event go while the request is still open: the listener and the placement that
  // would have passed the answer on.
  engine::Destroy(recorder->gameObject());
  engine::Destroy(launcher->gameObject());
  scene.harness.Step();
  scene.harness.AdvanceClock(2);
  scene.Settle(2);  // the answer is delivered and posted; nobody is there to hear it
  // The fixture's shared pointer keeps the view alive without its placement, so the view still
  // takes the ad in.
  EXPECT_NE(view->ad(), nullptr);
}

TEST(AdThreads, AnswersFromTheSdkThreadArriveInOrderOnTheMainLoop) {
  ad_test::AdScene scene(sdk::Delivery::SdkThread);
  // In this mode the ad goes on to close without a call to Close, which gives the three events in
  // one run.
  scene.network->SetShowMode(ScriptedAdNetwork::ShowMode::Auto);
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto view = AdMobMediationInterstitialView::Create({"interstitial", ""});
  auto* launcher = scene.Launcher(1, {view});
  launcher->_onEnableOpen = true;  // shows as soon as it has loaded
  struct ThreadNoter : ad_test::Recorder {
    // Atomic because Note would run on the SDK's thread in exactly the case this test is there to
    // detect.
    std::atomic<bool> offMain{false};
    // The thread is noted before the event is recorded, so offMain is already settled when heard
    // has grown.
    void OnAdLoaded(const Tarvo::Ad::AdArgs& a) override { Note(); Recorder::OnAdLoaded(a); }
    void OnAdOpening(const Tarvo::Ad::AdArgs& a) override { Note(); Recorder::OnAdOpening(a); }
    void OnAdClosed(const Tarvo::Ad::AdArgs& a) override { Note(); Recorder::OnAdClosed(a); }
    void Note() { if (!engine::MainThread::IsMainThread()) offMain = true; }
  };
  auto* noter = scene.Listener<ThreadNoter>();
  launcher->AddListener(noter);
  launcher->LoadAd();
  // The answers come from another thread, so a fixed number of frames could be over before they
  // arrive.
  ASSERT_TRUE(scene.harness.StepUntilWithWorkers([&] { return noter->heard.size() >= 3; }));
  EXPECT_EQ(noter->heard, (Strings{"loaded", "opening", "closed"}));
  EXPECT_FALSE(noter->offMain);
}

class BannerTest : public ::testing::Test {
 protected:
  BannerTest() {
    engine::Screen::SetSize(1080, 1920);
    scene.ListLoaded({ad_test::Row(1, 0, 100)});
    launcher = scene.Launcher(1, {view});
    launcher->AddListener(recorder);
  }
  // Screen size, safe area and density are static, and the next test must not start with the
  // values set here.
  ~BannerTest() override { engine::Screen::Reset(); }
  ad_test::AdScene scene;
  std::shared_ptr<AdMobMediationBannerView> view = AdMobMediationBannerView::Create({"banner", ""});
  Tarvo::Ad::AdLauncher* launcher = nullptr;
  ad_test::Recorder* recorder = scene.Listener();
};

TEST_F(BannerTest, AZeroSafeAreaAndAZeroScaleUseTheScreenWidthAsIs) {
  engine::Screen::SetSafeArea({0, 0, 0, 0});
  // An empty safe area falls back to the screen's 1080 pixels, and a scale of 0 counts as 1
  // instead of dividing by zero.
  EXPECT_EQ(AdMobMediationBannerView::BannerWidth(0), 1080);
  engine::Screen::SetSafeArea({0, 0, 1000, 1800});
  // A usable safe area replaces the screen width: 1000 pixels at scale 2 give 500.
  EXPECT_EQ(AdMobMediationBannerView::BannerWidth(2), 500);
  engine::Screen::SetDpi(0);
  // An unknown DPI of 0 gives density 1, so the width is never divided by 0.
  EXPECT_EQ(AdMobMediationBannerView::Density(), 1.0f);
}

TEST_F(BannerTest, ANewLoadTakesTheShownBannerDownAndStaysHiddenUntilShown) {
  launcher->LoadAd();
  scene.Settle();
  EXPECT_EQ(view->AdStatus(), AdStatus::Loaded);
  launcher->ShowAd();
  scene.Settle();
  ASSERT_EQ(scene.network->onScreen().size(), 1u);
  launcher->LoadAd();
  scene.Settle();
  // The old banner is down and the new one, though loaded, waits hidden. A reload during play thus
  // leaves the place empty until the next show.
  EXPECT_TRUE(scene.network->onScreen().empty());
  launcher->ShowAd();
  scene.Settle();
  // Exactly one: the first banner has not been left on the screen underneath.
  EXPECT_EQ(scene.network->onScreen().size(), 1u);
  EXPECT_EQ(view->AdStatus(), AdStatus::Show);
}

TEST_F(BannerTest, AFailedBannerIsDestroyedAndAShowShowsNothing) {
  scene.network->Queue(AdFormat::Banner, ScriptedAdNetwork::Outcome::NoFill);
  launcher->LoadAd();
  scene.Settle();
  EXPECT_EQ(recorder->heard, Strings{"failed"});
  EXPECT_EQ(view->ad(), nullptr);
  launcher->ShowAd();
  // The status records that a show was asked for, not that a banner is visible: the view holds no
  // ad at this point.
  EXPECT_EQ(view->AdStatus(), AdStatus::Show);
  scene.Settle();
  EXPECT_TRUE(scene.network->onScreen().empty());
}

// Closing is never showing: a loaded ad that is closed stays off the screen, and the view's
// listeners hear one OnAdClosed.
struct CloseCase {
  const char* name;
  // A factory and not a finished view, because the parameter values are shared by both tests of
  // the suite. Each test builds its own view and starts without an ad or listeners from another.
  std::function<std::shared_ptr<AdViewBase>()> make;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, ClosingALoadedAdLeavesItOffTheScreen) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto* launcher = scene.Launcher(1, {GetParam().make()});
  auto* recorder = scene.Listener();
  launcher->AddListener(recorder);
  launcher->LoadAd();
  scene.Settle();
  ASSERT_EQ(recorder->heard, Strings{"loaded"});
  launcher->CloseAd();
  // More frames than a close needs, so a show that followed it by mistake would be seen below.
  scene.Settle(2);
  EXPECT_TRUE(scene.network->presented().empty());
  EXPECT_EQ(recorder->heard, (Strings{"loaded", "closed"}));
}

TEST_P(CloseTest, DisablingAClosingPlacementLeavesItsAdOffTheScreen) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto* launcher = scene.Launcher(1, {GetParam().make()});
  // With this flag, disabling the component closes the ad by the same rules as CloseAd, including
  // the single closed event.
  launcher->_onDisableClose = true;
  auto* recorder = scene.Listener();
  launcher->AddListener(recorder);
  launcher->LoadAd();
  scene.Settle();
  launcher->SetEnabled(false);
  scene.Settle(2);
  EXPECT_TRUE(scene.network->presented().empty());
  EXPECT_EQ(recorder->heard, (Strings{"loaded", "closed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Views, CloseTest,
    ::testing::Values(
        CloseCase{"Interstitial", [] { return AdMobMediationInterstitialView::Create({"interstitial", ""}); }},
        CloseCase{"RewardedVideo", [] { return AdMobRewardBasedVideoView::Create({"rewarded", ""}); }},
        CloseCase{"Banner", [] { return AdMobMediationBannerView::Create({"banner", ""}); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(AdPlacement, CloseTellsTheGivenListenersOnceAndShowsNothing) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto view = std::make_shared<NotingView>("a");
  auto* launcher = scene.Launcher(1, {view});
  auto* extra = scene.Listener("extra");
  launcher->LoadAd();
  // The listener comes with the close alone and was not known to the load, so the one event it
  // hears can only be due to this call.
  launcher->CloseAd({AdListener(extra)});
  EXPECT_EQ(view->shows, 0);
  EXPECT_EQ(extra->heard, Strings{"closed"});
  // The close also drops the view's listener list, so a later answer from the view finds nobody to
  // tell.
  EXPECT_EQ(view->iAdEventList, nullptr);
}

// A placement that loads when enabled hands its own listeners to the view as well, so each of
// them hears the load twice; the show that follows the load is the placement's only show.
TEST(AdPlacement, EnablingAnOpeningPlacementTellsItsListenersEveryEventTwice) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto view = std::make_shared<NotingView>("a");
  auto* launcher = scene.Launcher(1, {view});
  auto* recorder = scene.Listener();
  launcher->AddListener(recorder);
  // Disabled first, so that the enabling below is a real change of state and runs with the flag
  // already set.
  launcher->SetEnabled(false);
  launcher->_onEnableOpen = true;
  launcher->SetEnabled(true);
  ASSERT_EQ(view->loads, 1);
  // Raised by hand, since this view never asks the SDK. Each listener is reached once through the
  // placement and once directly from the view.
  view->OnAdLoaded({});
  EXPECT_EQ(recorder->heard, (Strings{"loaded", "loaded"}));
  // The doubling stops at the listeners: a second show here would mean that the placement itself
  // had been told twice.
  EXPECT_EQ(view->shows, 1);
  view->OnAdClosed({});
  EXPECT_EQ(recorder->heard, (Strings{"loaded", "loaded", "closed", "closed"}));
}

}  // namespace
