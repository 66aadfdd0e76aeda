#include "servicekit/ad_event_base.h"

namespace Tarvo::Ad {

// Anchors the vtable in one object file.
AdEventBase::~AdEventBase() = default;

}  // namespace Tarvo::Ad
