// A scroll view: the content rectangle moves inside the viewport when dragged, keeps gliding
// after release (inertia) and, when Elastic, springs back inside its bounds (Clamped: never
// leaves them). Normalized position 0..1 per axis: 0 shows the content's left / bottom end.
// Drag callbacks are virtual so paged views can snap after a drag.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_event.h"
#include "platform/engine/ui_pointer_events.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& o);

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  // The visible area; the scroll view's own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = v; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }
  Event<Vector2>& onValueChanged() { return onValueChanged_; }
  // Distance the content moves for one wheel notch.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // The wheel moves the content along the axes the view scrolls, never past its ends.
  void OnScroll(PointerEventData& e) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  // Inertia, spring-back and the change event.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  Box ViewBounds();
  Box ContentBounds();
  Vector2 CalculateOffset(Vector2 delta);
  void SetContentAnchoredPosition(Vector2 p);
  float Normalized(int axis);
  void SetNormalized(int axis, float value);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 120.0f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPos_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  Event<Vector2> onValueChanged_;
};

}  // namespace engine
