// The ways from the first scene to "Title": a first run, a returning player with and without an
// app-open ad, SDKs that fail or never answer, and the app-open ad after a long pause.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/play_hooks.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_placements.h"
#include "servicekit/ad_video.h"
#include "tests/play/start_up_fixture.h"

namespace {

// Two fades of half a second each.
constexpr double kLogoSeconds = 1.0;

// No id is stored, so the start registers instead of logging in. The percent is 100 and still no
// ad is requested, which shows that the first run itself holds the ad back.
TEST_F(StartUpTest, FirstRunRegistersOnceAndReachesTitleAfterTheLogoWithoutAnAppOpenAd) {
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  EXPECT_GE(titleAtSeconds, kLogoSeconds);
  // The register reply may still be on its way: give it the time a slow back-end would take.
  harness->StepUntilWithWorkers([this] { return backend.Count("Register") > 0; }, 5);
  // Thirty more frames give a second register post the chance to turn up before the exact count.
  harness->Step(30);
  EXPECT_EQ(backend.Count("Register"), 1);
  EXPECT_EQ(backend.Count("Login"), 0);
  EXPECT_EQ(AppOpenRequests(), 0);
  EXPECT_EQ(titleLoads, 1);
  ASSERT_TRUE(MainManager::Instance);
  EXPECT_TRUE(MainManager::Instance->isFirst);
}

// The percent decides the show and not the load: at 0 the ad is still requested once.
TEST_F(StartUpTest, ReturningUserAtPercentZeroLoadsTheAdButNeverShowsIt) {
  ReturningUser();
  InstallSdks(0);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  EXPECT_GE(titleAtSeconds, kLogoSeconds);
  EXPECT_EQ(AppOpenRequests(), 1);
  EXPECT_EQ(AppOpenShows(), 0);
  // The login post travels over a real socket and may arrive after the title. The result of the
  // wait is ignored because the count below is the check.
  harness->StepUntilWithWorkers([this] { return backend.Count("Login") > 0; }, 5);
  EXPECT_EQ(backend.Count("Login"), 1);
  EXPECT_EQ(backend.Count("Register"), 0);
  EXPECT_TRUE(MainManager::AnalyticsInitialized());
  EXPECT_EQ(sdks.analytics->EventCount(sdk::kEventLogin), 1);
}

TEST_F(StartUpTest, ReturningUserAtPercentHundredReachesTitleOnlyOnceTheAdIsClosed) {
  ReturningUser();
  // In manual mode the ad stays open until the test calls Close, which holds the start-up at the
  // point under test.
  network->SetShowMode(sdk::ScriptedAdNetwork::ShowMode::Manual);
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(harness->StepUntilWithWorkers([this] { return AppOpenShows() == 1; }, 10));
  // A condition that never holds just runs frames for 0.2 seconds, long enough for a title load
  // that does not wait for the close to show up.
  harness->StepUntilWithWorkers([] { return false; }, 0.2);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kMain);
  EXPECT_EQ(titleLoads, 0);
  // The close is reported on the ads stand-in's thread; the scene load still happens on the loop.
  ASSERT_TRUE(network->Close());
  ASSERT_TRUE(StepUntilTitle());
  EXPECT_TRUE(titleLoadedOnMainLoop);
  EXPECT_EQ(titleLoads, 1);
}

struct SilentSdkCase {
  std::string name;
  // Without a value the dependency check never answers.
  std::optional<sdk::DependencyStatus> analytics;
  sdk::RemoteConfig::FetchOutcome fetch;
};

class SilentSdkTest : public StartUpTest, public ::testing::WithParamInterface<SilentSdkCase> {};

// The server offers 100 in every case and the percent must still end at 0. In the two analytics
// cases the fetch itself would succeed, so a missing or bad analytics answer alone has to keep the
// ad off.
TEST_P(SilentSdkTest, ReachesTitleWithinTheDeadlineAtPercentZero) {
  ReturningUser();
  InstallSdks(100);
  // Scripted after InstallSdks, which creates these objects, and before Boot, which sets the
  // start-up going.
  sdks.analytics->ScriptDependencyCheck(GetParam().analytics);
  sdks.remoteConfig->ScriptFetch(GetParam().fetch);
  Boot();
  ASSERT_TRUE(StepUntilTitle(20));
  // Allows two full start-up waits and the logo; a start that waited longer would fail here.
  EXPECT_LE(titleAtSeconds, 2 * MainManager::kStartUpWaitSeconds + kLogoSeconds);
  EXPECT_EQ(AppOpenShows(), 0);
  EXPECT_EQ(MainManager::Instance->appOpenAdPercent, 0);
  EXPECT_EQ(titleLoads, 1);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StartUp, SilentSdkTest,
    ::testing::Values(SilentSdkCase{"AnalyticsNeverAnswers", std::nullopt, sdk::RemoteConfig::FetchOutcome::Success},
                      SilentSdkCase{"AnalyticsUnavailable", sdk::DependencyStatus::UnavailableMissing,
                                    sdk::RemoteConfig::FetchOutcome::Success},
                      SilentSdkCase{"RemoteConfigNeverAnswers", sdk::DependencyStatus::Available,
                                    sdk::RemoteConfig::FetchOutcome::NeverAnswers},
                      SilentSdkCase{"RemoteConfigFails", sdk::DependencyStatus::Available,
                                    sdk::RemoteConfig::FetchOutcome::Failure}),
    [](const ::testing::TestParamInfo<SilentSdkCase>& info) { return info.param.name; });

