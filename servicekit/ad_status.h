// State of the ad list and of each network view. The list itself only ever holds Loading, then
// Loaded or FailedToLoad; the views use all five for their own ad.
#pragma once

#include <cstdint>

namespace Tarvo::Ad {

enum class AdStatus : int32_t { None = 0, Loading = 1, FailedToLoad = 2, Loaded = 3, Show = 4 };

}  // namespace Tarvo::Ad
