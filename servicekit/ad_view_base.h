// A network view: one kind of advertisement of the ads SDK, shared by the placements that list
// it. It keeps the listeners of its current load and passes every SDK event on to them. The SDK
// answers on its own thread; every answer is posted to the main loop before it touches the view's
// state or a listener, so listeners always hear events on the main loop, in the order the SDK
// sent them. Views are made with std::make_shared (answers hold them weakly).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ads_sdk.h"
#include "servicekit/ad_id.h"
#include "servicekit/ad_listener.h"
#include "servicekit/ad_status.h"

namespace Tarvo::Ad {

class AdViewBase : public IAdEvent, public std::enable_shared_from_this<AdViewBase> {
 public:
  ~AdViewBase() override = default;

  // The listeners of the current load; null after a close.
  SharedAdListeners iAdEventList = std::make_shared<AdListeners>();

  Ad::AdStatus AdStatus() const { return adStatus_; }
  void SetAdStatus(Ad::AdStatus status) { adStatus_ = status; }

  // The listener list becomes the given listeners.
  virtual void LoadAd(const AdListeners& listeners);
  // The given listeners join the list.
  virtual void ShowAd(const AdListeners& listeners);
  // The given listeners join the list, everyone hears OnAdClosed, and the list is dropped. The
  // SDK's ad is left as it is.
  virtual void CloseAd(const AdListeners& listeners);

  void OnAdLoaded(const AdArgs& args) override;
  void OnAdFailedToLoad(const AdArgs& args) override;
  void OnAdOpening(const AdArgs& args) override;
  void OnAdClosed(const AdArgs& args) override;
  void OnAdLeavingApplication(const AdArgs& args) override;
  void OnAdRewarded(const AdArgs& args) override;

  void ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action);

  // The view's class name, for the sample screen's log.
  virtual std::string ClassName() const = 0;

  // The SDK this view loads from; the installed one unless set (tests).
  void SetSdk(std::shared_ptr<sdk::AdsSdk> ads) { sdk_ = std::move(ads); }
  std::shared_ptr<sdk::AdsSdk> Sdk() const;

  AdId _appId;

 protected:
  AdViewBase() = default;
  // Runs step on the main loop if the view still exists then. Every SDK answer goes through here.
  void OnMainLoop(std::function<void(AdViewBase&)> step);
  // The same from any thread, through a handle that holds the view weakly: safe to keep in the
  // SDK's callbacks, which may outlive the view.
  template <class View>
  std::function<void(std::function<void(View&)>)> MainLoopPoster() {
    std::weak_ptr<AdViewBase> weak = weak_from_this();
    return [weak](std::function<void(View&)> step) {
      PostTo(weak, [step = std::move(step)](AdViewBase& view) { step(static_cast<View&>(view)); });
    };
  }
  static void PostTo(std::weak_ptr<AdViewBase> weak, std::function<void(AdViewBase&)> step);

 private:
  void AppendListeners(const AdListeners& listeners);

  Ad::AdStatus adStatus_ = Ad::AdStatus::None;
  std::shared_ptr<sdk::AdsSdk> sdk_;
};

}  // namespace Tarvo::Ad
