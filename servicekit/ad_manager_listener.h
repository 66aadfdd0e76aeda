// Watches the ad list's status and fires a scene-bound event once the list has loaded or has
// failed: every frame while the status holds, or once when _loadedDestroy is set (the component
// then removes itself).
#pragma once

#include <functional>

#include "platform/engine/component.h"

namespace Tarvo::Ad {

class AdManagerListener : public engine::Component {
 public:
  std::function<void()> _loaded;
  std::function<void()> _failedToLoad;
  bool _loadedDestroy = false;

 protected:
  void Update() override;
};

}  // namespace Tarvo::Ad
