// An ad placement: one numbered spot of the server's ad list. It asks the list which row serves
// the spot, takes the network view for that row's type from its own view list, drives the view
// and fans the view's events out to the listener components the scene gives it. Everything runs
// on the main loop (the views post the SDK's answers there).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_listener.h"
#include "servicekit/ad_view_base.h"

namespace Tarvo::Ad {

class AdLauncher : public engine::Component, public IAdEvent {
 public:
  int32_t _spot = 0;
  // Load or show on enabling, and show as soon as an ad has loaded.
  bool _onEnableOpen = false;
  bool _onDisableClose = false;
  // Indexed by the chosen row's type.
  std::vector<std::shared_ptr<AdViewBase>> _adViewList;
  // Held weakly: a listener destroyed with its scene is dropped at the next event.
  SharedAdListeners _adEventList = std::make_shared<AdListeners>();

  void AddListener(AdEventBase* listener) { _adEventList->push_back(AdListener(listener)); }

  virtual void LoadAd(const AdListeners& extra = {});
  virtual void ShowAd(const AdListeners& extra = {});
  virtual void CloseAd(const AdListeners& extra = {});

  // The current view; chosen by a draw when none is set and the list has loaded.
  std::shared_ptr<AdViewBase> CurrenrtAdView();
  void SetCurrenrtAdView(std::shared_ptr<AdViewBase> view) { _adViewBase = std::move(view); }

  void OnAdLoaded(const AdArgs& args) override;
  void OnAdFailedToLoad(const AdArgs& args) override;
  void OnAdOpening(const AdArgs& args) override;
  void OnAdClosed(const AdArgs& args) override;
  void OnAdLeavingApplication(const AdArgs& args) override;
  void OnAdRewarded(const AdArgs& args) override;

  virtual void ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The ad list cannot be used yet (still loading) or at all (failed).
  static bool ListUnusable();
  std::shared_ptr<AdViewBase> ViewForType(int32_t type) const;

  std::shared_ptr<AdViewBase> _adViewBase;
};

}  // namespace Tarvo::Ad
