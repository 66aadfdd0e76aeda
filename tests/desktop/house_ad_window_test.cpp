// A house interstitial in a real window on a private X server: drawn over the title screen, and
// gone again after a mouse click on its close button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/desktop/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "servicekit/ad_house_network.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_placements.h"
#include "tests/desktop/xvfb_display.h"

namespace {

using Tarvo::Ad::HouseAdPresenter;

class HouseAdWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb = std::make_unique<desktop_test::XvfbDisplay>();
    if (!xvfb->ok()) GTEST_SKIP() << "Xvfb is not available";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    store::Prefs::Close();
    Localization::ResetInstance();
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    eng = std::make_unique<engine::Engine>(std::make_shared<engine::FakeClock>());
    scenes::RegisterScenes();
    desktop::WindowOptions options;
    options.software = true;
    options.vsync = false;
    ASSERT_TRUE(window.Open(options));
    SaveData::SetLanguage();
    eng->Boot(scenes::kTitle);
    Frames(3);

    network = std::make_shared<Tarvo::Ad::LocalFileAdNetwork>(std::filesystem::path(CHESS_ASSETS_DIR) /
                                                               Tarvo::Ad::kLocalHouseAdsFile);
    network->language = [] { return std::string("english"); };
    sdk::AdsSdk::Options o;
    o.clock = &clock;
    o.delivery = sdk::Delivery::Inline;
    ads = sdk::AdsSdk::Create(network, o);
    Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(
        std::vector<std::optional<Tarvo::Ad::AdDto>>{Tarvo::Ad::AdDto{0, 2, 0, true, 100, 0, {}, {}}}));
    Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
  }
  void TearDown() override {
    if (ads) ads->Shutdown();
    Tarvo::Ad::AdManager::ResetState();
    window.Close();
    eng.reset();
    store::Prefs::Close();
    Localization::ResetInstance();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents();
      if (ads) ads->callbacks().RunDue();
      eng->Step(1 / 60.0f);
      window.Render();
    }
  }
  void Click(SDL_Point p) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = p.x;
      e.button.y = p.y;
      e.button.clicks = 1;
      SDL_PushEvent(&e);
      Frames(3);
    }
  }
  SDL_Rect WidgetRect(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return {-1, -1, 0, 0};
    engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
    return {static_cast<int>(r.x), window.height() - static_cast<int>(r.y + r.height), static_cast<int>(r.width),
            static_cast<int>(r.height)};
  }
  template <class Test>
  int Count(SDL_Rect r, Test test) {
    int n = 0;
    for (int y = r.y + 2; y < r.y + r.h - 2; y += 2)
      for (int x = r.x + 2; x < r.x + r.w - 2; x += 2) {
        SDL_Color px;
        if (window.ReadPixel(x, y, px) && test(px)) ++n;
      }
    return n;
  }
  // The offline interstitial's panel colour, #2E4A2E.
  static bool PanelGreen(SDL_Color c) { return c.g > c.r + 15 && c.g > c.b + 15 && c.g < 110; }

  std::unique_ptr<desktop_test::XvfbDisplay> xvfb;
  std::unique_ptr<engine::Engine> eng;
  desktop::Window window;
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
  window.SaveScreenshot((std::filesystem::temp_directory_path() / "house_ad_window_test.bmp").string());
  SDL_Rect panel = WidgetRect(HouseAdPresenter::kClickArea);
  ASSERT_GT(panel.w, 50);
  EXPECT_GT(Count(panel, PanelGreen), panel.w * panel.h / 16);

  SDL_Rect close = WidgetRect(HouseAdPresenter::kCloseButton);
  ASSERT_GT(close.w, 10);
  Click({close.x + close.w / 2, close.y + close.h / 2});
  Frames(3);
  EXPECT_EQ(engine::GameObject::Find(HouseAdPresenter::kCanvasName), nullptr);
  EXPECT_EQ(view->ad(), nullptr);  // closed and forgotten
}

}  // namespace
