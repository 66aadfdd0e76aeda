// Loads a banner placement a few seconds after its scene starts and shows it once it has loaded.
#pragma once

#include "platform/engine/object.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_launcher.h"

namespace Tarvo::Ad {

class AdBanner : public AdEventBase {
 public:
  static constexpr float kStartWait = 3.0f;  // game seconds

  engine::Ref<AdLauncher> adLauncher;

  void OnAdLoaded(const AdArgs&) override {
    if (adLauncher) adLauncher->ShowAd({});
  }
  void OnAdFailedToLoad(const AdArgs&) override {}
  void OnAdOpening(const AdArgs&) override {}
  void OnAdClosed(const AdArgs&) override {}
  void OnAdLeavingApplication(const AdArgs&) override {}
  void OnAdRewarded(const AdArgs&) override {}

 protected:
  void Start() override;

 private:
  engine::Routine LoadLater();
};

}  // namespace Tarvo::Ad
