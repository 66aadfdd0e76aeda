/*
 * Keeps a toggle's state, graphic and group in step. Clicks and the setters go through Set, which
 * stores the state, lets the group overrule it or turn the others off, then redraws and tells the
 * listeners. The group writes isOn_ directly instead of calling Set, so the two never call each
 * other in circles.
 */
#include "platform/engine/ui_toggle.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowState();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only stores the group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  bool before = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && isActiveAndEnabled()) {
    // isOn_ is already written, so AnyTogglesOn sees the new state. Clicking off the last lit
    // toggle finds none on, puts isOn_ back to true and, as before was true too, fires no event.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowState();
  if (notify && isOn_ != before) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.get()) g->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowState();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(graphic_);
  map.Remap(group_);
  onValueChanged_.Remap(map);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff_;
  // While switching off is disallowed, Set would turn the last lit toggle straight back on, so the
  // flag is lifted during the loop.
  allowSwitchOff_ = true;
  for (auto& t : std::vector<Ref<Toggle>>(toggles_))
    if (t) t->Set(false, notify);
  allowSwitchOff_ = keep;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return r.get() == t; }))
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops references that no longer point to a toggle.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Walks a copy, because a listener may enable, disable or regroup toggles and so change
  // toggles_.
  for (auto& t : std::vector<Ref<Toggle>>(toggles_)) {
    if (!t || t.get() == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->ShowState();
    if (notify) t->onValueChanged_.Invoke(false);
  }
}

void ToggleGroup::RemapReferences(const CloneMap& map) {
  for (auto& t : toggles_) map.Remap(t);
}

}  // namespace engine
