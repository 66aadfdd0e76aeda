/*
 * Loads, shows and hides one banner of the ads SDK, sized to the screen. LoadAd drops the old
 * banner, creates a new one, attaches its handlers and starts the request. The SDK's answers are
 * posted to the main loop, where they change the status and reach the listeners only if their
 * banner is still the current one. ShowAd and HideAd then act on that banner, or leave it at that
 * when there is none.
 */
#include "servicekit/ad_mediation_banner_view.h"

#include "frame/debug.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace Tarvo::Ad {

namespace {
using View = AdMobMediationBannerView;

sdk::Orientation CurrentOrientation() {
  auto o = engine::Screen::orientation();
  if (o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight)
    return sdk::Orientation::Landscape;
  // Under auto-rotation the setting does not tell how the device is held, so the screen's shape
  // decides; a square screen counts as portrait.
  if (o == engine::ScreenOrientation::AutoRotation && engine::Screen::width() > engine::Screen::height())
    return sdk::Orientation::Landscape;
  return sdk::Orientation::Portrait;
}
}  // namespace

std::shared_ptr<View> View::Create(AdId unitId, sdk::AdPosition position) {
  std::shared_ptr<View> view(new View());
  view->_appId = std::move(unitId);
  view->adPosition = position;
  return view;
}

float View::Density() {
  float dpi = engine::Screen::dpi();
  // 160 dpi is the density at which one independent pixel equals one dot: at 320 dpi the factor is
  // 2, so 101 px become 50 after truncation.
  return dpi > 0 ? dpi / 160.0f : 1.0f;
}
int View::DensityIndependentPixels(float px) { return static_cast<int>(px / Density()); }
int View::ScreenPixels(float dp) { return static_cast<int>(dp * Density()); }

int View::BannerWidth(float deviceScale) {
  float width = engine::Screen::safeArea().width;
  if (width <= 0) width = static_cast<float>(engine::Screen::width());
  if (deviceScale <= 0) deviceScale = 1;
  // A safe area 1080 wide at scale 3 asks for 360; fractions are cut off, so the request does not
  // exceed the available width.
  return static_cast<int>(width / deviceScale);
}

void View::LoadAd(const AdListeners& listeners) {
  AdViewBase::LoadAd(listeners);
  SetAdStatus(Ad::AdStatus::Loading);
  if (_ad) {
    SetAdStatus(Ad::AdStatus::None);
    _ad->Destroy();
    _ad.reset();
  }
  auto ads = Sdk();
  if (!ads) {
    Debug::LogError("Banner view failed to load an ad with error : the ads SDK is not running");
    // No banner exists on this path, so no SDK event will report a result. The failure is raised
    // here instead, or listeners would wait without an answer.
    OnMainLoop([](AdViewBase& view) {
      view.SetAdStatus(Ad::AdStatus::FailedToLoad);
      view.OnAdFailedToLoad({});
    });
    return;
  }
  int width = BannerWidth(ads->deviceScale());
  engine::Log::Info("requesting width: " + std::to_string(width));
  _ad = sdk::BannerView::Create(ads, _appId.Id(), sdk::AdSize::AnchoredAdaptive(width, CurrentOrientation()), adPosition);
  // Handlers go on before the request starts, so that an early answer is not lost.
  RegisterHandlers(_ad);
  _ad->LoadAd(sdk::AdRequest{});
  _ad->Hide();
}

void View::RegisterHandlers(const std::shared_ptr<sdk::BannerView>& banner) {
  auto post = MainLoopPoster<View>();
  // The banner keeps these handlers, so a shared pointer inside them would make it own itself and
  // never be freed. The check below also tests _ad for null, because after a failed load an
  // expired handle and an empty _ad would otherwise compare equal.
  std::weak_ptr<sdk::BannerView> weakBanner = banner;
  // Answers of a banner that has been replaced since they were sent are not this view's any more.
  auto current = [weakBanner](View& view) { return view._ad && view._ad == weakBanner.lock(); };
  sdk::BannerEvents events;
  events.loaded = [post, current] {
    post([current](View& view) {
      if (!current(view)) return;
      Debug::Log("Banner view loaded an ad with response : " + view._ad->responseInfo());
      view.SetAdStatus(Ad::AdStatus::Loaded);
      view.OnAdLoaded({});
    });
  };
  events.loadFailed = [post, current](const sdk::AdError& error) {
    // The error is copied into the posted task, which may run after the SDK's reference has ended.
    post([current, error](View& view) {
      if (!current(view)) return;
      Debug::LogError("Banner view failed to load an ad with error : " + error.ToString());
      view.SetAdStatus(Ad::AdStatus::FailedToLoad);
      // The failed banner is dropped before OnAdFailedToLoad runs, so a listener that loads again
      // from there starts without it and its new banner is not reset afterwards.
      view._ad->Destroy();
      view._ad.reset();
      view.OnAdFailedToLoad({});
    });
  };
  events.paid = [post](const sdk::AdValue& value) {
    post([value](View&) {
      Debug::Log("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    });
  };
  // This and the handlers beside it only log, so they need no check for the current banner.
  events.impression = [post] { post([](View&) { Debug::Log("Banner view recorded an impression."); }); };
  events.clicked = [post] { post([](View&) { Debug::Log("Banner view was clicked."); }); };
  events.opened = [post] { post([](View&) { Debug::Log("Banner view full screen content opened."); }); };
  events.closed = [post] { post([](View&) { Debug::Log("Banner view full screen content closed."); }); };
  banner->SetEvents(std::move(events));
}

void View::ShowAd(const AdListeners& listeners) {
  AdViewBase::ShowAd(listeners);
  SetAdStatus(Ad::AdStatus::Show);
  if (_ad) _ad->Show();
}

void View::HideAd() {
  // The banner and the status are kept, so a later ShowAd can bring the same ad back without a new
  // load.
  if (_ad) _ad->Hide();
}

}  // namespace Tarvo::Ad
