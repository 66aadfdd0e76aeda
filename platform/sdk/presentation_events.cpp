#include <utility>

#include "platform/sdk/ad_network.h"

namespace sdk {

PresentationEvents::PresentationEvents(long id, bool fullScreen, Handlers handlers)
    : id_(id), fullScreen_(fullScreen), handlers_(std::move(handlers)) {}

bool PresentationEvents::over() const {
  std::lock_guard lock(mutex_);
  return over_;
}

void PresentationEvents::Detach() {
  std::lock_guard lock(mutex_);
  over_ = true;
}

void PresentationEvents::Opened() {
  std::function<void()> f;
  {
    std::lock_guard lock(mutex_);
    if (over_ || opened_) return;
    opened_ = true;
    f = handlers_.opened;
  }
  if (f) f();
}

void PresentationEvents::Impression() {
  std::function<void()> f;
  {
    std::lock_guard lock(mutex_);
    if (over_) return;
    f = handlers_.impression;
  }
  if (f) f();
}

void PresentationEvents::Paid(const AdValue& value) {
  std::function<void(const AdValue&)> f;
  {
    std::lock_guard lock(mutex_);
    if (over_) return;
    f = handlers_.paid;
  }
  if (f) f(value);
}

void PresentationEvents::Clicked() {
  std::function<void()> f;
  {
    std::lock_guard lock(mutex_);
    if (over_) return;
    f = handlers_.clicked;
  }
  if (f) f();
}

void PresentationEvents::Rewarded(const Reward& reward) {
  std::function<void(const Reward&)> f;
  {
    std::lock_guard lock(mutex_);
    if (over_) return;
    f = handlers_.rewarded;
  }
  if (f) f(reward);
}

// A full-screen ad that never opened cannot be closed, only fail to open; one that opened can
// only close. So exactly one of the two ends every presentation the app hears about. A banner
// stays up after a click's page closes: for it, opened and closed frame that page and only the
// SDK ends the presentation.
void PresentationEvents::Closed() {
  std::function<void()> closed;
  std::function<void(const AdError&)> failed;
  {
    std::lock_guard lock(mutex_);
    if (over_) return;
    if (!fullScreen_) {
      if (!opened_) return;
      opened_ = false;
      closed = handlers_.closed;
    } else {
      over_ = true;
      if (opened_)
        closed = handlers_.closed;
      else
        failed = handlers_.failedToOpen;
    }
  }
  if (closed) closed();
  if (failed) failed(AdError{AdErrorCode::PresentationFailed, "closed before it opened"});
}

void PresentationEvents::FailedToOpen(const AdError& error) {
  std::function<void()> closed;
  std::function<void(const AdError&)> failed;
  {
    std::lock_guard lock(mutex_);
    if (over_ || !fullScreen_) return;  // a banner has nothing to open
    over_ = true;
    if (opened_)
      closed = handlers_.closed;
    else
      failed = handlers_.failedToOpen;
  }
  if (closed) closed();
  if (failed) failed(error);
}

}  // namespace sdk
