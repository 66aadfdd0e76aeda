// The Game scene's ads on the scripted network: the result interstitial loads when the match
// starts and the controller hears it, the banner shows at the bottom a few seconds in, and a
// finished game shows the interstitial, whose close takes the loading overlay down.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdk/scripted_ad_network.h"
#include "platform/sdk/sdk_services.h"
#include "platform/engine/rect_transform.h"
#include "servicekit/ad_house_network.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_placements.h"
#include "tests/play/game_fixture.h"
#include "tests/support/screen_query.h"

namespace {

using sdk::AdFormat;

class GameAdsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk::AdsSdk::Options o;
    o.clock = &clock;
    o.delivery = sdk::Delivery::Inline;
    network->SetShowMode(sdk::ScriptedAdNetwork::ShowMode::Manual);
    sdk::Sdks sdks;
    sdks.ads = sdk::AdsSdk::Create(network, o);
    sdk::SdkServices::Install(sdks);
    using Tarvo::Ad::AdDto;
    Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(std::vector<std::optional<AdDto>>{
        AdDto{0, Tarvo::Ad::Spot::Banner, 0, true, 100, 0, {}, {}},
        AdDto{0, Tarvo::Ad::Spot::ResultInterstitial, 0, true, 100, 0, {}, {}}}));
    Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
    Tarvo::Ad::AdManager::SetDrawSource([](float) { return 0.0f; });
  }
  void TearDown() override {
    harness.reset();
    sdk::SdkServices::ShutdownAll();
    Tarvo::Ad::AdManager::ResetState();
    GameTest::TearDown();
  }
  int Presented(AdFormat format) const {
    auto p = network->presented();
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const sdk::Presentation& x) { return x.format == format; }));
  }

  engine::FakeClock clock;
  std::shared_ptr<sdk::ScriptedAdNetwork> network = std::make_shared<sdk::ScriptedAdNetwork>();
};

// The house banner as players see it, drawn over the game: every footer button still takes a
// tap at its lowest edge, so no button is behind the strip.
TEST_F(GameAdsTest, TheHouseBannerCoversNoFooterButton) {
  sdk::SdkServices::ShutdownAll();
  sdk::AdsSdk::Options o;
  o.clock = &clock;
  o.delivery = sdk::Delivery::Inline;
  sdk::Sdks sdks;
  sdks.ads = sdk::AdsSdk::Create(Tarvo::Ad::MakeAdNetwork("local", CHESS_ASSETS_DIR), o);
  sdk::SdkServices::Install(sdks);
  Boot();
  harness->StepSeconds(3.5f);
  ASSERT_TRUE(harness->Find("House Ad Title")) << "no banner strip was drawn";
  for (const char* name : {"ResignButton", "PrevTwoButton", "CameraButton", "DimensionButton", "SettingButton"}) {
    engine::GameObject* button = harness->Find(name);
    ASSERT_NE(button, nullptr) << name;
    engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
    engine::GameObject* hit = test_support::UIObjectAt({r.x + r.width / 2, r.y + 2});
    ASSERT_NE(hit, nullptr) << name;
    EXPECT_TRUE(hit == button || hit->transform()->IsChildOf(button->transform())) << name << " is under " << hit->name();
  }
}

TEST_F(GameAdsTest, TheMatchLoadsItsInterstitialShowsTheBannerAndShowsTheInterstitialAtTheEnd) {
  Boot();
  harness->Step(2);
  EXPECT_TRUE(pm->adReady);  // heard OnAdLoaded through the scene's placement
  EXPECT_EQ(Presented(AdFormat::Banner), 0);
  harness->StepSeconds(3.2f);
  ASSERT_EQ(Presented(AdFormat::Banner), 1);
  EXPECT_EQ(network->presented().front().position, sdk::AdPosition::Bottom);

  pm->Resign();
  harness->StepSeconds(pm->loadingTime + 0.2f);
  ASSERT_EQ(Presented(AdFormat::Interstitial), 1);
  ASSERT_TRUE(network->Close());
  harness->Step(2);
  ASSERT_TRUE(pm->adloadingObject);
  EXPECT_FALSE(pm->adloadingObject->activeSelf());
}

TEST_F(GameAdsTest, TheBannerGoesWithTheGameScene) {
  Boot();
  harness->StepSeconds(3.3f);
  ASSERT_EQ(network->onScreen().size(), 1u);
  engine::SceneManager::RegisterScene("Elsewhere", 9, [] {});
  ASSERT_TRUE(harness->LoadScene("Elsewhere"));
  harness->Step(2);
  EXPECT_TRUE(network->onScreen().empty());
}

}  // namespace
