// The spinner shown while an ad loads: turns its image by a step at a fixed real-time beat, so it
// keeps turning while the game is paused.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace Tarvo::Ad {

class AdLoadingEffect : public engine::Component {
 public:
  static constexpr float kBeat = 0.05f;  // real seconds between steps

  engine::Ref<engine::GameObject> loadingImage;
  float rotateTimer = 0;
  float angle = 30;  // degrees per step

 protected:
  void Update() override;
};

}  // namespace Tarvo::Ad
