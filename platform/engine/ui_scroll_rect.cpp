/*
 * Scrolls a content rectangle inside a viewport by changing the content's anchored position. Drag
 * and wheel handlers, LateUpdate and the normalized setters are the ways it moves, and apart from
 * the setters they go through SetContentAnchoredPosition, which holds the axes that are switched
 * off. CalculateOffset is the shared edge test: drag, wheel, spring and clamp all ask it how far
 * the content must come back. LateUpdate also samples velocity_ while a drag lasts, so the glide
 * after release continues from it, and it raises onValueChanged_ for whatever moved the content.
 */
#include "platform/engine/ui_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

// Axis 0 is x and any other is y, so the loops below can treat both axes alike.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the edge shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // The result keeps the sign of overStretching and stays below viewSize: 100 past the edge of a
  // 200 view shows as about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime, x = omega * dt;
  // Approximates e^-x with a polynomial.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step reached or passed the target; it then lands exactly there with zero
  // velocity. The division needs dt above 0, which LateUpdate checks first.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

// Velocity, drag state and previous position are left at their defaults, so a clone starts at
// rest.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable<ScrollRect>(o), content_(o.content_), viewport_(o.viewport_), horizontal_(o.horizontal_),
      vertical_(o.vertical_), movementType_(o.movementType_), elasticity_(o.elasticity_), inertia_(o.inertia_),
      decelerationRate_(o.decelerationRate_), scrollSensitivity_(o.scrollSensitivity_),
      onValueChanged_(o.onValueChanged_) {}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() {
  Rect r = viewport()->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// The content's corners in the viewport's units; a content smaller than the view counts as
// the view's size, grown about the content's pivot.
ScrollRect::Box ScrollRect::ContentBounds() {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  Box b{{0, 0}, {0, 0}};
  if (!c || !v) return b;
  bool first = true;
  for (Vector2 s : c->GetScreenCorners()) {
    Vector2 p;
    if (!v->ScreenToLocal(s, p)) continue;
    // The first converted corner replaces the zero box, so the origin does not count as part of
    // the content.
    if (first) b = {p, p};
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    first = false;
  }
  Box view = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    float excess = At(view.size(), a) - At(b.size(), a);
    // Content 60 high in a 100 view with pivot 1 has an excess of 40: min drops by 40 and max
    // stays, which keeps it aligned to the top.
    if (excess > 0) {
      float pv = At(c->pivot(), a);
      At(b.min, a) -= excess * pv;
      At(b.max, a) += excess * (1 - pv);
    }
  }
  return b;
}

// Returns the shift that closes any gap left at an edge once the content has moved by delta. With
// a view of 0..100 and content of -50..150, a delta of 70 gives 20..220 and an offset of -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted || !content_) return offset;
  Box view = ViewBounds(), c = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal_ : !vertical_) continue;
    float lo = At(c.min, a) + At(delta, a), hi = At(c.max, a) + At(delta, a);
    if (lo > At(view.min, a))
      At(offset, a) = At(view.min, a) - lo;
    else if (hi < At(view.max, a))
      At(offset, a) = At(view.max, a) - hi;
  }
  return offset;
}

// The caller must have checked content_.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  Vector2 cur = c->anchoredPosition();
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (!(p == cur)) c->SetAnchoredPosition(p);
}

