// Widgets the player can press. A Selectable is interactable unless switched off or a canvas
// group above forbids it; its target graphic is tinted by state (the window multiplies the
// graphic's colour by currentTint()).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/math.h"
#include "platform/engine/ui_event.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_pointer_events.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
};

enum class SelectableTransition { None, ColorTint, SpriteSwap, Animation };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public InstanceList<Selectable> {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, and every canvas group above allows it.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition t) { transition_ = t; }
  bool isPressed() const { return pressed_ && pointerInside_; }
  // Colour by state: disabled, pressed, highlighted (pointer over it), normal.
  Color currentTint() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& o)
      : Component(o), InstanceList<Selectable>(o), interactable_(o.interactable_), targetGraphic_(o.targetGraphic_), colors_(o.colors_),
        transition_(o.transition_) {}
  void Awake() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  ColorBlock colors_;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  bool pressed_ = false;
  bool pointerInside_ = false;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button&) = default;

  Event<>& onClick() { return onClick_; }
  // Clicks as a release over the button does: nothing unless active and interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Event<> onClick_;
};

}  // namespace engine
