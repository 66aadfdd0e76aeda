// House ads: the presenter's panel shown and closed by its button headless, the click's link, the
// rewarded countdown, the offline file, and the round trip with the real back-end.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <ostream>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/net/http_client.h"
#include "services/backend/database.h"
#include "servicekit/ad_house_network.h"
#include "servicekit/ad_mediation_banner_view.h"
#include "servicekit/ad_mediation_interstitial_view.h"
#include "servicekit/ad_reward_based_video_view.h"
#include "tests/servicekit/ad_test_env.h"
#include "tests/servicekit/backend_env.h"

namespace {

using Tarvo::Ad::HouseAdDto;
using Tarvo::Ad::HouseAdFormat;
using Tarvo::Ad::HouseAdPresenter;
using Strings = std::vector<std::string>;

std::filesystem::path AssetsFolder() { return CHESS_ASSETS_DIR; }

// A scene with a placement on the house network of the offline file.
class HouseAdScene {
 public:
  // Everything a load depends on is in place before a test can make a placement. The list holds
  // one row, for spot 1 and type 0 with a share of 100, and the draw is fixed at 0, so the choice
  // falls on the first view of the placement.
  explicit HouseAdScene(std::shared_ptr<Tarvo::Ad::HouseAdNetworkBase> net) : network(std::move(net)) {
    network->language = [] { return std::string("english"); };
    Localization::Initialize("English");
    sdk::AdsSdk::Options o;
    // The SDK runs on the harness's clock, so its delays follow the time of the test and not the
    // wall clock.
    o.clock = &harness.clock();
    o.delivery = sdk::Delivery::Inline;
    ads = sdk::AdsSdk::Create(network, o);
    // The booted scene holds only an event system, so a panel found later was added by the ad.
    engine::SceneManager::RegisterScene("Empty", 0, [] { engine::ui::CreateEventSystem(); });
    harness.Boot("Empty");
    Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(
        std::vector<std::optional<Tarvo::Ad::AdDto>>{ad_test::Row(1, 0, 100)}));
    Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
    Tarvo::Ad::AdManager::SetDrawSource([](float) { return 0.0f; });
  }
  // The SDK goes down first, while the harness and its clock still exist. AdManager and
  // Localization keep static state, which would otherwise carry over into the next test.
  ~HouseAdScene() {
    ads->Shutdown();
    Tarvo::Ad::AdManager::ResetState();
    Localization::ResetInstance();
  }
  // Gives the launcher this view alone, at index 0, the type that the scene's one row names. Each
  // call also replaces recorder, so the field follows the latest placement. The row says nothing
  // of the format: the view passed in decides whether a banner, an interstitial or a rewarded ad
  // is asked for.
  Tarvo::Ad::AdLauncher* Placement(std::shared_ptr<Tarvo::Ad::AdViewBase> view) {
    view->SetSdk(ads);
    auto* launcher = engine::GameObject::Create("Placement")->AddComponent<Tarvo::Ad::AdLauncher>();
    launcher->_spot = 1;
    launcher->_adViewList = {view};
    recorder = engine::GameObject::Create("Recorder")->AddComponent<ad_test::Recorder>();
    launcher->AddListener(recorder);
    return launcher;
  }
  // Steps frames, running the stand-in's due answers between them, until pred holds.
  bool Until(const std::function<bool()>& pred, double seconds = 10) {
    // The limit is in real time, since the harness's clock says nothing about how long a real HTTP
    // answer takes. A condition that never holds ends in false instead of a hang, and one that
    // holds already returns without a frame being stepped.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Network answers and due SDK answers are run before the frame, so what they post to the
      // main loop can be handled by the step that follows.
      net::HttpClient::Instance().Poll(2);
      ads->callbacks().RunDue();
      harness.Step();
    }
    return true;
  }

  // Declared first and so destroyed last: the SDK was given a pointer to this harness's clock.
  test_support::Harness harness;
  std::shared_ptr<Tarvo::Ad::HouseAdNetworkBase> network;
  std::shared_ptr<sdk::AdsSdk> ads;
  // Null until Placement is called; the component belongs to its game object, not to this class.
  ad_test::Recorder* recorder = nullptr;
};

std::shared_ptr<Tarvo::Ad::LocalFileAdNetwork> OfflineNetwork() {
  return std::make_shared<Tarvo::Ad::LocalFileAdNetwork>(AssetsFolder() / Tarvo::Ad::kLocalHouseAdsFile);
}

