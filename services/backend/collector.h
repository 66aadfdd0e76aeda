// The analytics collector: the game's screen views and events arrive as GET /collect with the
// hit in the query (the Measurement Protocol's form), and each is kept as it came.
#pragma once

#include <string_view>

#include "services/backend/store.h"

namespace backend {

inline constexpr const char* kCollectPath = "/collect";

// Stores the hit of a query text (without the "?") and answers with the HTTP status: 200 once
// stored, 400 for a query that does not decode or lacks any of v, tid, cid and t.
int CollectHit(Store& store, std::string_view query);

}  // namespace backend
