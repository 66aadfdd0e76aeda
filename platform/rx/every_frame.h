// Calls a function once per frame on the main loop, from the frame after the call, until the
// returned subscription ends. The base of the frame-driven sources (timers, value watches).
#pragma once

#include <functional>

#include "platform/rx/subscription.h"

namespace rx::detail {

// Main thread only; with no engine running it logs and returns an ended subscription.
Subscription EveryFrame(std::function<void()> tick);

}  // namespace rx::detail
