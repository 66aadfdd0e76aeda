/*
 * Makes each shared network view on first use and builds launcher objects that tie one view to a
 * spot number.
 */
#include "servicekit/ad_placements.h"

namespace Tarvo::Ad {

std::shared_ptr<AdMobMediationBannerView> SharedBannerView() {
  // The static is initialised on the first call only, so later calls return the same view and its
  // unit id is fixed for the run.
  static auto view = AdMobMediationBannerView::Create({"house-banner", "house-banner"});
  return view;
}

std::shared_ptr<AdMobMediationInterstitialView> SharedInterstitialView() {
  static auto view = AdMobMediationInterstitialView::Create({"house-interstitial", "house-interstitial"});
  return view;
}

std::shared_ptr<AdMobRewardBasedVideoView> SharedRewardedView() {
  static auto view = AdMobRewardBasedVideoView::Create({"house-rewarded", "house-rewarded"});
  return view;
}

AdLauncher* CreatePlacement(const std::string& name, engine::GameObject* parent, int32_t spot,
                            std::shared_ptr<AdViewBase> view) {
  auto* object = engine::GameObject::Create(name);
  if (parent) object->transform()->SetParent(parent->transform());
  auto* launcher = object->AddComponent<AdLauncher>();
  // AddComponent makes the launcher first; its spot and view list are filled in only afterwards.
  launcher->_spot = spot;
  launcher->_adViewList = {std::move(view)};
  return launcher;
}

}  // namespace Tarvo::Ad
