// The full-screen interstitial. An ad is held from its load until it has been shown and closed,
// until a load fails, or until the next load, which closes it first.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/full_screen_ad.h"
#include "servicekit/ad_view_base.h"

namespace Tarvo::Ad {

class AdMobMediationInterstitialView : public AdViewBase {
 public:
  static std::shared_ptr<AdMobMediationInterstitialView> Create(AdId unitId);

  void LoadAd(const AdListeners& listeners) override;
  void ShowAd(const AdListeners& listeners) override;
  std::string ClassName() const override { return "AdMobMediationInterstitialView"; }

  const std::shared_ptr<sdk::FullScreenAd>& ad() const { return _ad; }

 private:
  void Answered(std::shared_ptr<sdk::FullScreenAd> ad, const std::optional<sdk::AdError>& error);
  void RegisterHandlers(const std::shared_ptr<sdk::FullScreenAd>& ad);
  // Destroys and forgets the held ad and tells the listeners it closed.
  void ClosePath();
  void Forget();

  std::shared_ptr<sdk::FullScreenAd> _ad;
};

}  // namespace Tarvo::Ad