TEST(HouseAdPresenterTest, AnInterstitialIsDrawnAboveEverythingAndClosedByItsButton) {
  HouseAdScene scene(OfflineNetwork());
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""}));
  launcher->LoadAd();
  // Waits for any first event, so a load that fails is reported at once by the comparison below
  // and not by a timeout.
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  ASSERT_EQ(scene.recorder->heard, Strings{"loaded"});
  launcher->ShowAd();
  // The panel is built some frames after ShowAd, and its close button is the sign that it is
  // there.
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCloseButton) != nullptr; }));
  auto* canvas = scene.harness.FindComponent<engine::Canvas>(HouseAdPresenter::kCanvasName);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), HouseAdPresenter::kSortingOrder);
  EXPECT_EQ(scene.harness.TextOf("House Ad Title"), "Play online");

  ASSERT_TRUE(scene.harness.ClickButton(HouseAdPresenter::kCloseButton));
  ASSERT_TRUE(scene.Until([&] { return scene.recorder->heard.size() >= 3; }));
  EXPECT_EQ(scene.recorder->heard, (Strings{"loaded", "opening", "closed"}));
  // One more frame is allowed between hearing the close and finding the canvas gone.
  scene.harness.Step();
  EXPECT_EQ(scene.harness.Find(HouseAdPresenter::kCanvasName), nullptr);
}

// Stands for the screen under the ad: counts the back key presses it sees.
class BackKeyWatcher : public engine::Component {
 public:
  int seen = 0;

 protected:
  // GetKeyDown adds 1 only in a frame where the key went down, so seen counts presses and not
  // frames held.
  void Update() override { seen += engine::Input::GetKeyDown(engine::KeyCode::Escape); }
};

TEST(HouseAdPresenterTest, TheBackKeyClosesAFullScreenAdAndNothingUnderIt) {
  HouseAdScene scene(OfflineNetwork());
  auto* watcher = engine::GameObject::Create("Screen")->AddComponent<BackKeyWatcher>();
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCloseButton) != nullptr; }));
  scene.harness.PressBackKey();
  ASSERT_TRUE(scene.Until([&] { return scene.recorder->heard.size() >= 3; }));
  EXPECT_EQ(scene.recorder->heard, (Strings{"loaded", "opening", "closed"}));
  scene.harness.Step();
  EXPECT_EQ(scene.harness.Find(HouseAdPresenter::kCanvasName), nullptr);
  // The press that closed the ad must stay hidden from the screen both in its own frame and in
  // those stepped since.
  EXPECT_EQ(watcher->seen, 0);
  // With the ad gone the screen has the key again.
  scene.harness.PressBackKey();
  EXPECT_EQ(watcher->seen, 1);
}

TEST(HouseAdPresenterTest, AClickOpensTheCreativesWebLink) {
  HouseAdScene scene(OfflineNetwork());
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kClickArea) != nullptr; }));
  ASSERT_TRUE(scene.harness.ClickButton(HouseAdPresenter::kClickArea));
  // The Japanese interstitial is expected to lead to the same address, so this check does not
  // depend on the language.
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/chess/online");
}

TEST(HouseAdPresenterTest, ARewardedAdGrantsItsRewardAfterTheCountdown) {
  HouseAdScene scene(OfflineNetwork());
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobRewardBasedVideoView::Create({"r", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCountdown) != nullptr; }));
  // A frame passes before the text is read, so the label has had an update.
  scene.harness.Step();
  EXPECT_EQ(scene.harness.TextOf(HouseAdPresenter::kCountdown), "Reward in 5 s");
  // Just past the 5 seconds that the label names, with 0.2 s to spare for the rounding of frames.
  scene.harness.StepSeconds(5.2f);
  ASSERT_TRUE(scene.Until([&] { return scene.recorder->heard.size() >= 3; }));
  // The reward is given while the ad is still open; closing is a separate event that waits for the
  // button.
  EXPECT_EQ(scene.recorder->heard, (Strings{"loaded", "opening", "rewarded"}));
  ASSERT_TRUE(scene.harness.ClickButton(HouseAdPresenter::kCloseButton));
  ASSERT_TRUE(scene.Until([&] { return scene.recorder->heard.size() >= 4; }));
  EXPECT_EQ(scene.recorder->heard.back(), "closed");
}

