// Scene data for a camera's background colour on one other platform; unused here.
#pragma once

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

class BackgroundColorIOS : public engine::Cloneable<BackgroundColorIOS> {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Color color;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(camera); }
};
