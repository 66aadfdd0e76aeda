#include "frame/widgets/slide_button.h"

void SlideButton::OnSlide() {
  bool wasUp = isUp;
  isUp = !isUp;
  if (target) target->SetLocalEulerAngles({0, 0, wasUp ? 90.0f : -90.0f});
  if (button) button->SetInteractable(false);
  if (sliding_) StopCoroutine(routine_);
  sliding_ = true;
  routine_ = StartCoroutine(Slide());
}

engine::Routine SlideButton::Slide() {
  // A speed of 0 or less would never arrive: such a panel jumps to its end at once.
  while (moveSpeed > 0 && background) {
    float y = background->localPosition().y + (isUp ? moveSpeed : -moveSpeed);
    if (isUp ? y >= UpPosiionY : y <= 0) break;
    SetY(y);
    co_await engine::NextFrame();
  }
  Arrive();
}

void SlideButton::SetY(float y) {
  if (!background) return;
  engine::Vector3 p = background->localPosition();
  p.y = y;
  background->SetLocalPosition(p);
  if (backImage) {
    engine::Color c = backImage->color();
    c.a = UpPosiionY != 0 ? (1 - y / UpPosiionY) * defaltAlpha : defaltAlpha;
    backImage->SetColor(c);
  }
}

void SlideButton::Arrive() {
  SetY(isUp ? UpPosiionY : 0);
  if (button) button->SetInteractable(true);
  sliding_ = false;
}

// A slide cut short by the panel going away finishes at once, so the button is not left locked.
void SlideButton::OnDisable() {
  if (sliding_) Arrive();
}

void SlideButton::RemapReferences(const engine::CloneMap& map) {
  map.Remap(background);
  map.Remap(button);
  map.Remap(backImage);
  map.Remap(target);
}
