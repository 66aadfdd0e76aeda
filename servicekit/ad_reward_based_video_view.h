// The full-screen rewarded video. The last loaded ad stays referenced after it closed; a show that
// cannot open is reported as a close, so the placement's listeners (the rewarded-video component)
// load the next one instead of waiting for a close that never comes.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/full_screen_ad.h"
#include "servicekit/ad_view_base.h"

namespace Tarvo::Ad {

class AdMobRewardBasedVideoView : public AdViewBase {
 public:
  static std::shared_ptr<AdMobRewardBasedVideoView> Create(AdId unitId);

  void LoadAd(const AdListeners& listeners) override;
  void ShowAd(const AdListeners& listeners) override;
  std::string ClassName() const override { return "AdMobRewardBasedVideoView"; }

  const std::shared_ptr<sdk::FullScreenAd>& rewardedAd() const { return rewardedAd_; }

 private:
  void Loaded(std::shared_ptr<sdk::FullScreenAd> ad);
  void RegisterHandlers(const std::shared_ptr<sdk::FullScreenAd>& ad);

  std::shared_ptr<sdk::FullScreenAd> rewardedAd_;
};

}  // namespace Tarvo::Ad
