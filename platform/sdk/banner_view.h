// A banner: created visible at its anchor, it loads from the network, shows its creative while
// visible and reports loaded or failed to load (once per load), then paid, impression, clicked
// and the opened/closed pair around a click's page, all on the SDK's callback thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/ad_network.h"
#include "platform/sdk/ad_types.h"

namespace sdk {

class AdsSdk;

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void(const AdValue&)> paid;
  std::function<void()> impression, clicked, opened, closed;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(const std::shared_ptr<AdsSdk>& sdk, std::string unitId, AdSize size,
                                            AdPosition position);
  ~BannerView();

  void SetEvents(BannerEvents events);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Off the screen for good: later loads and answers do nothing.
  void Destroy();

  bool visible() const;
  bool hasAd() const;
  bool destroyed() const;
  // True while the network has the banner on the screen.
  bool presented() const;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& unitId() const { return unitId_; }
  std::string responseInfo() const;

 private:
  BannerView(const std::shared_ptr<AdsSdk>& sdk, std::string unitId, AdSize size, AdPosition position);
  BannerEvents Events() const;
  void Deliver(std::function<void(BannerView&)> step);
  // Puts the held creative up when visible and not up yet; takes the old one down first.
  void Present(bool replace);
  void Dismiss();

  std::weak_ptr<AdsSdk> sdk_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  mutable std::mutex mutex_;
  BannerEvents events_;
  bool visible_ = true;
  bool destroyed_ = false;
  std::optional<Creative> creative_;
  std::shared_ptr<PresentationEvents> presentation_;
};

}  // namespace sdk
