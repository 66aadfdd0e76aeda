#include "frame/widgets/button_rect_set.h"

#include "platform/engine/input.h"

void ButtonRectSet::OnPointerDown(engine::PointerEventData& e) {
  Button::OnPointerDown(e);
  mousePos = e.position;
  ed = e;
  isPressing = true;
}

void ButtonRectSet::Update() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  engine::Vector2 released(engine::Input::mousePosition());
  // Press() clicks only while the button is active and interactable: one locked between press
  // and release stays silent.
  if (isPressing && engine::Vector2::Distance(released, mousePos) < rangeSize) Button::OnPointerClick(ed);
  isPressing = false;
}

void ButtonRectSet::OnDisable() {
  Button::OnDisable();
  isPressing = false;
}