// The player switched languages after the ad had been filled (an interstitial is loaded when the
// match starts), or while a banner is on the screen: both show the creative of the new language.
TEST(HouseAdPresenterTest, AnInterstitialFilledBeforeALanguageSwitchShowsInTheNewLanguage) {
  HouseAdScene scene(OfflineNetwork());
  std::string language = "english";
  // The variable is captured by reference, so a plain assignment to it is the language switch.
  // Localization stays on English, which shows that the creative's text follows this callback
  // alone.
  scene.network->language = [&language] { return language; };
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  // The switch falls between the fill and the show: a creative fixed at load time would still come
  // out in English.
  language = "japanese";
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCloseButton) != nullptr; }));
  EXPECT_EQ(scene.harness.TextOf("House Ad Title"), "オンライン対戦");
  EXPECT_EQ(scene.harness.TextOf("House Ad Body"), "世界中のプレイヤーと対戦しよう");
  ASSERT_TRUE(scene.harness.ClickButton(HouseAdPresenter::kClickArea));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/chess/online");
}

TEST(HouseAdPresenterTest, ABannerOnTheScreenFollowsALanguageSwitch) {
  HouseAdScene scene(OfflineNetwork());
  std::string language = "english";
  scene.network->language = [&language] { return language; };
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationBannerView::Create({"b", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kClickArea) != nullptr; }));
  // A banner carries title and body in one label, joined by two spaces, where the interstitial has
  // a label for each.
  EXPECT_EQ(scene.harness.TextOf("House Ad Title"), "Chess puzzles  A new puzzle every day");
  language = "japanese";
  // Nothing announces the switch to the presenter; it has to notice the new language by itself
  // within these two frames.
  scene.harness.Step(2);
  EXPECT_EQ(scene.harness.TextOf("House Ad Title"), "チェスパズル  毎日新しいパズル");
  // Going back as well proves that the language is followed continuously and not just compared
  // once with the one at the show.
  language = "english";
  scene.harness.Step(2);
  EXPECT_EQ(scene.harness.TextOf("House Ad Title"), "Chess puzzles  A new puzzle every day");
  EXPECT_EQ(scene.recorder->heard, Strings{"loaded"});  // redrawn, not shown again
}

TEST(HouseAdPresenterTest, TheRewardedCountdownReadsInTheLanguageOfTheMoment) {
  HouseAdScene scene(OfflineNetwork());
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobRewardBasedVideoView::Create({"r", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCountdown) != nullptr; }));
  // The countdown is the game's own text and comes from Localization. The network's language
  // callback still answers english here, so the Japanese label cannot come from the creative.
  Localization::Initialize("Japanese");
  scene.harness.Step();
  EXPECT_EQ(scene.harness.TextOf(HouseAdPresenter::kCountdown), "報酬まであと5秒");
  scene.harness.StepSeconds(5.2f);
  // The same label turns from the remaining seconds into the confirmation once the reward has been
  // earned.
  EXPECT_EQ(scene.harness.TextOf(HouseAdPresenter::kCountdown), "報酬を獲得しました");
}

