/*
 * Tracks one rewarded video: LoadAd clears adReady until the loaded event sets it, and a reward
 * event only raises a flag that Update turns into one call of the stored action.
 */
#include "servicekit/ad_video.h"

namespace Tarvo::Ad {

void AdVideo::Start() { StartCoroutine(WaitForStart()); }

engine::Routine AdVideo::WaitForStart() {
  co_await engine::WaitForSeconds(kStartWait);
  init = true;
}

void AdVideo::LoadAd() {
  if (!init) return;
  adReady = false;
  load = true;
  if (adLancher) adLancher->LoadAd({});
}

void AdVideo::ShowAd(std::function<void()> rewardAction) {
  if (!adReady) return;
  showing = true;
  if (adLancher) adLancher->ShowAd({});
  adRewardAction = std::move(rewardAction);
}

void AdVideo::Update() {
  if (!adReward || !adRewardAction) return;
  adReward = false;
  // Taken out before the call, so an action that calls ShowAd again keeps its new action.
  auto action = std::move(adRewardAction);
  adRewardAction = nullptr;
  action();
}

}  // namespace Tarvo::Ad
