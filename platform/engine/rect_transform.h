// The place of a UI object: a rectangle within its parent's rectangle, given by anchors (0..1 of
// the parent), a pivot (0..1 of itself), the anchored position (pivot's offset from the anchor
// point) and the size delta (size beyond the anchors' span). A root canvas's rectangle is the
// screen in canvas units.
//
// The object's Transform local position follows the anchored position: when the parent's
// rectangle changes (another screen size) the local position is recomputed; a local position
// set through the Transform is taken as a new anchored position at the next layout.
#pragma once

#include <array>

#include "platform/engine/instance_list.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace engine {

class Canvas;

class RectTransform : public Cloneable<RectTransform, Transform>, public InstanceList<RectTransform> {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 anchoredPosition();
  void SetAnchoredPosition(Vector2 v);
  // Lower-left and upper-right corners' offsets from their anchors.
  Vector2 offsetMin();
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax();
  void SetOffsetMax(Vector2 v);
  // Keeps the anchors and pivot and gives the rectangle this size along one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches over the whole parent (anchors 0..1, no offsets).
  void Stretch();

  // The rectangle in local units around the pivot (x, y = -pivot * size).
  Rect rect() const;

  // Places the local position from the anchored position (and picks up outside edits).
  void Layout();
  // A local point (units of rect()) in screen pixels, through every parent up to the canvas.
  Vector2 LocalToScreen(Vector2 local);
  // The reverse; false when the rectangle is degenerate (zero scale).
  bool ScreenToLocal(Vector2 screen, Vector2& local);
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetScreenCorners();
  // The smallest screen rectangle around the corners.
  Rect screenRect();
  bool ContainsScreenPoint(Vector2 screen);

  // The root canvas this rectangle is drawn on, or null.
  Canvas* rootCanvas() const;

 private:
  Rect parentRect() const;
  Vector2 anchorReference() const;
  bool isRootCanvas() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchored_;
  bool placed_ = false;  // local position written by Layout at least once
  Vector2 placedLocal_;
  Vector2 placedRef_;
};

}  // namespace engine
