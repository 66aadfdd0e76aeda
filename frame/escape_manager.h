// Sends the back key of a screen to a fixed scene, with the fade.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"

class EscapeManager : public engine::Cloneable<EscapeManager> {
 public:
  // The scene the back key leads to. Empty leads nowhere: an empty name would load build index
  // 0, which is not what any screen means.
  std::string sceneName;
  // Asked first: true when the screen took the key itself (it closed a dialog of its own, or
  // nothing may lead away just now), so the key leads nowhere.
  std::function<bool()> takenByScreen;

 protected:
  void Update() override;
};
