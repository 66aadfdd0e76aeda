/*
 * The end of a drag turns the position into page indices and those into targetPosition, which
 * Update glides towards whenever no drag is on. After changing an index directly, set
 * forcePositionUpdate so that the target is worked out again.
 */
#include "frame/widgets/scroll_snap_selector.h"

#include <cmath>

#include "frame/widgets/paged_scroll.h"
#include "platform/engine/time.h"

void ScrollSnapSelector::UpdatePageSteps() {
  hPerPage = paged_scroll::PageStep(horizontalPages);
  vPerPage = paged_scroll::PageStep(verticalPages);
}

engine::Vector2 ScrollSnapSelector::GetSnapPosition() {
  UpdatePageSteps();
  return paged_scroll::SnapPosition(*this, {hPerPage, vPerPage}, hIndex, vIndex);
}

void ScrollSnapSelector::Start() { targetPosition = GetSnapPosition(); }

void ScrollSnapSelector::OnBeginDrag(engine::PointerEventData& e) {
  ScrollRect::OnBeginDrag(e);
  if (e.button == engine::InputButton::Left) dragging = true;
}

namespace {

// The nearest page; halfway between two goes to the even one (round half to even).
int NearestPage(int index, int pages, float position, float step) {
  // An axis of one page or none has step 0; this keeps its index and avoids dividing by zero.
  if (step <= 0) return index;
  // With 3 pages, 0.7 / 0.5 = 1.4 gives page 1; a position pulled past the end, such as 1.3,
  // rounds to 3 and is clamped to 2.
  return paged_scroll::ClampPage(static_cast<int>(std::nearbyint(position / step)), pages);
}

}  // namespace

void ScrollSnapSelector::OnEndDrag(engine::PointerEventData& e) {
  ScrollRect::OnEndDrag(e);
  if (e.button != engine::InputButton::Left) return;
  UpdatePageSteps();
  engine::Vector2 pos = normalizedPosition();
  if (horizontal()) hIndex = NearestPage(hIndex, horizontalPages, pos.x, hPerPage);
  if (vertical()) vIndex = NearestPage(vIndex, verticalPages, pos.y, vPerPage);
  targetPosition = GetSnapPosition();
  // Movement left over from the drag would work against the glide.
  StopMovement();
  dragging = false;
}

void ScrollSnapSelector::Update() {
  if (!dragging)
    paged_scroll::GlideTowards(*this, targetPosition, {hPerPage, vPerPage}, smooth * engine::Time::deltaTime(),
                               SnapDistance);
  // This comes after the glide, so a new target takes effect in the next frame.
  if (forcePositionUpdate) {
    forcePositionUpdate = false;
    targetPosition = GetSnapPosition();
  }
}
