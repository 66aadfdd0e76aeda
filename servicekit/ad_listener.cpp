/*
 * Hands one ad event to a shared list of listeners. A caller builds an action with one of the
 * event functions and gives it to ExecuteEvent, which resolves a listener through its weak handle
 * just before calling it and prunes dead entries on the way.
 */
#include "servicekit/ad_listener.h"

namespace Tarvo::Ad {

void ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action, bool removeDestroyed) {
  if (!list) return;
  for (auto i = static_cast<long>(list->size()) - 1; i >= 0; --i) {
    if (i >= static_cast<long>(list->size())) continue;  // a listener shortened the list
    AdListener entry = (*list)[static_cast<size_t>(i)];
    IAdEvent* listener = entry.get();
    if (!listener) {
      // Because the walk runs backwards, erasing index 2 of 4 moves only index 3, which has been
      // visited already.
      if (entry.isNull() || removeDestroyed) list->erase(list->begin() + i);
      continue;
    }
    try {
      action(*listener);
    } catch (...) {
      // One listener's fault must not keep the event from the others.
    }
  }
}

AdEventAction LoadedEvent(const AdArgs& args) {
  // The arguments are captured by value, so the action may outlive the caller's object.
  return [args](IAdEvent& e) { e.OnAdLoaded(args); };
}
AdEventAction FailedToLoadEvent(const AdArgs& args) {
  return [args](IAdEvent& e) { e.OnAdFailedToLoad(args); };
}
AdEventAction OpeningEvent(const AdArgs& args) {
  return [args](IAdEvent& e) { e.OnAdOpening(args); };
}
AdEventAction ClosedEvent(const AdArgs& args) {
  return [args](IAdEvent& e) { e.OnAdClosed(args); };
}
AdEventAction LeavingApplicationEvent(const AdArgs& args) {
  return [args](IAdEvent& e) { e.OnAdLeavingApplication(args); };
}
AdEventAction RewardedEvent(const AdArgs& args) {
  return [args](IAdEvent& e) { e.OnAdRewarded(args); };
}

}  // namespace Tarvo::Ad
