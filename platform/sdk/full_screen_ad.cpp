/*
 * Takes one loaded ad through a single presentation. Show claims the ad, wraps its reports in a
 * PresentationEvents and posts the network's Present to the SDK's callback queue; each report is
 * posted there again before it reaches the app. Show hands the ad to the SDK's Retain, and the end
 * of the show or Destroy calls Release with the same id, while the queued lambdas hold only weak
 * pointers. mutex_ guards the flags, handlers and presentation_, and is released before app code
 * runs.
 */
#include "platform/sdk/full_screen_ad.h"

#include <optional>
#include <utility>

#include "platform/sdk/ads_sdk.h"

namespace sdk {

FullScreenAd::FullScreenAd(std::weak_ptr<AdsSdk> sdk, AdFormat format, std::string unitId, Creative creative)
    : sdk_(std::move(sdk)), format_(format), unitId_(std::move(unitId)), creative_(std::move(creative)) {}

FullScreenAd::~FullScreenAd() {
  // The network may still hold the events object; once detached, it ignores further reports.
  if (presentation_) presentation_->Detach();
}

std::string FullScreenAd::responseInfo() const {
  return "network: " + creative_.network + ", creative: " + creative_.id;
}

void FullScreenAd::SetEvents(FullScreenEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

// Returns a copy so that a handler runs with mutex_ released and may itself call SetEvents,
// CanShow or Destroy on this ad.
FullScreenEvents FullScreenAd::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

bool FullScreenAd::CanShow() const {
  std::lock_guard lock(mutex_);
  return !used_ && !destroyed_;
}

bool FullScreenAd::showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

// Unlike the reports in Show, this one does not check destroyed_, so a Show after Destroy still
// gets its answer.
void FullScreenAd::FailToOpen(const AdError& error) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  sdk->callbacks().Post([weak, error] {
    if (auto self = weak.lock())
      if (auto f = self->Events().failedToOpen) f(error);
  });
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
  auto sdk = sdk_.lock();
  if (!sdk || sdk->shutDown()) return;  // a shut-down SDK reports nothing
  std::optional<AdError> refused;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_)
      refused = AdError{AdErrorCode::NotReady, "the ad was destroyed"};
    else if (used_)
      refused = AdError{AdErrorCode::AlreadyUsed, "the ad was shown already"};
    // Set under the same lock as the check, so of two concurrent calls only one goes on. The ad
    // stays used even if it then fails to open.
    used_ = true;
  }
  if (refused) {
    FailToOpen(*refused);
    return;
  }

  std::weak_ptr<AdsSdk> weakSdk = sdk;
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  // Each report is delivered by the SDK's callback thread; an ad destroyed meanwhile hears nothing.
  auto deliver = [weakSdk, weak](std::function<void(FullScreenAd&)> step) {
    auto s = weakSdk.lock();
    if (!s) return;
    s->callbacks().Post([weak, step = std::move(step)] {
      auto self = weak.lock();
      if (!self) return;
      {
        std::lock_guard lock(self->mutex_);
        if (self->destroyed_) return;
      }
      step(*self);
    });
  };
  long id = sdk->NextPresentationId();
  // Runs before the app's closed or failedToOpen handler, which therefore sees showing() as false.
  // Release may drop a reference to the ad, but the strong pointer taken in deliver keeps it alive
  // until the step is done.
  auto end = [weakSdk, id](FullScreenAd& ad) {
    {
      std::lock_guard lock(ad.mutex_);
      ad.showing_ = false;
      ad.presentation_.reset();
    }
    if (auto s = weakSdk.lock()) s->Release(id);
  };
  PresentationEvents::Handlers h;
  h.opened = [deliver] {
    deliver([](FullScreenAd& ad) {
      {
        std::lock_guard lock(ad.mutex_);
        ad.showing_ = true;
      }
      if (auto f = ad.Events().opened) f();
    });
  };
  h.impression = [deliver] { deliver([](FullScreenAd& ad) { if (auto f = ad.Events().impression) f(); }); };
  h.clicked = [deliver] { deliver([](FullScreenAd& ad) { if (auto f = ad.Events().clicked) f(); }); };
  h.paid = [deliver](const AdValue& v) { deliver([v](FullScreenAd& ad) { if (auto f = ad.Events().paid) f(v); }); };
  bool rewarded = format_ == AdFormat::Rewarded;
  h.rewarded = [deliver, rewarded, onReward = std::move(onReward)](const Reward& r) {
    // A reward report for any other format stops here, whatever the network sends.
    if (!rewarded || !onReward) return;
    deliver([onReward, r](FullScreenAd&) { onReward(r); });
  };
  h.closed = [deliver, end] {
    deliver([end](FullScreenAd& ad) {
      end(ad);
      if (auto f = ad.Events().closed) f();
    });
  };
  h.failedToOpen = [deliver, end](const AdError& e) {
    deliver([end, e](FullScreenAd& ad) {
      end(ad);
      if (auto f = ad.Events().failedToOpen) f(e);
    });
  };

  Presentation p;
  p.id = id;
  p.format = format_;
  p.unitId = unitId_;
  p.creative = creative_;
  // The true marks a full-screen presentation, so a close that comes before the opening is
  // reported as failedToOpen.
  auto events = std::make_shared<PresentationEvents>(p.id, true, std::move(h));
  {
    std::lock_guard lock(mutex_);
    presentation_ = events;
  }
  // shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns the ad.
  sdk->Retain(id, shared_from_this());
  sdk->callbacks().Post([weakSdk, p, events] {
    auto s = weakSdk.lock();
    if (!s || s->shutDown()) return;
    s->network().Present(p, events);
  });
}

void FullScreenAd::Destroy() {
  std::shared_ptr<PresentationEvents> presentation;
  {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    showing_ = false;
    // The move leaves presentation_ null, so a second Destroy, or one after the show has ended,
    // stops at the check below.
    presentation = std::move(presentation_);
  }
  if (!presentation) return;
  presentation->Detach();
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::weak_ptr<AdsSdk> weakSdk = sdk;
  long id = presentation->id();
  // Only locals are used from here on, since Release may drop the last reference to this ad.
  sdk->Release(id);
  sdk->callbacks().Post([weakSdk, id] {
    if (auto s = weakSdk.lock()) s->network().Dismiss(id);
  });
}

}  // namespace sdk
