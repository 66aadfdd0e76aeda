// Listeners of ad events. A placement fans every event of its network view out to the listener
// components the scene gives it; each event carries an argument array that no listener reads.
// The ads SDK may raise these on its own thread, so handlers only set flags or queue work.
#pragma once

#include <any>
#include <vector>

#include "platform/engine/component.h"

namespace Tarvo::Ad {

using AdArgs = std::vector<std::any>;

// The six events, in slot order.
class IAdEvent {
 public:
  virtual ~IAdEvent() = default;
  virtual void OnAdLoaded(const AdArgs& args) = 0;
  virtual void OnAdFailedToLoad(const AdArgs& args) = 0;
  virtual void OnAdOpening(const AdArgs& args) = 0;
  virtual void OnAdClosed(const AdArgs& args) = 0;
  virtual void OnAdLeavingApplication(const AdArgs& args) = 0;
  virtual void OnAdRewarded(const AdArgs& args) = 0;
};

// A component that listens to ads; every derived component handles all six events.
class AdEventBase : public engine::Component, public IAdEvent {
 public:
  ~AdEventBase() override;

 protected:
  AdEventBase() = default;
  AdEventBase(const AdEventBase&) = default;
};

}  // namespace Tarvo::Ad
