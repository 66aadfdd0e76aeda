// A loaded interstitial, rewarded or app-open ad. It shows once; its events come on the SDK's
// callback thread: opened, impression, paid, clicked, (rewarded), closed, or failed to open.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/ad_network.h"
#include "platform/sdk/ad_types.h"

namespace sdk {

class AdsSdk;

struct FullScreenEvents {
  std::function<void(const AdValue&)> paid;
  std::function<void()> impression, clicked, opened, closed;
  std::function<void(const AdError&)> failedToOpen;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(std::weak_ptr<AdsSdk> sdk, AdFormat format, std::string unitId, Creative creative);
  ~FullScreenAd();

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  const Creative& creative() const { return creative_; }
  // Which network filled it and with what, for log lines.
  std::string responseInfo() const;

  void SetEvents(FullScreenEvents events);
  // Shows the ad; onReward hears a rewarded ad's reward (other formats never call it). A second
  // show, a show after Destroy or after the SDK shut down fails to open.
  void Show(std::function<void(const Reward&)> onReward = {});
  bool CanShow() const;
  bool showing() const;
  // Takes the ad off the screen if it is up; it reports nothing more.
  void Destroy();

 private:
  void FailToOpen(const AdError& error);
  FullScreenEvents Events() const;

  std::weak_ptr<AdsSdk> sdk_;
  AdFormat format_;
  std::string unitId_;
  Creative creative_;
  mutable std::mutex mutex_;
  FullScreenEvents events_;
  bool used_ = false;
  bool destroyed_ = false;
  bool showing_ = false;
  std::shared_ptr<PresentationEvents> presentation_;
};

}  // namespace sdk
