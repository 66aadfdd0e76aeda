// Sends the back key of a screen to a fixed scene, with the fade.
#pragma once

#include <string>

#include "platform/engine/component.h"

class EscapeManager : public engine::Cloneable<EscapeManager> {
 public:
  // The scene the back key leads to. Empty leads nowhere: an empty name would load build index
  // 0, which is not what any screen means.
  std::string sceneName;

 protected:
  void Update() override;
};
