/*
 * Loads and shows a rewarded ad and turns the SDK's callbacks into listener events. LoadAd sends
 * its answer through the main loop to Loaded, which keeps the ad, wires its handlers and then
 * announces it. ShowAd passes the SDK a reward callback, separate from the opened and closed
 * handlers, so OnAdRewarded and OnAdClosed reach the listeners as two independent events.
 */
#include "servicekit/ad_reward_based_video_view.h"

#include <cstdio>

#include "frame/debug.h"

namespace Tarvo::Ad {

namespace {
using View = AdMobRewardBasedVideoView;
}

std::shared_ptr<View> View::Create(AdId unitId) {
  // The shared_ptr must own the view before any load, since the posted steps find it again through
  // weak_from_this.
  std::shared_ptr<View> view(new View());
  view->_appId = std::move(unitId);
  return view;
}

void View::LoadAd(const AdListeners& listeners) {
  AdViewBase::LoadAd(listeners);
  Debug::Log("Loading the rewarded ad.");
  auto ads = Sdk();
  if (!ads) {
    Debug::LogError("Rewarded ad failed to load an ad with error : the ads SDK is not running");
    // Takes the same posted route as an SDK answer, so listeners hear this failure from the main
    // loop too.
    OnMainLoop([](AdViewBase& view) { view.OnAdFailedToLoad({}); });
    return;
  }
  auto post = MainLoopPoster<View>();
  ads->LoadRewarded(_appId.Id(), sdk::AdRequest{},
                    [post](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
                      // The step holds the ad by shared_ptr, which keeps it alive until the main
                      // loop gets to it.
                      post([ad, error](View& view) {
                        if (!ad || error) {
                          Debug::LogError("Rewarded ad failed to load an ad with error : " +
                                          (error ? error->ToString() : std::string()));
                          view.OnAdFailedToLoad({});
                          return;
                        }
                        view.Loaded(ad);
                      });
                    });
}

void View::Loaded(std::shared_ptr<sdk::FullScreenAd> ad) {
  Debug::Log("Rewarded ad loaded with response : " + ad->responseInfo());
  rewardedAd_ = std::move(ad);
  // Wired before OnAdLoaded, so a listener that shows the ad at once still hears it open and
  // close.
  RegisterHandlers(rewardedAd_);
  OnAdLoaded({});
}

void View::RegisterHandlers(const std::shared_ptr<sdk::FullScreenAd>& ad) {
  // Each handler runs on the SDK's thread and only posts; the view acts on the main loop.
  auto post = MainLoopPoster<View>();
  sdk::FullScreenEvents events;
  events.paid = [post](const sdk::AdValue& value) {
    post([value](View&) {
      Debug::Log("Rewarded ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    });
  };
  events.impression = [post] { post([](View&) { Debug::Log("Rewarded ad recorded an impression."); }); };
  events.clicked = [post] { post([](View&) { Debug::Log("Rewarded ad was clicked."); }); };
  events.opened = [post] {
    post([](View& view) {
      Debug::Log("Rewarded ad full screen content opened.");
      view.OnAdOpening({});
    });
  };
  events.closed = [post] {
    post([](View& view) {
      Debug::Log("Rewarded ad full screen content closed.");
      view.OnAdClosed({});
    });
  };
  events.failedToOpen = [post](const sdk::AdError& error) {
    post([error](View& view) {
      Debug::LogError("Rewarded ad failed to open full screen content with error : " + error.ToString());
      // Heard as a close, so the rewarded-video component loads again rather than staying dead.
      view.OnAdClosed({});
    });
  };
  ad->SetEvents(std::move(events));
}

void View::ShowAd(const AdListeners& listeners) {
  // The listeners join before the test for an ad, so they are on the list even when there is
  // nothing to show.
  AdViewBase::ShowAd(listeners);
  if (!rewardedAd_) return;
  rewardedAd_->Show([post = MainLoopPoster<View>()](const sdk::Reward& reward) {
    post([reward](View& view) {
      char amount[64];
      // %g drops trailing zeros, so 10.0 is logged as 10 and 0.5 as 0.5; at six significant digits
      // the text fits easily in 64 characters.
      std::snprintf(amount, sizeof amount, "%g", reward.amount);
      Debug::Log("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount + ".");
      view.OnAdRewarded({});
    });
  });
}

}  // namespace Tarvo::Ad
