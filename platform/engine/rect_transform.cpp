/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and converts points between local units and screen pixels. Sizes are computed on demand by
 * recursing up the parents, while positions are written to the Transform by Layout. Layout
 * compares the current local position with the one it last wrote to tell outside edits from its
 * own, so the setters run it around their changes. The screen conversions run it on each rectangle
 * they pass below the root canvas, so they can change transforms too.
 */
#include "platform/engine/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_canvas.h"

namespace engine {
namespace {

Vector2 Scale2(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 ScreenCentre() { return {Screen::width() * 0.5f, Screen::height() * 0.5f}; }

RectTransform* AsRect(Transform* t) { return dynamic_cast<RectTransform*>(t); }

}  // namespace

bool RectTransform::isRootCanvas() const {
  auto* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

Canvas* RectTransform::rootCanvas() const {
  auto* c = GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

Rect RectTransform::parentRect() const {
  auto* p = AsRect(parent());
  return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
  Vector2 size;
  // A root canvas ends the recursion through parentRect, and its rectangle is centred on the
  // origin whatever pivot_ holds.
  if (isRootCanvas()) {
    size = GetComponent<Canvas>()->size();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
  }
  Rect pr = parentRect();
  size = Scale2(anchorMax_ - anchorMin_, {pr.width, pr.height}) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in parent units from which anchored_ is measured: the pivot's fraction of the way
// between the two anchors. With a parent spanning x -100..100, anchors 0..1 and pivot 0.25 it is
// -100 + 200 * 0.25 = -50.
Vector2 RectTransform::anchorReference() const {
  Rect pr = parentRect();
  Vector2 lo{pr.x, pr.y}, span{pr.width, pr.height};
  Vector2 aMin = lo + Scale2(anchorMin_, span), aMax = lo + Scale2(anchorMax_, span);
  return aMin + Scale2(aMax - aMin, pivot_);
}

void RectTransform::Layout() {
  if (!gameObject() || isRootCanvas()) return;
  Vector3 lp = localPosition();
  Vector2 xy{lp.x, lp.y};
  // A position that differs from the last one written is an outside edit and becomes the new
  // anchored_. It is measured from the old reference, because the edit was made before any parent
  // resize was applied here. Before the first placement, zero means "not set", so anchored_ is
  // kept.
  if (placed_ ? !(xy == placedLocal_) : !(xy == Vector2::zero())) anchored_ = xy - (placed_ ? placedRef_ : anchorReference());
  Vector2 ref = anchorReference();
  placedLocal_ = ref + anchored_;
  placedRef_ = ref;
  placed_ = true;
  SetLocalPosition({placedLocal_.x, placedLocal_.y, lp.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // The first pass absorbs an outside edit while the old anchors still hold; the second moves the
  // local position to the new reference, leaving anchored_ unchanged.
  Layout();
  anchorMin_ = v;
  Layout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Layout();
  anchorMax_ = v;
  Layout();
}

void RectTransform::SetPivot(Vector2 v) {
  Layout();
  pivot_ = v;
  Layout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Layout();
  sizeDelta_ = v;
  Layout();
}

Vector2 RectTransform::anchoredPosition() {
  Layout();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Layout();
  anchored_ = v;
  placed_ = false;  // the new value wins over the current local position
  Vector3 lp = localPosition();
  // With placed_ false, a nonzero x or y would be read as an outside edit and overwrite v, so both
  // are zeroed before Layout.
  SetLocalPosition({0, 0, lp.z});
  Layout();
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Scale2(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() { return anchoredPosition() + Scale2(sizeDelta_, Vector2::one() - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place by splitting the change
// between size and position. With pivot 0.5, size delta 100 and anchored 0, going from -50 to -30
// gives d = 20, size delta 80 and anchored 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  SetAnchoredPosition(anchored_ + Scale2(d, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  SetAnchoredPosition(anchored_ + Scale2(d, pivot_));
}

// Inverts the size formula of rect(): for a parent 1000 wide, anchors 0.25..0.75 and a wanted 600,
// the delta is 600 - 500 = 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = parentRect();
  Vector2 sd = sizeDelta_;
  if (axis == Axis::Horizontal)
    sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::Stretch() {
  SetAnchorMin({0, 0});
  SetAnchorMax({1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

Vector2 RectTransform::LocalToScreen(Vector2 local) {
  Vector3 p(local);
  for (Transform* t = this; t; t = t->parent()) {
    RectTransform* rt = AsRect(t);
    if (rt && rt->isRootCanvas()) {
      float s = rt->GetComponent<Canvas>()->scaleFactor();
      // Canvas units start at the screen's centre, so they are scaled to pixels and then shifted.
      // Without a root canvas above, the loop ends with the point in the topmost parent's space,
      // unscaled.
      return ScreenCentre() + Vector2{p.x, p.y} * s;
    }
    if (rt) rt->Layout();
    p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
  }
  return {p.x, p.y};
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) {
  // The climb to the canvas runs from child to parent, but undoing the transforms must start at
  // the outermost, so they are collected first and walked in reverse.
  std::vector<Transform*> chain;
  Vector3 p(screen);
  for (Transform* t = this; t; t = t->parent()) {
    RectTransform* rt = AsRect(t);
    if (rt && rt->isRootCanvas()) {
      float s = rt->GetComponent<Canvas>()->scaleFactor();
      if (s == 0) return false;
      Vector2 c = (screen - ScreenCentre()) / s;
      p = Vector3(c);
      break;
    }
    if (rt) rt->Layout();
    chain.push_back(t);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Transform* t = *it;
    Vector3 s = t->localScale();
    if (s.x == 0 || s.y == 0) return false;
    Vector3 q = Quaternion::Inverse(t->localRotation()) * (p - t->localPosition());
    // A zero z scale is tolerated because only x and y are returned.
    p = {q.x / s.x, q.y / s.y, s.z != 0 ? q.z / s.z : 0};
  }
  local = {p.x, p.y};
  return true;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() {
  Rect r = rect();
  return {LocalToScreen({r.xMin(), r.yMin()}), LocalToScreen({r.xMin(), r.yMax()}),
          LocalToScreen({r.xMax(), r.yMax()}), LocalToScreen({r.xMax(), r.yMin()})};
}

Rect RectTransform::screenRect() {
  auto c = GetScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
  Vector2 local;
  if (!ScreenToLocal(screen, local)) return false;
  Rect r = rect();
  // Testing in local space keeps the answer exact for a rotated rectangle, where screenRect would
  // be too large; the edges count as inside.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
