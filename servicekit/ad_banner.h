// Loads a banner placement a few seconds after its scene starts and shows it once it has loaded.
// The banner belongs to its scene: it is hidden when the component goes with the scene, since
// the view (a shared asset) would otherwise keep it up over the next one.
#pragma once

#include <memory>

#include "platform/engine/object.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_launcher.h"

namespace Tarvo::Ad {

class AdBanner : public AdEventBase {
 public:
  static constexpr float kStartWait = 3.0f;  // game seconds

  engine::Ref<AdLauncher> adLauncher;

  void OnAdLoaded(const AdArgs&) override;
  void OnAdFailedToLoad(const AdArgs&) override {}
  void OnAdOpening(const AdArgs&) override {}
  void OnAdClosed(const AdArgs&) override {}
  void OnAdLeavingApplication(const AdArgs&) override {}
  void OnAdRewarded(const AdArgs&) override {}

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadLater();
  std::shared_ptr<AdViewBase> shown_;
};

}  // namespace Tarvo::Ad
