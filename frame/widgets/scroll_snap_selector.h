// A paged scroll view that comes to rest on the page nearest to where a drag ends.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ui_scroll_rect.h"

class ScrollSnapSelector : public engine::Cloneable<ScrollSnapSelector, engine::ScrollRect> {
 public:
  static constexpr float SnapDistance = 0.009f;

  int hIndex = 0;
  int vIndex = 0;
  int horizontalPages = 3;
  int verticalPages = 3;
  float smooth = 10;
  engine::Vector2 targetPosition;
  float hPerPage = 0;
  float vPerPage = 0;
  bool dragging = false;
  bool forcePositionUpdate = false;

  engine::Vector2 GetSnapPosition();

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void Awake() override { UpdatePageSteps(); }
  void Start() override;
  void Update() override;

 private:
  void UpdatePageSteps();
};
