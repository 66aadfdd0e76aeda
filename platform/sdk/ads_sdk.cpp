/*
 * Loads ads through a pluggable network and reports the results through callbacks_. RequestFill
 * checks when the unit last failed, then queues a time limit and the network request; both end in
 * one closure that lets the first result through, notes the outcome and calls back. Load wraps a
 * fill in a FullScreenAd. One mutex guards the counters, failure times and retained ads, and it is
 * released before anything is posted. Queued work holds the SDK weakly, so a pending callback does
 * not keep it alive.
 */
#include "platform/sdk/ads_sdk.h"

#include <atomic>
#include <utility>

#include "platform/sdk/full_screen_ad.h"

namespace sdk {

namespace {

// The format is part of the key, so "banner|a" and "rewarded|a" are throttled separately.
std::string UnitKey(AdFormat format, const std::string& unitId) {
  return std::string(AdFormatName(format)) + "|" + unitId;
}

}  // namespace

std::shared_ptr<AdsSdk> AdsSdk::Create(std::shared_ptr<AdNetwork> network, Options options) {
  // The private constructor is out of reach for std::make_shared. The object must be owned by a
  // shared_ptr, because the loads rely on weak_from_this().
  return std::shared_ptr<AdsSdk>(new AdsSdk(std::move(network), options));
}

AdsSdk::AdsSdk(std::shared_ptr<AdNetwork> network, Options options)
    : options_(options), network_(std::move(network)), callbacks_("ads sdk", options.clock, options.delivery) {}

AdsSdk::~AdsSdk() { Shutdown(); }

void AdsSdk::Shutdown() {
  // This comes before the swap: Retain tests IsShutDown under the mutex, so no ad can enter
  // onScreen_ after it has been emptied.
  callbacks_.Shutdown();
  // Outlives the lock below, so the ads' destructors run with the mutex free.
  std::map<long, std::shared_ptr<void>> released;
  {
    std::lock_guard lock(mutex_);
    released.swap(onScreen_);
  }
}

void AdsSdk::Retain(long presentationId, std::shared_ptr<void> ad) {
  std::lock_guard lock(mutex_);
  if (!callbacks_.IsShutDown()) onScreen_[presentationId] = std::move(ad);
}

void AdsSdk::Release(long presentationId) {
  std::shared_ptr<void> released;
  std::lock_guard lock(mutex_);
  auto it = onScreen_.find(presentationId);
  if (it == onScreen_.end()) return;
  released = std::move(it->second);
  onScreen_.erase(it);
  // released goes after the lock: an ad's destructor may call back into the SDK.
}

void AdsSdk::Initialize(std::vector<AdapterConfig> adapters, std::function<void(const InitializationStatus&)> done) {
  std::weak_ptr<AdsSdk> weak = weak_from_this();
  callbacks_.Post(
      [weak, adapters = std::move(adapters), done = std::move(done)] {
        auto self = weak.lock();
        if (!self || self->shutDown()) return;
        InitializationStatus status;
        // An adapter listed twice keeps its last entry.
        for (const AdapterConfig& a : adapters)
          status.adapters[a.name] = AdapterStatus{a.ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
                                                  a.description.empty() ? (a.ready ? "Ready" : "Timeout") : a.description};
        {
          std::lock_guard lock(self->mutex_);
          self->initialized_ = true;
        }
        // Runs after the flag is set and the mutex released, so done can call initialized() or
        // start a load without deadlocking.
        if (done) done(status);
      },
      options_.initializeDelay);
}

bool AdsSdk::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

float AdsSdk::deviceScale() const {
  std::lock_guard lock(mutex_);
  return deviceScale_;
}

void AdsSdk::SetDeviceScale(float scale) {
  std::lock_guard lock(mutex_);
  deviceScale_ = scale;
}

long AdsSdk::requestsMade() const {
  std::lock_guard lock(mutex_);
  return requestsMade_;
}

long AdsSdk::NextPresentationId() {
  std::lock_guard lock(mutex_);
  return ++nextPresentationId_;
}

// A success clears the unit's failure time and a new failure overwrites it. Throttled loads do not
// come through here, so retrying during the wait does not prolong it.
void AdsSdk::NoteOutcome(const std::string& unitKey, bool failed) {
  std::lock_guard lock(mutex_);
  if (failed)
    failedAt_[unitKey] = callbacks_.Now();
  else
    failedAt_.erase(unitKey);
}

void AdsSdk::RequestFill(AdRequestInfo info, FillDone done) {
  // After shutdown the request is dropped and done is not called.
  if (shutDown()) return;
  std::string key = UnitKey(info.format, info.unitId);
  bool throttled = false;
  {
    std::lock_guard lock(mutex_);
    auto failed = failedAt_.find(key);
    // With the default 30 s, a unit that failed at clock time 100 is refused at 129 and asked
    // again at 130, since 30 is not less than 30.
    throttled = failed != failedAt_.end() && callbacks_.Now() - failed->second < options_.throttleSeconds;
    if (!throttled) {
      info.requestId = ++nextRequestId_;
      ++requestsMade_;
    }
  }
  // Posted outside the lock: inline delivery runs it at once, and its caller may load again.
  if (throttled) {
    callbacks_.Post([done = std::move(done)] {
      done(std::nullopt, AdError{AdErrorCode::TooManyRequests, "this unit failed to load a moment ago"});
    });
    return;
  }

  // The answer and the time limit race; whichever is delivered first ends the load.
  std::weak_ptr<AdsSdk> weak = weak_from_this();
  // Lives on the heap because the time-out and the answer each hold their own copy of finish and
  // must see the same flag.
  auto settled = std::make_shared<std::atomic<bool>>(false);
  auto finish = [weak, key, settled, done = std::move(done)](std::optional<Creative> creative,
                                                             std::optional<AdError> error) {
    auto self = weak.lock();
    // exchange returns the previous value, so one caller gets past even when both arrive together.
    if (!self || self->shutDown() || settled->exchange(true)) return;
    // Noted before done runs, so a done that reloads the same unit right after a failure already
    // meets the throttle. No fill, an error and a time-out all count as failures.
    self->NoteOutcome(key, !creative.has_value());
    done(std::move(creative), std::move(error));
  };
  double limit = options_.loadTimeLimit;
  callbacks_.Post(
      [finish, limit] {
        finish(std::nullopt, AdError{AdErrorCode::Timeout, "no answer within " + std::to_string(limit) + " s"});
      },
      limit);

  std::string networkName = network_->name();
  // The network may call this from any thread; posting moves the result to callbacks_ and adds the
  // network's delay. With the default limit of 10 s, an immediate answer with delaySeconds 12
  // arrives after the time-out, and finish drops it.
  auto answer = [weak, finish, networkName](const FillAnswer& a) {
    auto self = weak.lock();
    if (!self) return;
    self->callbacks_.Post(
        [finish, a, networkName] {
          switch (a.kind) {
            case FillAnswer::Kind::Fill: {
              Creative c = a.creative;
              c.network = networkName;
              finish(std::move(c), std::nullopt);
              break;
            }
            case FillAnswer::Kind::NoFill:
              finish(std::nullopt, AdError{AdErrorCode::NoFill, a.message.empty() ? "no ad to show" : a.message});
              break;
            case FillAnswer::Kind::Error:
              finish(std::nullopt, AdError{a.code, a.message});
              break;
          }
        },
        a.delaySeconds);
  };
  callbacks_.Post([weak, info = std::move(info), answer] {
    auto self = weak.lock();
    if (!self || self->shutDown()) return;
    self->network_->RequestAd(info, answer);
  });
}

void AdsSdk::Load(AdFormat format, const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  // This path wraps its fill in a FullScreenAd, so banners are turned away here, without counting
  // as a request or a failed load.
  if (format == AdFormat::Banner) {
    callbacks_.Post([done = std::move(done)] {
      done(nullptr, AdError{AdErrorCode::InvalidRequest, "banners load through a banner view"});
    });
    return;
  }
  AdRequestInfo info;
  info.format = format;
  info.unitId = unitId;
  info.request = request;
  std::weak_ptr<AdsSdk> weak = weak_from_this();
  RequestFill(std::move(info), [weak, format, unitId, done = std::move(done)](std::optional<Creative> creative,
                                                                               std::optional<AdError> error) {
    if (!creative) {
      done(nullptr, std::move(error));
      return;
    }
    done(std::make_shared<FullScreenAd>(weak, format, unitId, std::move(*creative)), std::nullopt);
  });
}

void AdsSdk::LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  Load(AdFormat::Interstitial, unitId, request, std::move(done));
}

void AdsSdk::LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  Load(AdFormat::Rewarded, unitId, request, std::move(done));
}

// The stand-in's screen follows the game's window, so the orientation is only passed on.
void AdsSdk::LoadAppOpen(const std::string& unitId, Orientation orientation, const AdRequest& request,
                         FullScreenLoaded done) {
  // A copy, since the caller's request is const; an "orientation" entry the app put in extras is
  // overwritten.
  AdRequest r = request;
  r.extras["orientation"] = orientation == Orientation::Portrait ? "portrait" : "landscape";
  Load(AdFormat::AppOpen, unitId, r, std::move(done));
}

}  // namespace sdk
