/*
 * Tracks press and hover state for widgets and turns it into a tint, or into a click for buttons.
 * Pointer events set two flags, which currentTint combines with interactability whenever it is
 * asked.
 */
#include "platform/engine/ui_selectable.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui_canvas.h"

namespace engine {
namespace {

// Scales alpha too, without clamping.
Color Times(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable_ && gameObject() && CanvasGroup::EffectiveInteractable(gameObject());
}

Color Selectable::currentTint() const {
  // White leaves the graphic's colour unchanged when multiplied.
  if (transition_ != SelectableTransition::ColorTint) return Color::white();
  // Disabled wins over pressed, and pressed over highlighted. Sliding off while holding shows
  // normal; sliding back shows pressed again.
  Color c = colors_.normalColor;
  if (!IsInteractable())
    c = colors_.disabledColor;
  else if (isPressed())
    c = colors_.pressedColor;
  else if (pointerInside_)
    c = colors_.highlightedColor;
  return Times(c, colors_.colorMultiplier);
}

void Selectable::Awake() {
  // Like the editor, a widget without a target graphic tints the one on its own object.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // A disabled component is skipped by event dispatch, so a later release or exit wouldn't clear
  // these.
  pressed_ = false;
  pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == InputButton::Left && IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Interactability isn't checked, so a widget switched off mid-press still releases.
  if (e.button == InputButton::Left) pressed_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic_); }

void Button::Press() {
  // Repeats the checks because code can call this directly, without a pointer event.
  if (!IsAlive(this) || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

void Button::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  onClick_.Remap(map);
}

}  // namespace engine
