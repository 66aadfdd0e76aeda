/*
 * Keeps the listeners of the current load in one shared list and sends each SDK event through it.
 * LoadAd replaces the list, ShowAd and CloseAd extend it, and CloseAd then drops it. Steps coming
 * from the SDK's callbacks reach the view through PostTo, which queues them on the main loop.
 */
#include "servicekit/ad_view_base.h"

#include "platform/engine/main_thread.h"
#include "platform/sdk/sdk_services.h"

namespace Tarvo::Ad {

// Makes a new list object, so whoever still holds the earlier list does not see these listeners.
void AdViewBase::LoadAd(const AdListeners& listeners) { iAdEventList = std::make_shared<AdListeners>(listeners); }

void AdViewBase::ShowAd(const AdListeners& listeners) { AppendListeners(listeners); }

// A close only gathers listeners: the network views' own ShowAd would put the ad on screen.
void AdViewBase::CloseAd(const AdListeners& listeners) {
  AppendListeners(listeners);
  // Must come before the reset, because OnAdClosed reads iAdEventList.
  OnAdClosed({});
  iAdEventList.reset();
}

void AdViewBase::AppendListeners(const AdListeners& listeners) {
  // The list is null after a close, so a show without a new load starts an empty one.
  if (!iAdEventList) iAdEventList = std::make_shared<AdListeners>();
  iAdEventList->insert(iAdEventList->end(), listeners.begin(), listeners.end());
}

void AdViewBase::OnAdLoaded(const AdArgs& args) { ExecuteEvent(iAdEventList, LoadedEvent(args)); }
void AdViewBase::OnAdFailedToLoad(const AdArgs& args) { ExecuteEvent(iAdEventList, FailedToLoadEvent(args)); }
void AdViewBase::OnAdOpening(const AdArgs& args) { ExecuteEvent(iAdEventList, OpeningEvent(args)); }
void AdViewBase::OnAdClosed(const AdArgs& args) { ExecuteEvent(iAdEventList, ClosedEvent(args)); }
void AdViewBase::OnAdLeavingApplication(const AdArgs& args) {
  ExecuteEvent(iAdEventList, LeavingApplicationEvent(args));
}
void AdViewBase::OnAdRewarded(const AdArgs& args) { ExecuteEvent(iAdEventList, RewardedEvent(args)); }

void AdViewBase::ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action) {
  // Only entries that are no reference at all are dropped here; a destroyed component is skipped.
  Tarvo::Ad::ExecuteEvent(list, action, false);
}

std::shared_ptr<sdk::AdsSdk> AdViewBase::Sdk() const { return sdk_ ? sdk_ : sdk::SdkServices::Installed().ads; }

void AdViewBase::OnMainLoop(std::function<void(AdViewBase&)> step) { PostTo(weak_from_this(), std::move(step)); }

void AdViewBase::PostTo(std::weak_ptr<AdViewBase> weak, std::function<void(AdViewBase&)> step) {
  engine::MainThread::Post([weak, step = std::move(step)] {
    // The lock keeps the view alive while step runs; if the view has gone, the step is dropped.
    if (auto view = weak.lock()) step(*view);
  });
}

}  // namespace Tarvo::Ad
