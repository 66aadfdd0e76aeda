// A button inside a scrolling list that clicks only on a short tap: the release must come within
// rangeSize screen units of the press, so a drag that started on it scrolls without clicking.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ui_pointer_events.h"
#include "platform/engine/ui_selectable.h"

class ButtonRectSet : public engine::Cloneable<ButtonRectSet, engine::Button> {
 public:
  engine::Vector2 mousePos;
  bool isPressing = false;
  float rangeSize = 40;
  engine::PointerEventData ed;

  void OnPointerDown(engine::PointerEventData& e) override;
  // The release over the button is not the click here; Update decides.
  void OnPointerClick(engine::PointerEventData&) override {}

 protected:
  void Update() override;
  void OnDisable() override;
};
