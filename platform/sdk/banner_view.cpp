/*
 * Runs a banner from load to screen: LoadAd stores the creative it is given, Present hands it to
 * the network under a fresh id, and Dismiss takes it down by that id. Network work and ad events
 * are posted to the SDK's callback thread, where the state is checked again because it may have
 * changed since. The mutex guards the handlers, flags, creative and current presentation, and is
 * released before handlers run. Posted steps hold weak references, so they keep neither banner nor
 * SDK alive.
 */
#include "platform/sdk/banner_view.h"

#include <utility>

#include "platform/sdk/ads_sdk.h"

namespace sdk {

std::shared_ptr<BannerView> BannerView::Create(const std::shared_ptr<AdsSdk>& sdk, std::string unitId, AdSize size,
                                               AdPosition position) {
  // The constructor is private, so make_shared cannot reach it. Shared ownership is required,
  // since loading and presenting rely on weak_from_this.
  return std::shared_ptr<BannerView>(new BannerView(sdk, std::move(unitId), size, position));
}

BannerView::BannerView(const std::shared_ptr<AdsSdk>& sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
  std::shared_ptr<PresentationEvents> p;
  {
    std::lock_guard lock(mutex_);
    p = std::move(presentation_);
  }
  if (!p) return;
  p->Detach();
  if (auto s = sdk_.lock()) {
    std::weak_ptr<AdsSdk> weakSdk = s;
    long id = p->id();
    // Captures only the id and a weak SDK handle, because the banner no longer exists when this
    // runs.
    s->callbacks().Post([weakSdk, id] {
      if (auto sdk = weakSdk.lock()) sdk->network().Dismiss(id);
    });
  }
}

void BannerView::SetEvents(BannerEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

BannerEvents BannerView::Events() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so a handler can call back into the banner, even SetEvents, without meeting a
  // held lock.
  return events_;
}

bool BannerView::visible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}

bool BannerView::hasAd() const {
  std::lock_guard lock(mutex_);
  return creative_.has_value();
}

bool BannerView::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

bool BannerView::presented() const {
  std::lock_guard lock(mutex_);
  // Turns true when Present stores its events, which is before the posted step reaches the
  // network.
  return presentation_ != nullptr;
}

std::string BannerView::responseInfo() const {
  std::lock_guard lock(mutex_);
  if (!creative_) return "";
  return "network: " + creative_->network + ", creative: " + creative_->id;
}

void BannerView::Deliver(std::function<void(BannerView&)> step) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::weak_ptr<BannerView> weak = weak_from_this();
  sdk->callbacks().Post([weak, step = std::move(step)] {
    auto self = weak.lock();
    // Tested when the step runs, so an event queued before Destroy is dropped.
    if (!self || self->destroyed()) return;
    step(*self);
  });
}

void BannerView::LoadAd(const AdRequest& request) {
  auto sdk = sdk_.lock();
  if (!sdk || destroyed()) return;
  AdRequestInfo info;
  info.format = AdFormat::Banner;
  info.unitId = unitId_;
  info.request = request;
  info.bannerSize = size_;
  std::weak_ptr<BannerView> weak = weak_from_this();
  sdk->RequestFill(std::move(info), [weak](std::optional<Creative> creative, std::optional<AdError> error) {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    if (!creative) {
      // A failed refresh keeps what was on show.
      if (auto f = self->Events().loadFailed) f(error.value_or(AdError{}));
      return;
    }
    {
      // The lock ends with this block because Events and Present take the same mutex.
      std::lock_guard lock(self->mutex_);
      self->creative_ = std::move(*creative);
    }
    // Runs before presenting, so a handler that calls Hide or Destroy here keeps the new creative
    // off the screen.
    if (auto f = self->Events().loaded) f();
    // True replaces the banner already up. While hidden this does nothing, and the stored creative
    // waits for Show.
    self->Present(true);
  });
}

void BannerView::Present(bool replace) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::shared_ptr<PresentationEvents> old;
  Presentation p;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || !visible_ || !creative_) return;
    // A repeated Show stops here and leaves the current presentation alone; a refresh goes on to
    // replace it.
    if (presentation_ && !replace) return;
    old = std::move(presentation_);
    p.id = sdk->NextPresentationId();
    p.format = AdFormat::Banner;
    p.unitId = unitId_;
    p.creative = *creative_;
    p.position = position_;
    p.size = size_;
  }
  PresentationEvents::Handlers h;
  // The handlers hold the banner weakly: it owns the events object that owns them, so a strong
  // reference would form a cycle and the banner would never be freed.
  h.impression = [this_weak = weak_from_this()] {
    if (auto self = this_weak.lock()) self->Deliver([](BannerView& b) { if (auto f = b.Events().impression) f(); });
  };
  h.clicked = [this_weak = weak_from_this()] {
    if (auto self = this_weak.lock()) self->Deliver([](BannerView& b) { if (auto f = b.Events().clicked) f(); });
  };
  h.opened = [this_weak = weak_from_this()] {
    if (auto self = this_weak.lock()) self->Deliver([](BannerView& b) { if (auto f = b.Events().opened) f(); });
  };
  h.closed = [this_weak = weak_from_this()] {
    if (auto self = this_weak.lock()) self->Deliver([](BannerView& b) { if (auto f = b.Events().closed) f(); });
  };
  h.paid = [this_weak = weak_from_this()](const AdValue& v) {
    if (auto self = this_weak.lock()) self->Deliver([v](BannerView& b) { if (auto f = b.Events().paid) f(v); });
  };
  auto events = std::make_shared<PresentationEvents>(p.id, false, std::move(h));
  {
    std::lock_guard lock(mutex_);
    presentation_ = events;
  }
  std::weak_ptr<AdsSdk> weakSdk = sdk;
  // Zero means there was nothing on show, and the posted step then skips the dismissal.
  long oldId = old ? old->id() : 0;
  if (old) old->Detach();
  sdk->callbacks().Post([weakSdk, oldId, p, events] {
    auto s = weakSdk.lock();
    if (!s || s->shutDown() || events->over()) return;
    // Old and new are swapped within one step, old first, so the two do not overlap.
    if (oldId) s->network().Dismiss(oldId);
    s->network().Present(p, events);
  });
}

void BannerView::Dismiss() {
  std::shared_ptr<PresentationEvents> p;
  {
    std::lock_guard lock(mutex_);
    // The move leaves the member null, so a second Dismiss returns early and posts nothing.
    p = std::move(presentation_);
  }
  if (!p) return;
  p->Detach();
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::weak_ptr<AdsSdk> weakSdk = sdk;
  long id = p->id();
  sdk->callbacks().Post([weakSdk, id] {
    if (auto s = weakSdk.lock()) s->network().Dismiss(id);
  });
}

// Without a creative this only marks the banner visible, and the next successful load puts it up.
void BannerView::Show() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    visible_ = true;
  }
  Present(false);
}

// The creative is kept, so a later Show can present it again without a load.
void BannerView::Hide() {
  {
    std::lock_guard lock(mutex_);
    visible_ = false;
  }
  Dismiss();
}

void BannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    // Set before Dismiss, so a Present that takes the lock after this block finds the flag and
    // stops.
    destroyed_ = true;
    visible_ = false;
    creative_.reset();
  }
  Dismiss();
}

}  // namespace sdk