// A press stops a running glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == InputButton::Left) velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  pointerStartLocal_ = Vector2::zero();
  viewport()->ScreenToLocal(e.position, pointerStartLocal_);
  contentStartPos_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!viewport()->ScreenToLocal(e.position, local)) return;
  // Measured from the start of the drag rather than added up per event, so the rubber effect does
  // not compound.
  Vector2 pos = contentStartPos_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(pos - content_->anchoredPosition());
  pos += offset;
  if (movementType_ == MovementType::Elastic) {
    Box view = ViewBounds();
    // The offset has put pos on the edge; subtracting the damped part lets it stretch past again,
    // by less than the pointer moved.
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) At(pos, a) -= RubberDelta(At(offset, a), At(view.size(), a));
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_ || dragging_) return;
  // A notch away from the user shows what lies above (or to the left): the content moves down
  // (or right). A view along one axis takes either wheel axis.
  Vector2 delta{-e.scrollDelta.x, -e.scrollDelta.y};
  if (vertical_ && !horizontal_) delta = {0, std::fabs(e.scrollDelta.x) > std::fabs(e.scrollDelta.y) ? delta.x : delta.y};
  // The vertical wheel keeps its sign here, because positive x already moves the content right.
  if (horizontal_ && !vertical_) delta = {std::fabs(e.scrollDelta.y) > std::fabs(e.scrollDelta.x) ? e.scrollDelta.y : delta.x, 0};
  Vector2 step = delta * scrollSensitivity_;
  // Outside Unrestricted the wheel stops at the ends rather than stretching past them.
  Vector2 start = content_->anchoredPosition();
  Vector2 pos = start + step;
  if (movementType_ != MovementType::Unrestricted) pos += CalculateOffset(pos - start);
  velocity_ = Vector2::zero();
  SetContentAnchoredPosition(pos);
  e.Use();
}

// hasPrev_ stays set, so a move made while disabled is still reported by the next LateUpdate.
void ScrollRect::OnDisable() { dragging_ = false; velocity_ = Vector2::zero(); }

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  if (!dragging_ && dt > 0 && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
    Vector2 pos = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // Outside its bounds an Elastic axis springs back instead of gliding; speeds under 1 are cut
      // to 0 so that the motion ends.
      if (movementType_ == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(velocity_, a);
        At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, a) = speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is 135 after one second.
        At(velocity_, a) *= std::pow(decelerationRate_, dt);
        if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
        At(pos, a) += At(velocity_, a) * dt;
      } else {
        At(velocity_, a) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
  }
  Vector2 now = c->anchoredPosition();
  if (dragging_ && inertia_ && dt > 0 && hasPrev_) {
    Vector2 v = (now - prevPosition_) / dt;
    // Blends towards the content's latest speed, a fifth of the way at a dt of 0.02. Holding the
    // pointer still before release therefore lets the glide die down.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
  }
  // The first pass only records the position. Later, prevPosition_ takes the value read before the
  // listeners ran, so a move made by a listener is reported next time.
  if (!hasPrev_ || !(now == prevPosition_)) {
    if (hasPrev_) onValueChanged_.Invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
  }
}

// View 0..100 over content -50..250 hides 200 and gives 0.25. Stretched content can give values
// outside 0..1. With nothing hidden the answer is 1 or 0, by whether the content starts below the
// view's low edge.
float ScrollRect::Normalized(int a) {
  if (!content_) return 0;
  Box view = ViewBounds(), c = ContentBounds();
  float hidden = At(c.size(), a) - At(view.size(), a);
  if (hidden <= 0.0001f) return At(view.min, a) > At(c.min, a) + 0.0001f ? 1.0f : 0.0f;
  return (At(view.min, a) - At(c.min, a)) / hidden;
}

// The inverse of Normalized: in that example 0.5 wants the content's min at -100, a shift of -50.
// The value is not clamped, and the axis moves even if scrolling along it is off.
void ScrollRect::SetNormalized(int a, float value) {
  RectTransform* rc = content_.get();
  if (!rc) return;
  Box view = ViewBounds(), c = ContentBounds();
  float hidden = At(c.size(), a) - At(view.size(), a);
  float wantMin = At(view.min, a) - value * hidden;
  Vector2 pos = rc->anchoredPosition();
  float shift = wantMin - At(c.min, a);
  if (std::fabs(shift) > 0.0001f) {
    At(pos, a) += shift;
    rc->SetAnchoredPosition(pos);
    At(velocity_, a) = 0;
  }
}

Vector2 ScrollRect::normalizedPosition() { return {Normalized(0), Normalized(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }

void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(content_);
  map.Remap(viewport_);
  onValueChanged_.Remap(map);
}

}  // namespace engine
