// Keeps a rewarded video loaded for the start-up manager, which asks it to load at every frame
// while videos are allowed, reads adReady to tell whether one can be shown, and shows it when the
// player asks for a reward. The events come on the main loop (the views post them there); the
// reward action runs in the per-frame update, at most once per show.
//
//   adVideo->LoadAd();                                  // each frame while !adVideo->load
//   if (adVideo->adReady) adVideo->ShowAd(RewardActionFor(this, [this] { GiveAnswer(); }));
#pragma once

#include <functional>

#include "platform/engine/object.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_launcher.h"

namespace Tarvo::Ad {

class AdVideo : public AdEventBase {
 public:
  static constexpr float kStartWait = 3.0f;  // game seconds before the first load is allowed

  engine::Ref<AdLauncher> adLancher;
  bool adReady = false;
  bool init = false;
  bool load = false;
  bool adReward = false;
  // A video has been shown and has not closed yet.
  bool showing = false;
  std::function<void()> adRewardAction;

  // Starts loading a video; refused during the start wait.
  void LoadAd();
  // Shows the ready video and keeps the action for its reward; nothing when none is ready.
  void ShowAd(std::function<void()> rewardAction);

  void OnAdLoaded(const AdArgs&) override { adReady = true; }
  void OnAdFailedToLoad(const AdArgs&) override { Idle(); }
  void OnAdOpening(const AdArgs&) override {}
  void OnAdClosed(const AdArgs&) override { Idle(); }
  void OnAdLeavingApplication(const AdArgs&) override {}
  void OnAdRewarded(const AdArgs&) override { adReward = true; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Idle() {
    adReady = false;
    load = false;
    showing = false;
  }
  engine::Routine WaitForStart();
};

// An action for a reward that touches a component: it does nothing once that component is gone
// (the player left the scene while the video was up).
template <class F>
std::function<void()> RewardActionFor(engine::Ref<engine::Component> owner, F action) {
  return [owner, action = std::move(action)]() mutable {
    if (owner) action();
  };
}

}  // namespace Tarvo::Ad
