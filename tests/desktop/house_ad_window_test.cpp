// A house interstitial in a real window on a private X server: drawn over the title screen, and
// gone again after a mouse click on its close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "servicekit/ad_house_network.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_placements.h"
#include "tests/desktop/window_fixture.h"

namespace {

using Tarvo::Ad::HouseAdPresenter;

// Adds a house ad network and an ads SDK to the window fixture. Ad callbacks run on the test's own
// thread, just before a step, so the test decides when loading and closing advance.
class HouseAdWindowTest : public desktop_test::WindowFixture {
 protected:
  // Without a display the test is skipped before anything is built, which is why TearDown must
  // cope with a null ads. English is stored ahead of the engine start and applied before the title
  // boots.
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    StartEngine();
    scenes::RegisterScenes();
    ASSERT_TRUE(window.Open(SoftwareWindow()));
    SaveData::SetLanguage();
    eng->Boot(scenes::kTitle);
    Frames(3);

    network = std::make_shared<Tarvo::Ad::LocalFileAdNetwork>(std::filesystem::path(CHESS_ASSETS_DIR) /
                                                               Tarvo::Ad::kLocalHouseAdsFile);
    // Fixed to English, so the choice of ad does not depend on the settings.
    network->language = [] { return std::string("english"); };
    sdk::AdsSdk::Options o;
    o.clock = &clock;
    o.delivery = sdk::Delivery::Inline;
    ads = sdk::AdsSdk::Create(network, o);
    Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(
        std::vector<std::optional<Tarvo::Ad::AdDto>>{Tarvo::Ad::AdDto{0, 2, 0, true, 100, 0, {}, {}}}));
    Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
  }
  // The SDK is shut down first, then the shared AdManager state is cleared for later tests, and
  // the window and engine go last.
  void TearDown() override {
    if (ads) ads->Shutdown();
    Tarvo::Ad::AdManager::ResetState();
    WindowFixture::TearDown();
  }
  void BeforeStep() override {
    // SetUp already runs frames before ads is created, hence the null test.
    if (ads) ads->callbacks().RunDue();
  }
  // The offline interstitial's panel colour, #2E4A2E.
  static bool PanelGreen(SDL_Color c) { return c.g > c.r + 15 && c.g > c.b + 15 && c.g < 110; }

  // Declared ahead of ads, which is given its address, so it is destroyed after this fixture lets
  // go of the SDK.
  engine::FakeClock clock;
  std::shared_ptr<Tarvo::Ad::LocalFileAdNetwork> network;
  std::shared_ptr<sdk::AdsSdk> ads;
};

TEST_F(HouseAdWindowTest, AnInterstitialIsDrawnOverTheTitleAndClosedByAClick) {
  auto view = Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""});
  view->SetSdk(ads);
  auto* launcher = Tarvo::Ad::CreatePlacement("Placement", nullptr, 2, view);
  launcher->LoadAd();
  for (int i = 0; i < 30 && !view->ad(); ++i) Frames(1);
  ASSERT_NE(view->ad(), nullptr);
  launcher->ShowAd();
  for (int i = 0; i < 30 && !engine::GameObject::Find(HouseAdPresenter::kCloseButton); ++i) Frames(1);
  Frames(2);
  window.SaveScreenshot(Shot("house_ad_window_test.bmp"));
  SDL_Rect panel = WidgetRect(HouseAdPresenter::kClickArea);
  ASSERT_GT(panel.w, 50);
  EXPECT_GT(Count(panel, PanelGreen), panel.w * panel.h / 16);
  // Nothing of the title shows through the backdrop: its heading, above the panel, is gone
  // (its upper left quarter: the close button stands at the right, the panel starts below).
  SDL_Rect heading = WidgetRect("TitleText");
  ASSERT_GT(heading.w, 10);
  heading.w /= 2;
  heading.h /= 2;
  EXPECT_EQ(Count(heading, [](SDL_Color c) { return c.r > 8 || c.g > 8 || c.b > 8; }), 0);

  SDL_Rect close = WidgetRect(HouseAdPresenter::kCloseButton);
  ASSERT_GT(close.w, 10);
  Click({close.x + close.w / 2, close.y + close.h / 2});
  Frames(3);
  EXPECT_EQ(engine::GameObject::Find(HouseAdPresenter::kCanvasName), nullptr);
  EXPECT_EQ(view->ad(), nullptr);  // closed and forgotten
}

}  // namespace
