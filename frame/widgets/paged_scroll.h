// What the two paged scroll views share: the step between pages in normalized units and the
// eased glide towards a page.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ui_scroll_rect.h"

namespace paged_scroll {

// Normalized distance between neighbouring pages; 0 for an axis of one page or none, which
// then is not paged at all.
inline float PageStep(int pages) { return pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f; }

// Clamps a page index into 0 .. pages - 1 (0 when there are none).
inline int ClampPage(int index, int pages) { return pages < 1 ? 0 : engine::mathf::Clamp(index, 0, pages - 1); }

// One frame of the glide towards target along the paged axes (step > 0): the position closes
// the given share of the gap, and lands on the target once nearer than snapDistance.
void GlideTowards(engine::ScrollRect& view, engine::Vector2 target, engine::Vector2 steps, float share,
                  float snapDistance);

// The position to rest at: step x index on each paged axis the view scrolls, else where it is.
engine::Vector2 SnapPosition(engine::ScrollRect& view, engine::Vector2 steps, int hIndex, int vIndex);

}  // namespace paged_scroll
