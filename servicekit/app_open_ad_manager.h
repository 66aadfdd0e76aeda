// The full-screen ad that covers the game when it starts and when it comes back after a long
// pause. MainManager is its only user: it loads the first ad during start-up, shows it before the
// title screen and, on a resume after more than ten minutes, asks for a show again; whether a
// show may happen at all (CanShowAd) is MainManager's draw.
//
// The ads stand-in answers on its own thread; every answer is posted to the main loop before it
// touches this manager, so the close action (a scene load at start-up) always runs there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {
class AdsSdk;
class FullScreenAd;
}  // namespace sdk

class AppOpenAdManager {
 public:
  // An ad is usable for this long after it finished loading.
  static constexpr double kValidHours = 4.0;

  static AppOpenAdManager& Instance();
  // Back to a fresh process: no manager, no ad (tests).
  static void ResetInstance();

  // Where the ad unit id comes from when the manager is made (MainManager sets it); empty
  // without one.
  static inline std::function<std::string()> adUnitIdSource;
  static inline std::string AD_UNIT_ID;

  bool CanShowAd = true;

  bool isAdAvailable() const;
  bool isAdLoaded() const { return isAdAvailable() && !isShowingAd_; }
  bool isShowingAd() const { return isShowingAd_; }

  // Keeps the action for the next load failure, dismissal or failure to show, then loads.
  void Initialize(std::function<void()> closeAction);
  void LoadAd();
  // Shows the held ad when it may be shown, the action running once it has gone; otherwise the
  // action runs at once.
  void ShowAdIfAvailable(std::function<void()> action);
  void OnAdDidPresentFullScreenContent() { isShowingAd_ = true; }

  // The SDK the manager loads from: the installed stand-ins unless a test sets its own.
  void SetSdk(std::shared_ptr<sdk::AdsSdk> ads) { sdk_ = std::move(ads); }
  // Loads asked of the SDK so far (tests and logs).
  int loadsStarted() const { return loadsStarted_; }

 private:
  AppOpenAdManager();
  void SetAdUnitID();
  std::shared_ptr<sdk::AdsSdk> Sdk() const;
  void OnLoaded(long loadId, std::shared_ptr<sdk::FullScreenAd> ad, std::optional<std::string> error);
  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const std::string& error);
  // The close action runs at most once: a later failed reload must not repeat the start-up's
  // "go to the title" step while the player is in a game.
  void RunCloseAction();

  std::shared_ptr<sdk::AdsSdk> sdk_;
  std::shared_ptr<sdk::FullScreenAd> ad_;
  bool isShowingAd_ = false;
  std::int64_t loadTime_ = 0;  // UTC seconds
  std::function<void()> closeAction_;
  long loadId_ = 0;
  int loadsStarted_ = 0;
  // Answers that arrive after the manager was reset reach nothing.
  std::shared_ptr<AppOpenAdManager*> self_;
};
