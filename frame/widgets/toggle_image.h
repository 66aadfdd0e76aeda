// Shows one picture for a toggle that is on and another for one that is off.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_toggle.h"

class ToggleImage : public engine::Cloneable<ToggleImage> {
 public:
  engine::Ref<engine::Image> img;
  std::shared_ptr<engine::Sprite> onimg;
  std::shared_ptr<engine::Sprite> offimg;
  engine::Ref<engine::Toggle> tog;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(img);
    map.Remap(tog);
  }

 protected:
  void Update() override {
    if (img && tog) img->SetSprite(tog->isOn() ? onimg : offimg);
  }
};
