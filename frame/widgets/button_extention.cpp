/*
 * A left press starts a countdown of the first delay; once that has run out, Update adds up frame
 * time towards each repeat until release or disabling ends the hold.
 */
#include "frame/widgets/button_extention.h"

#include "platform/engine/time.h"

void ButtonExtention::OnPointerDown(engine::PointerEventData& e) {
  Button::OnPointerDown(e);
  // A locked button does not repeat either.
  if (e.button != engine::InputButton::Left || !IsInteractable()) return;
  isPressing = true;
  firstDelayLeft_ = firstLongPressIntervalSeconds;
}

void ButtonExtention::OnPointerUp(engine::PointerEventData& e) {
  Button::OnPointerUp(e);
  pressingSeconds = 0;
  isPressing = false;
}

void ButtonExtention::Update() {
  float dt = engine::Time::deltaTime();
  firstDelayLeft_ -= dt;
  if (!isEnabledLongPress || !isPressing || firstDelayLeft_ > 0) return;
  pressingSeconds += dt;
  if (pressingSeconds >= longPressIntervalSeconds) {
    // The excess is dropped, so a long frame raises one event at most. With the defaults the first
    // comes about 0.6 s after the press.
    pressingSeconds = 0;
    onLongPress.Invoke();
  }
}

void ButtonExtention::OnDisable() {
  Button::OnDisable();
  pressingSeconds = 0;
  isPressing = false;
}

void ButtonExtention::RemapReferences(const engine::CloneMap& map) {
  Button::RemapReferences(map);
  onLongPress.Remap(map);
}
