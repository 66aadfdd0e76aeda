#include "servicekit/ad_banner.h"

#include "servicekit/ad_mediation_banner_view.h"

namespace Tarvo::Ad {

void AdBanner::Start() { StartCoroutine(LoadLater()); }

engine::Routine AdBanner::LoadLater() {
  co_await engine::WaitForSeconds(kStartWait);
  if (adLauncher) adLauncher->LoadAd({});
}

}  // namespace Tarvo::Ad

namespace Tarvo::Ad {

void AdBanner::OnAdLoaded(const AdArgs&) {
  if (!adLauncher) return;
  adLauncher->ShowAd({});
  shown_ = adLauncher->CurrenrtAdView();
}

void AdBanner::OnDestroy() {
  if (auto banner = std::dynamic_pointer_cast<AdMobMediationBannerView>(shown_)) banner->HideAd();
  shown_.reset();
}

}  // namespace Tarvo::Ad
