/*
 * Turns drags into page changes and glides the view to the chosen page. The end of a left drag or
 * a call to ScrollTo picks hIndex and vIndex, and GetSnapPosition turns them into targetPosition.
 * Update then moves towards that target while no drag holds the view.
 */
#include "frame/widgets/snap_scroll_rect.h"

#include "frame/widgets/paged_scroll.h"
#include "platform/engine/time.h"

void SnapScrollRect::UpdatePageSteps() {
  hPerPage = paged_scroll::PageStep(hPageNum);
  vPerPage = paged_scroll::PageStep(vPageNum);
}

engine::Vector2 SnapScrollRect::GetSnapPosition() {
  UpdatePageSteps();
  return paged_scroll::SnapPosition(*this, {hPerPage, vPerPage}, hIndex, vIndex);
}

void SnapScrollRect::ScrollTo(int x, int y) {
  hIndex = paged_scroll::ClampPage(x, hPageNum);
  vIndex = paged_scroll::ClampPage(y, vPageNum);
  forcePositionUpdate = true;
}

void SnapScrollRect::Start() { targetPosition = GetSnapPosition(); }

void SnapScrollRect::OnBeginDrag(engine::PointerEventData& e) {
  ScrollRect::OnBeginDrag(e);
  if (e.button == engine::InputButton::Left) dragging = true;
}

namespace {

// One page at most per drag, and only once the drag covered scrollWeight of a page.
int TurnPage(int index, int pages, float position, float step, float weight) {
  // A step of zero would divide by zero below, so the index stays. With step 0.5, index 0 and
  // weight 0.1, position 0.06 gives d = 0.12 and turns to page 1.
  if (step <= 0) return index;
  float d = position / step - static_cast<float>(index);
  if (d >= weight)
    ++index;
  else if (d <= -weight)
    --index;
  return paged_scroll::ClampPage(index, pages);
}

}  // namespace

void SnapScrollRect::OnEndDrag(engine::PointerEventData& e) {
  ScrollRect::OnEndDrag(e);
  if (e.button != engine::InputButton::Left) return;
  UpdatePageSteps();
  engine::Vector2 pos = normalizedPosition();
  if (horizontal()) hIndex = TurnPage(hIndex, hPageNum, pos.x, hPerPage, scrollWeight);
  if (vertical()) vIndex = TurnPage(vIndex, vPageNum, pos.y, vPerPage, scrollWeight);
  targetPosition = GetSnapPosition();
  // The page glide takes over from the fling.
  StopMovement();
  dragging = false;
}

void SnapScrollRect::Update() {
  if (!dragging)
    paged_scroll::GlideTowards(*this, targetPosition, {hPerPage, vPerPage}, smoothness * engine::Time::deltaTime(),
                               SnapDistance);
  // Read after the glide, so a page asked for through ScrollTo is first moved towards in the next
  // frame.
  if (forcePositionUpdate) {
    forcePositionUpdate = false;
    targetPosition = GetSnapPosition();
  }
}
