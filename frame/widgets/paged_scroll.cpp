/*
 * Both functions work in the view's normalized position. An axis counts as paged only when the
 * view scrolls along it and its step is above 0; the other axis keeps its position.
 */
#include "frame/widgets/paged_scroll.h"

#include <algorithm>

namespace paged_scroll {
namespace {

bool Paged(engine::ScrollRect& view, engine::Vector2 steps, int axis) {
  return axis == 0 ? view.horizontal() && steps.x > 0 : view.vertical() && steps.y > 0;
}

}  // namespace

engine::Vector2 SnapPosition(engine::ScrollRect& view, engine::Vector2 steps, int hIndex, int vIndex) {
  engine::Vector2 p = view.normalizedPosition();
  // With 3 pages the step is 0.5, so index 2 rests at 1.
  if (Paged(view, steps, 0)) p.x = steps.x * static_cast<float>(hIndex);
  if (Paged(view, steps, 1)) p.y = steps.y * static_cast<float>(vIndex);
  return p;
}

void GlideTowards(engine::ScrollRect& view, engine::Vector2 target, engine::Vector2 steps, float share,
                  float snapDistance) {
  engine::Vector2 pos = view.normalizedPosition();
  // Only the paged axes move: writing an axis the view does not scroll would shift its content.
  if (!Paged(view, steps, 0)) target.x = pos.x;
  if (!Paged(view, steps, 1)) target.y = pos.y;
  engine::Vector2 gap = target - pos;
  // Nearer than 0.00001, whose square is 1e-10, counts as arrived and nothing is written.
  if (gap.x * gap.x + gap.y * gap.y < 1e-10f) return;
  // The cap keeps a long frame from overshooting: a share of 1.6 lands on the target.
  engine::Vector2 next = pos + gap * std::min(1.0f, share);
  engine::Vector2 left = target - next;
  if (left.x * left.x + left.y * left.y < snapDistance * snapDistance) next = target;
  if (Paged(view, steps, 0)) view.SetHorizontalNormalizedPosition(next.x);
  if (Paged(view, steps, 1)) view.SetVerticalNormalizedPosition(next.y);
}

}  // namespace paged_scroll
