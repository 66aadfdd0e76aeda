// The adaptive banner, anchored at adPosition. A load replaces the banner that was up and keeps
// the new one hidden until ShowAd. Only this view tracks its status (the placement reads it on
// enabling).
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/banner_view.h"
#include "servicekit/ad_view_base.h"

namespace Tarvo::Ad {

class AdMobMediationBannerView : public AdViewBase {
 public:
  static std::shared_ptr<AdMobMediationBannerView> Create(AdId unitId,
                                                           sdk::AdPosition position = sdk::AdPosition::Bottom);

  sdk::AdPosition adPosition = sdk::AdPosition::Bottom;

  void LoadAd(const AdListeners& listeners) override;
  void ShowAd(const AdListeners& listeners) override;
  void HideAd();
  std::string ClassName() const override { return "AdMobMediationBannerView"; }

  // Screen dots per density-independent pixel; 1 when the screen reports no dpi.
  static float Density();
  static int DensityIndependentPixels(float px);
  static int ScreenPixels(float dp);
  // The width the banner asks for, in density-independent pixels: the safe area's (the screen's
  // when the safe area has none) over the SDK's device scale, a zero scale counting as 1.
  static int BannerWidth(float deviceScale);

  const std::shared_ptr<sdk::BannerView>& ad() const { return _ad; }

 private:
  void RegisterHandlers(const std::shared_ptr<sdk::BannerView>& banner);
  std::shared_ptr<sdk::BannerView> _ad;
};

}  // namespace Tarvo::Ad