TEST_F(StartUpTest, AppOpenLoadThatHangsGivesUpAtItsDeadline) {
  ReturningUser();
  // The request is neither filled nor refused, so only the deadline can move the start-up on.
  network->Queue(sdk::AdFormat::AppOpen, sdk::ScriptedAdNetwork::Outcome::Hang);
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(StepUntilTitle(20));
  // Just one wait is allowed here, since the other SDKs answer and only the ad load hangs.
  EXPECT_LE(titleAtSeconds, MainManager::kStartUpWaitSeconds + kLogoSeconds);
  EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(StartUpTest, AppOpenLoadFailureGoesToTitleOnce) {
  ReturningUser();
  network->Queue(sdk::AdFormat::AppOpen, sdk::ScriptedAdNetwork::Outcome::NoFill);
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  // Runs on past the title so that a late second load or a retry would be counted.
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  EXPECT_EQ(titleLoads, 1);
  EXPECT_EQ(AppOpenRequests(), 1);  // no retry after a failed load
}

// A failed load sends the player to the title during start-up; the same failure later must not.
// The outcomes are used in order: the first fills the start-up ad, the second fails the reload
// that follows its dismissal.
TEST_F(StartUpTest, AFailedReloadAfterTheStartUpAdNeverSendsThePlayerBackToTitle) {
  ReturningUser();
  network->Queue(sdk::AdFormat::AppOpen, sdk::ScriptedAdNetwork::Outcome::Fill);
  network->Queue(sdk::AdFormat::AppOpen, sdk::ScriptedAdNetwork::Outcome::NoFill);
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  EXPECT_EQ(AppOpenShows(), 1);
  ASSERT_TRUE(harness->LoadScene(scenes::kOption));
  // The reload after the dismissal fails while the player is on the options screen.
  ASSERT_TRUE(harness->StepUntilWithWorkers([this] { return AppOpenRequests() == 2; }, 5));
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kOption);
  EXPECT_EQ(titleLoads, 1);
}

TEST_F(StartUpTest, ASecondMainLeavesTheFirstManagerInCharge) {
  InstallSdks(0);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  // Kept as a plain pointer only to compare identity after the second "Main" has loaded.
  MainManager* first = MainManager::Instance.get();
  ASSERT_TRUE(harness->LoadScene(scenes::kMain));
  // Gives the second scene's manager time to start and remove itself before the managers are
  // counted.
  harness->Step(90);
  EXPECT_EQ(MainManager::Instance.get(), first);
  EXPECT_EQ(harness->engine().FindAll<MainManager>().size(), 1u);
}

// A start in another scene (a developer entry such as `--scene ReferenceBoard`) keeps that
// scene once the whole start-up has run: "Main" comes up first, and "Title" never replaces the
// scene asked for.
class StartInSceneTest : public StartUpTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartInSceneTest, TheSceneAskedForStaysAfterTheStartUp) {
  const std::string asked = GetParam();
  ReturningUser();
  InstallSdks(0);
  MainManager::Register();
  scenes::RegisterScenes();
  std::vector<std::string> loads;
  engine::SceneManager::AddSceneLoaded([&loads](engine::Scene scene) { loads.push_back(scene.name()); });
  harness->Boot(asked);
  harness->Step(1);
  ASSERT_TRUE(MainManager::Instance);
  EXPECT_EQ(harness->ActiveSceneName(), asked);
  loads.clear();
  // Past the logo's fade, the app-open ad's load and the moment "Title" would have come.
  ASSERT_TRUE(harness->StepUntilWithWorkers([] { return MainManager::Instance && MainManager::Instance->titleRequested(); }, 10));
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  harness->Step(30);
  EXPECT_EQ(harness->ActiveSceneName(), asked);
  // Nothing was loaded after the start's own two loads.
  EXPECT_TRUE(loads.empty()) << loads.front();
  EXPECT_TRUE(MainManager::Instance);
}

