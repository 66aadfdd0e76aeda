// A button that repeats while held: after firstLongPressIntervalSeconds of holding it raises
// onLongPress every longPressIntervalSeconds. Its ordinary click still comes on release.
#pragma once

#include "platform/engine/ui_event.h"
#include "platform/engine/ui_selectable.h"

class ButtonExtention : public engine::Cloneable<ButtonExtention, engine::Button> {
 public:
  engine::Event<> onLongPress;
  float longPressIntervalSeconds = 0.1f;
  float firstLongPressIntervalSeconds = 0.5f;
  float pressingSeconds = 0;
  bool isEnabledLongPress = true;
  bool isPressing = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float firstDelayLeft_ = 0;
};
