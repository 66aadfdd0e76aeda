// A weak handle to an ad listener: the component that hears the events, held so that a callback
// arriving after its scene was unloaded finds it gone instead of reaching freed memory.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "servicekit/ad_event_base.h"

namespace Tarvo::Ad {

class AdListener {
 public:
  AdListener() = default;
  AdListener(std::nullptr_t) {}  // NOLINT: an absent entry, like a null reference
  template <class T>
    requires std::derived_from<T, engine::Component> && std::derived_from<T, IAdEvent>
  AdListener(T* listener) : component_(listener), event_(listener) {}  // NOLINT: passes where a listener is asked

  // The listener, or null when it is absent or its component has been destroyed.
  IAdEvent* get() const { return component_ ? event_ : nullptr; }
  // No reference at all (as opposed to a destroyed component).
  bool isNull() const { return component_.raw() == nullptr; }
  bool operator==(const AdListener& other) const { return component_.raw() == other.component_.raw(); }

 private:
  engine::Ref<engine::Component> component_;
  IAdEvent* event_ = nullptr;
};

using AdListeners = std::vector<AdListener>;
using SharedAdListeners = std::shared_ptr<AdListeners>;
using AdEventAction = std::function<void(IAdEvent&)>;

// The fan-out of both placements and views: from the last listener to the first, each once. The
// list is walked through its own handle, so a listener that reloads (and so replaces the list)
// does not pull it from under the walk. Entries that are no reference are removed; destroyed
// components are skipped, and removed too when removeDestroyed is set. What a listener throws is
// swallowed so that the others still hear the event.
void ExecuteEvent(const SharedAdListeners& list, const AdEventAction& action, bool removeDestroyed);

// The six events as actions, for ExecuteEvent.
AdEventAction LoadedEvent(const AdArgs& args);
AdEventAction FailedToLoadEvent(const AdArgs& args);
AdEventAction OpeningEvent(const AdArgs& args);
AdEventAction ClosedEvent(const AdArgs& args);
AdEventAction LeavingApplicationEvent(const AdArgs& args);
AdEventAction RewardedEvent(const AdArgs& args);

}  // namespace Tarvo::Ad
