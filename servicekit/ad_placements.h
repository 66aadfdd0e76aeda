// The game's ad placements: the spot numbers of the ad list and the network views they share.
// A view is a shared asset, made once per run, so the placements of every scene that list it
// share its listener list (the one that loaded last owns it).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "servicekit/ad_launcher.h"
#include "servicekit/ad_mediation_banner_view.h"
#include "servicekit/ad_mediation_interstitial_view.h"
#include "servicekit/ad_reward_based_video_view.h"

namespace Tarvo::Ad {

namespace Spot {
inline constexpr int32_t Banner = 1;
inline constexpr int32_t ResultInterstitial = 2;
inline constexpr int32_t KnightTourResultInterstitial = 3;
inline constexpr int32_t RewardedVideo = 4;
inline constexpr int32_t AppOpen = 5;
}  // namespace Spot

std::shared_ptr<AdMobMediationBannerView> SharedBannerView();
std::shared_ptr<AdMobMediationInterstitialView> SharedInterstitialView();
std::shared_ptr<AdMobRewardBasedVideoView> SharedRewardedView();

// A placement object under parent (a root object when null) for spot with the one view at type 0.
AdLauncher* CreatePlacement(const std::string& name, engine::GameObject* parent, int32_t spot,
                            std::shared_ptr<AdViewBase> view);

}  // namespace Tarvo::Ad
