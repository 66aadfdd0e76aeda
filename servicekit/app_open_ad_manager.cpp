/*
 * Keeps an app-open ad ready and runs one follow-up action when it goes away. LoadAd drops the
 * held ad and starts a numbered load; OnLoaded stores the ad and wires its events; a dismissal or
 * a failed show clears it, runs the action and loads again. Load answers and the events that
 * change state pass through OnMainLoop, which reaches the manager only while self_ is alive. A
 * failed load runs the action too but does not retry by itself.
 */
#include "servicekit/app_open_ad_manager.h"

#include <memory>
#include <utility>

#include "frame/debug.h"
#include "frame/local_date_time.h"
#include "platform/engine/main_thread.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/full_screen_ad.h"
#include "platform/sdk/sdk_services.h"

namespace {

// A function-local static is made on first use, and holding a pointer lets ResetInstance empty it
// so that Instance can build a fresh manager.
std::unique_ptr<AppOpenAdManager>& Slot() {
  static std::unique_ptr<AppOpenAdManager> manager;
  return manager;
}

// Runs fn on the main loop while the manager that asked is still the one in use.
void OnMainLoop(const std::weak_ptr<AppOpenAdManager*>& self, std::function<void(AppOpenAdManager&)> fn) {
  engine::MainThread::Post([self, fn = std::move(fn)] {
    if (auto alive = self.lock()) fn(**alive);
  });
}

}  // namespace

AppOpenAdManager::AppOpenAdManager() : self_(std::make_shared<AppOpenAdManager*>(this)) {}

AppOpenAdManager& AppOpenAdManager::Instance() {
  auto& slot = Slot();
  if (!slot) {
    slot.reset(new AppOpenAdManager());
    // The unit id is read once per manager, so a source set later has no effect until the manager
    // is reset and made again.
    slot->SetAdUnitID();
  }
  return *slot;
}

void AppOpenAdManager::ResetInstance() {
  auto& slot = Slot();
  if (slot && slot->ad_) slot->ad_->Destroy();
  slot.reset();
}

void AppOpenAdManager::SetAdUnitID() { AD_UNIT_ID = adUnitIdSource ? adUnitIdSource() : std::string(); }

std::shared_ptr<sdk::AdsSdk> AppOpenAdManager::Sdk() const { return sdk_ ? sdk_ : sdk::SdkServices::Installed().ads; }

bool AppOpenAdManager::isAdAvailable() const {
  if (!ad_) return false;
  // Whole UTC seconds become hours: 14399 s after the load gives about 3.9997 and the ad is
  // usable, 14400 s gives 4.0 and it is not.
  const double hours = static_cast<double>(LocalDateTime::UtcNow().ToEpochSeconds() - loadTime_) / 3600.0;
  return hours < kValidHours;
}

void AppOpenAdManager::Initialize(std::function<void()> closeAction) {
  // An action still waiting is replaced here without being run.
  closeAction_ = std::move(closeAction);
  LoadAd();
}

void AppOpenAdManager::LoadAd() {
  if (ad_) {
    ad_->Destroy();
    ad_.reset();
  }
  // The number ties an answer to its load: if load 2 starts while load 1 is still out, answer 1
  // finds loadId_ at 2 and OnLoaded destroys its ad.
  const long loadId = ++loadId_;
  std::shared_ptr<sdk::AdsSdk> ads = Sdk();
  if (!ads) {
    // Called directly, so without an SDK the close action runs before LoadAd returns, and
    // loadsStarted_ does not count the attempt.
    OnLoaded(loadId, nullptr, std::string("no ads SDK is installed"));
    return;
  }
  ++loadsStarted_;
  std::weak_ptr<AppOpenAdManager*> self = self_;
  ads->LoadAppOpen(AD_UNIT_ID, sdk::Orientation::Portrait, sdk::AdRequest{},
                   [self, loadId](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
                     std::optional<std::string> text;
                     if (error) text = error->ToString();
                     else if (!ad) text = std::string("no ad");
                     OnMainLoop(self, [loadId, ad = std::move(ad), text](AppOpenAdManager& m) { m.OnLoaded(loadId, ad, text); });
                   });
}

void AppOpenAdManager::OnLoaded(long loadId, std::shared_ptr<sdk::FullScreenAd> ad, std::optional<std::string> error) {
  if (loadId != loadId_) {
    if (ad) ad->Destroy();  // a newer load replaced this one
    return;
  }
  if (!ad || error) {
    Debug::LogError("app open ad failed to load an ad with error : " + error.value_or("no ad"));
    RunCloseAction();
    return;
  }
  Debug::Log("App open ad loaded with response : " + ad->responseInfo());
  ad_ = ad;
  loadTime_ = LocalDateTime::UtcNow().ToEpochSeconds();
  std::weak_ptr<AppOpenAdManager*> self = self_;
  // Weak so that handlers given to the ad do not keep it alive. The null test on m.ad_ below is
  // needed because two empty pointers would compare equal.
  std::weak_ptr<sdk::FullScreenAd> held = ad;
  // Each event belongs to this ad only: a late one from an ad already dropped changes nothing.
  auto mine = [held](AppOpenAdManager& m) { return m.ad_ && m.ad_ == held.lock(); };
  sdk::FullScreenEvents events;
  events.paid = [](const sdk::AdValue& v) {
    Debug::Log("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
  };
  events.impression = [] { Debug::Log("App open ad recorded an impression."); };
  events.clicked = [] { Debug::Log("App open ad was clicked."); };
  events.opened = [self, mine] {
    OnMainLoop(self, [mine](AppOpenAdManager& m) {
      Debug::Log("App open ad full screen content opened.");
      if (mine(m)) m.isShowingAd_ = true;
    });
  };
  events.closed = [self, mine] {
    OnMainLoop(self, [mine](AppOpenAdManager& m) {
      Debug::Log("App open ad full screen content closed.");
      if (mine(m)) m.HandleAdDidDismissFullScreenContent();
    });
  };
  events.failedToOpen = [self, mine](const sdk::AdError& e) {
    OnMainLoop(self, [mine, text = e.ToString()](AppOpenAdManager& m) {
      if (mine(m)) m.HandleAdFailedToPresentFullScreenContent(text);
    });
  };
  ad->SetEvents(std::move(events));
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> action) {
  if (isAdAvailable() && !isShowingAd_ && CanShowAd) {
    closeAction_ = std::move(action);
    ad_->Show();
    return;
  }
  if (action) action();
}

void AppOpenAdManager::RunCloseAction() {
  // Emptied before the call, so an action that stores a new one through Initialize or
  // ShowAdIfAvailable does not have it wiped afterwards.
  if (auto action = std::exchange(closeAction_, nullptr)) action();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
  // The state is cleared before the action runs, so code called from it sees no held ad and no
  // show in progress.
  ad_.reset();
  isShowingAd_ = false;
  RunCloseAction();
  LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const std::string& error) {
  Debug::LogError("App open ad failed to open full screen content with error : " + error);
  ad_.reset();
  isShowingAd_ = false;  // nothing is on the screen, so a later show may try again
  RunCloseAction();
  LoadAd();
}
