// The host of the ad list's routines: an empty component on the persistent "Ad Thread" object,
// so the fetch and the id post outlive the scene that was showing when they began.
#pragma once

#include "platform/engine/component.h"

namespace Tarvo::Ad {

class AdThread : public engine::Component {};

}  // namespace Tarvo::Ad