// One link and the verdict expected for it. The name becomes the suffix of the test's name, so it
// may hold only letters and digits and must differ from case to case.
struct LinkCase {
  const char* name;
  const char* url;
  bool opens;
};
// GoogleTest finds this by argument lookup and prints the link in a failure; without it the struct
// would appear as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.url; }
class HouseAdLinks : public ::testing::TestWithParam<LinkCase> {};
TEST_P(HouseAdLinks, OnlyWebLinksOpen) { EXPECT_EQ(HouseAdPresenter::OpenableLink(GetParam().url), GetParam().opens); }
INSTANTIATE_TEST_SUITE_P(Links, HouseAdLinks,
                         ::testing::Values(LinkCase{"Https", "https://example.com/a", true},
                                           LinkCase{"Http", "http://example.com", true},
                                           LinkCase{"UpperCase", "HTTPS://example.com", true},
                                           LinkCase{"NoHost", "https://", false},
                                           LinkCase{"File", "file:///etc/passwd", false},
                                           LinkCase{"Script", "javascript:alert(1)", false},
                                           LinkCase{"Command", "https://example.com/\n--flag", false},
                                           LinkCase{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(HouseAdFile, MalformedRowsAreSkippedAndTheLanguageChoosesTheCreative) {
  // A row is ten fields split by tabs: the first is the id, then come format, language, title and
  // body, and the last two are the link and the reward's seconds. Empty fields keep their tabs, or
  // the later ones would shift. Of the five rows, the one with id x and the one with format poster
  // drop out, which leaves 1, 3 and 4.
  auto rows = Tarvo::Ad::ParseHouseAdFile(
      "# comment\n"
      "1\tbanner\tenglish\tHello\tBody\t#000000\t#FFFFFF\t\thttps://a.example\t0\n"
      "x\tbanner\tenglish\tBad id\tBody\t\t\t\thttps://a.example\t0\n"
      "2\tposter\tenglish\tBad format\tBody\t\t\t\thttps://a.example\t0\n"
      "3\tbanner\tjapanese\tこんにちは\tBody\t\t\t\thttps://a.example\t0\n"
      "4\trewarded\t\tAny language\tBody\t\t\t\thttps://a.example\t7\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Tarvo::Ad::ChooseHouseAd(rows, sdk::AdFormat::Banner, "japanese", 0)->id, 3);
  EXPECT_EQ(Tarvo::Ad::ChooseHouseAd(rows, sdk::AdFormat::Banner, "english", 0)->id, 1);
  // Row 4 names no language and so serves English too; its last field, 7, arrives as
  // rewardSeconds.
  EXPECT_EQ(Tarvo::Ad::ChooseHouseAd(rows, sdk::AdFormat::Rewarded, "english", 0)->rewardSeconds, 7);
  // A format without a row gives an empty result; a creative of another format is not used in its
  // place.
  EXPECT_FALSE(Tarvo::Ad::ChooseHouseAd(rows, sdk::AdFormat::AppOpen, "english", 0));
}

TEST(HouseAdFile, TheOfflineFileServesEveryFormatInBothLanguages) {
  // A file that cannot be opened leaves the text empty, and the first choice below then fails.
  std::ifstream in(AssetsFolder() / Tarvo::Ad::kLocalHouseAdsFile);
  std::stringstream text;
  text << in.rdbuf();
  auto rows = Tarvo::Ad::ParseHouseAdFile(text.str());
  for (auto format : {sdk::AdFormat::Banner, sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded, sdk::AdFormat::AppOpen})
    for (const char* language : {"japanese", "english"}) {
      auto chosen = Tarvo::Ad::ChooseHouseAd(rows, format, language, 0);
      // An assertion that stops the test, because the lines below dereference the choice.
      ASSERT_TRUE(chosen) << sdk::AdFormatName(format) << " " << language;
      // The row must name the language itself. One with no language could be chosen as well, but
      // it would compare as an empty string and fail here, so both languages need a creative of
      // their own for each of the four formats.
      EXPECT_EQ(chosen->language.value_or(""), language);
      EXPECT_TRUE(HouseAdPresenter::OpenableLink(chosen->clickUrl.value_or("")));
    }
}

TEST(HouseAdBackend, AnInterstitialComesFromTheBackEndAndItsImpressionIsStored) {
  // Declared before the scene, so the back-end is still there while the scene shuts its SDK down.
  rest_test::BackendEnv backend;
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  HouseAdScene scene(std::make_shared<Tarvo::Ad::HouseAdNetwork>());
  auto* launcher = scene.Placement(Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""}));
  launcher->LoadAd();
  ASSERT_TRUE(scene.Until([&] { return !scene.recorder->heard.empty(); }));
  ASSERT_EQ(scene.recorder->heard, Strings{"loaded"});
  launcher->ShowAd();
  ASSERT_TRUE(scene.Until([&] { return scene.harness.Find(HouseAdPresenter::kCloseButton) != nullptr; }));
  // A second connection to the back-end's own file, so the impression is counted where it is
  // stored and not where it is sent.
  backend::Database db((backend.dir / "backend.sqlite3").string());
  // The query is prepared anew on each call, so every poll sees the current count. Without a
  // result row it gives -1, which cannot pass for the expected 1.
  auto impressions = [&] {
    auto rows = db.Prepare("SELECT COUNT(*) FROM house_ad_events WHERE kind = 'impression'");
    return rows.Step() ? rows.Int(0) : -1;
  };
  // The impression is reported over HTTP some time after the panel appears, and Until keeps the
  // client polled while it waits. The ad is closed only once the row has been stored.
  ASSERT_TRUE(scene.Until([&] { return impressions() == 1; }));
  ASSERT_TRUE(scene.harness.ClickButton(HouseAdPresenter::kCloseButton));
  ASSERT_TRUE(scene.Until([&] { return scene.recorder->heard.size() >= 3; }));
}

}  // namespace
