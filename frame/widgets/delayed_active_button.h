// Keeps a button locked for a moment each time it shows, so a tap meant for the previous screen
// does not land on it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui_selectable.h"

class DelayedActiveButton : public engine::Cloneable<DelayedActiveButton> {
 public:
  engine::Ref<engine::Button> button;
  float activateTime = 2;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(button); }

 protected:
  void OnEnable() override;

 private:
  engine::Routine SetIntaractableButtonRoutine();
};