INSTANTIATE_TEST_SUITE_P(StartUp, StartInSceneTest,
                         ::testing::Values(scenes::kReferenceBoard, scenes::kOption, scenes::kKifuList, scenes::kTitle),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct ResumeCase {
  std::string name;
  int minutesAway;
  bool damagedPauseTime;
  long showsAfterResume;
  // Into the second after the whole minutes, in milliseconds.
  int millisecondsAway = 0;
};

class ResumeTest : public StartUpTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ShowsTheAppOpenAdOnlyAfterMoreThanTenMinutes) {
  const LocalDateTime pausedAt{2026, 12, 27, 12, 0, 0};
  LocalDateTime::SetFixedClock(pausedAt);
  ReturningUser();
  InstallSdks(100);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  // The start-up ad showed and closed; the next one loads at once.
  ASSERT_TRUE(harness->StepUntilWithWorkers([] { return AppOpenAdManager::Instance().isAdLoaded(); }, 5));
  const long shows = AppOpenShows();

  harness->engine().SetPaused(true);
  if (GetParam().damagedPauseTime) store::Prefs::SetInt("AdShowTimeSaveKeyMonth", 13);
  const LocalDateTime::ClockReading resumedAt{pausedAt.ToEpochSeconds() + GetParam().minutesAway * 60, 0,
                                              GetParam().millisecondsAway * 1000000};
  LocalDateTime::SetClockSource([resumedAt] { return resumedAt; });
  harness->engine().SetPaused(false);
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  EXPECT_EQ(AppOpenShows() - shows, GetParam().showsAfterResume);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kTitle);
  EXPECT_EQ(titleLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(StartUp, ResumeTest,
                         ::testing::Values(ResumeCase{"NineMinutes", 9, false, 0}, ResumeCase{"TenMinutes", 10, false, 0},
                                           // The pause second counts from its start: half a
                                           // second into the tenth minute's end is more than ten.
                                           ResumeCase{"TenMinutesAndHalfASecond", 10, false, 1, 500},
                                           ResumeCase{"ElevenMinutes", 11, false, 1},
                                           ResumeCase{"DamagedPauseTime", 11, true, 0}),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

}  // namespace

namespace {

// The knight's tour's rewarded video, held by the start-up manager: pre-loaded while allowed,
// ready once loaded, and its reward run once.
TEST_F(StartUpTest, TheRewardedVideoLoadsWhileAllowedAndItsRewardRunsOnce) {
  Tarvo::Ad::AdDto row;
  row.spot = Tarvo::Ad::Spot::RewardedVideo;
  row.type = 0;
  row.active = true;
  // With an active row at 100 percent and the draw fixed at 0, chance plays no part in whether the
  // video is offered.
  row.percent = 100;
  Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(std::vector<std::optional<Tarvo::Ad::AdDto>>{row}));
  Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
  Tarvo::Ad::AdManager::SetDrawSource([](float) { return 0.0f; });
  InstallSdks(0);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  // Half a second past the start wait, so the video is not ready for lack of permission and not
  // because the wait is still running.
  harness->StepSeconds(Tarvo::Ad::AdVideo::kStartWait + 0.5f);
  EXPECT_FALSE(MainManager::VideoReadey());  // not allowed yet: no load asked

  MainManager::UseAdVideo = true;
  SaveData::SetVideoNum(1);
  ASSERT_TRUE(harness->StepUntilWithWorkers([] { return MainManager::VideoReadey(); }, 5));
  int rewards = 0;
  PlayHooks::Current().video->ShowVideo([&rewards] { ++rewards; });
  // Keeps stepping after the show so that a second reward would be counted.
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  EXPECT_EQ(rewards, 1);
}

// What a reward shows (the knight's-tour answer) would play unseen behind a video still on the
// screen: it waits until the player has closed the video.
TEST_F(StartUpTest, ARewardGrantedWhileTheVideoIsUpRunsOnceItCloses) {
  Tarvo::Ad::AdDto row;
  row.spot = Tarvo::Ad::Spot::RewardedVideo;
  row.type = 0;
  row.active = true;
  row.percent = 100;
  Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(std::vector<std::optional<Tarvo::Ad::AdDto>>{row}));
  Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
  Tarvo::Ad::AdManager::SetDrawSource([](float) { return 0.0f; });
  network->SetShowMode(sdk::ScriptedAdNetwork::ShowMode::Manual);
  InstallSdks(0);
  Boot();
  ASSERT_TRUE(StepUntilTitle());
  MainManager::UseAdVideo = true;
  SaveData::SetVideoNum(1);
  ASSERT_TRUE(harness->StepUntilWithWorkers([] { return MainManager::VideoReadey(); }, 10));
  int rewards = 0;
  PlayHooks::Current().video->ShowVideo([&rewards] { ++rewards; });
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  ASSERT_TRUE(network->GrantReward());
  harness->StepUntilWithWorkers([] { return false; }, 0.5);
  EXPECT_EQ(rewards, 0);
  ASSERT_TRUE(network->Close());
  ASSERT_TRUE(harness->StepUntilWithWorkers([&rewards] { return rewards > 0; }, 2));
  harness->StepUntilWithWorkers([] { return false; }, 0.3);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
