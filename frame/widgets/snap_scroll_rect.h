// A paged scroll view that moves at most one page per drag: a drag of at least scrollWeight of
// a page turns the page that way, a shorter one glides back. The statistics pages use it.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ui_scroll_rect.h"

class SnapScrollRect : public engine::Cloneable<SnapScrollRect, engine::ScrollRect> {
 public:
  static constexpr float SnapDistance = 0.001f;

  int hIndex = 0;
  int vIndex = 0;
  int hPageNum = 2;
  int vPageNum = 0;
  float smoothness = 7;
  float scrollWeight = 0.1f;
  engine::Vector2 targetPosition;
  float hPerPage = 0;
  float vPerPage = 0;
  bool dragging = false;
  bool forcePositionUpdate = false;

  // Glides to page (x, y) from the next frame.
  void ScrollTo(int x, int y);
  engine::Vector2 GetSnapPosition();

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void Awake() override { UpdatePageSteps(); }
  void Start() override;
  void Update() override;

 private:
  // Page counts may be set after the component is made; the steps follow them.
  void UpdatePageSteps();
};
