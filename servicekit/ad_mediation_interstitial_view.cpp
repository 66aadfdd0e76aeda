/*
 * Takes one full-screen ad through load, show and close on behalf of its listeners. LoadAd swaps
 * in the new listeners and asks the SDK; the answer is posted to the main loop, where Answered
 * either keeps the ad in _ad and wires its events or reports the failure. ShowAd needs a held ad,
 * and the SDK's closed event leads back to ClosePath, which empties _ad.
 */
#include "servicekit/ad_mediation_interstitial_view.h"

#include "frame/debug.h"

namespace Tarvo::Ad {

namespace {
using View = AdMobMediationInterstitialView;
}

std::shared_ptr<View> View::Create(AdId unitId) {
  // Owned by a shared_ptr from the start, because MainLoopPoster takes weak_from_this: with no
  // owner it is empty and every posted step would be dropped.
  std::shared_ptr<View> view(new View());
  view->_appId = std::move(unitId);
  return view;
}

void View::Forget() {
  if (_ad) _ad->Destroy();
  _ad.reset();
}

// Forgets before telling: a listener that loads again from OnAdClosed must find _ad empty, or
// LoadAd would enter ClosePath again.
void View::ClosePath() {
  Forget();
  OnAdClosed({});
}

void View::LoadAd(const AdListeners& listeners) {
  AdViewBase::LoadAd(listeners);
  // The base call has already replaced the listener list, so the close of the old ad is heard by
  // the listeners of the new load.
  if (_ad) ClosePath();
  Debug::Log("Loading the interstitial ad.");
  auto ads = Sdk();
  if (!ads) {
    Debug::LogError("interstitial ad failed to load an ad with error : the ads SDK is not running");
    OnMainLoop([](AdViewBase& view) { view.OnAdFailedToLoad({}); });
    return;
  }
  auto post = MainLoopPoster<View>();
  ads->LoadInterstitial(_appId.Id(), sdk::AdRequest{},
                        [post](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
                          post([ad, error](View& view) { view.Answered(ad, error); });
                        });
}

void View::Answered(std::shared_ptr<sdk::FullScreenAd> ad, const std::optional<sdk::AdError>& error) {
  if (!ad || error) {
    Debug::LogError("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
    Forget();
    OnAdFailedToLoad({});
    return;
  }
  Debug::Log("Interstitial ad loaded with response : " + ad->responseInfo());
  _ad = std::move(ad);
  // The handlers go on before the listeners hear of the load: a listener that shows the ad at
  // once must not lose its opening and closing.
  RegisterHandlers(_ad);
  OnAdLoaded({});
}

void View::RegisterHandlers(const std::shared_ptr<sdk::FullScreenAd>& ad) {
  auto post = MainLoopPoster<View>();
  // Weak because the handlers are handed to the ad itself, and a strong pointer inside them could
  // keep it alive through itself.
  std::weak_ptr<sdk::FullScreenAd> weakAd = ad;
  sdk::FullScreenEvents events;
  events.paid = [post](const sdk::AdValue& value) {
    post([value](View&) {
      Debug::Log("Interstitial ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    });
  };
  events.impression = [post] { post([](View&) { Debug::Log("Interstitial ad recorded an impression."); }); };
  events.clicked = [post] { post([](View&) { Debug::Log("Interstitial ad was clicked."); }); };
  events.opened = [post] {
    post([](View& view) {
      Debug::Log("Interstitial ad full screen content opened.");
      view.OnAdOpening({});
    });
  };
  events.closed = [post, weakAd] {
    post([weakAd](View& view) {
      Debug::Log("Interstitial ad full screen content closed.");
      // Only the held ad's close forgets it; a close of one replaced since would drop the new one.
      if (view._ad && view._ad != weakAd.lock()) return;
      view.ClosePath();
    });
  };
  events.failedToOpen = [post](const sdk::AdError& error) {
    post([error](View&) {
      Debug::LogError("Interstitial ad failed to open full screen content with error : " + error.ToString());
    });
  };
  ad->SetEvents(std::move(events));
}

void View::ShowAd(const AdListeners& listeners) {
  AdViewBase::ShowAd(listeners);
  // With no ad held the listeners have still joined the list, but nothing is shown.
  if (_ad) _ad->Show();
}

}  // namespace Tarvo::Ad
