/*
 * Connects one spot to the view that serves it. LoadAd picks a view and registers the launcher as
 * its first listener; the view's events then return to the OnAd handlers, which pass them on to
 * _adEventList. Showing and closing reuse the view kept in _adViewBase.
 */
#include "servicekit/ad_launcher.h"

#include "servicekit/ad_manager.h"

namespace Tarvo::Ad {

// Other states, None included, let the call go on to Judge.
bool AdLauncher::ListUnusable() {
  auto status = AdManager::AdStatus();
  return status == Ad::AdStatus::Loading || status == Ad::AdStatus::FailedToLoad;
}

std::shared_ptr<AdViewBase> AdLauncher::ViewForType(int32_t type) const {
  if (type < 0 || static_cast<size_t>(type) >= _adViewList.size()) return nullptr;
  return _adViewList[static_cast<size_t>(type)];
}

void AdLauncher::LoadAd(const AdListeners& extra) {
  AdListeners listeners{AdListener(this)};
  listeners.insert(listeners.end(), extra.begin(), extra.end());
  if (ListUnusable()) {
    OnAdFailedToLoad({});
    return;
  }
  // Each load judges afresh and may replace the current view; a missing row or an unusable type
  // ends it without an event.
  auto row = AdManager::Judge(_spot);
  if (!row) return;
  if (row->type < 0 || static_cast<size_t>(row->type) >= _adViewList.size()) return;
  _adViewBase = _adViewList[static_cast<size_t>(row->type)];
  if (!_adViewBase) return;
  _adViewBase->LoadAd(listeners);
}

void AdLauncher::ShowAd(const AdListeners& extra) {
  if (ListUnusable()) {
    OnAdFailedToLoad({});
    return;
  }
  if (auto view = CurrenrtAdView()) view->ShowAd(extra);
}

void AdLauncher::CloseAd(const AdListeners& extra) {
  if (ListUnusable()) {
    OnAdFailedToLoad({});
    return;
  }
  if (auto view = CurrenrtAdView()) view->CloseAd(extra);
}

std::shared_ptr<AdViewBase> AdLauncher::CurrenrtAdView() {
  // A view once chosen is kept. The result can be null, so callers test it.
  if (_adViewBase || ListUnusable()) return _adViewBase;
  if (auto row = AdManager::Judge(_spot))
    if (auto view = ViewForType(row->type)) _adViewBase = view;
  return _adViewBase;
}

void AdLauncher::OnAdLoaded(const AdArgs& args) {
  // The ad is shown before the listeners hear that it has loaded.
  if (_onEnableOpen) ShowAd({});
  ExecuteEvent(_adEventList, LoadedEvent(args));
}
void AdLauncher::OnAdFailedToLoad(const AdArgs& args) { ExecuteEvent(_adEventList, FailedToLoadEvent(args)); }
void AdLauncher::OnAdOpening(const AdArgs& args) { ExecuteEvent(_adEventList, OpeningEvent(args)); }
void AdLauncher::OnAdClosed(const AdArgs& args) { ExecuteEvent(_adEventList, ClosedEvent(args)); }
void AdLauncher::OnAdLeavingApplication(const AdArgs& args) {
  ExecuteEvent(_adEventList, LeavingApplicationEvent(args));
}
void AdLauncher::OnAdRewarded(const AdArgs& args) { ExecuteEvent(_adEventList, RewardedEvent(args)); }

void AdLauncher::ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action) {
  // Qualified because the member of the same name hides the free function.
  Tarvo::Ad::ExecuteEvent(list, action, true);
}

void AdLauncher::OnEnable() {
  if (!_onEnableOpen) return;
  auto view = CurrenrtAdView();
  if (!view) return;
  switch (view->AdStatus()) {
    case Ad::AdStatus::None:
    case Ad::AdStatus::FailedToLoad:
      LoadAd(*_adEventList);
      break;
    case Ad::AdStatus::Loaded:
      ShowAd(*_adEventList);
      break;
    // A pending load needs nothing here: OnAdLoaded shows the ad when it arrives.
    case Ad::AdStatus::Loading:
    case Ad::AdStatus::Show:
      break;
  }
}

void AdLauncher::OnDisable() {
  if (_onDisableClose) CloseAd({});
}

}  // namespace Tarvo::Ad
