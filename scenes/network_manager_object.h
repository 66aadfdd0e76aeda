#pragma once

// The matchmaking object: NetworkManagerCustom with a canvas of its own above every screen, holding
// the loading overlay (with its cancel button) and the friend-room error panel. The Title scene
// makes one each time it loads; the first one to start serves the whole run and survives scene
// loads, later ones stay inert and go with their scene.
#include "platform/engine/game_object.h"

class NetworkManagerCustom;

namespace scenes {

// Above the screens' own canvases and dialogs, below the scene-change fade and the house ads.
inline constexpr int kNetworkCanvasSortingOrder = 1000;

NetworkManagerCustom* BuildNetworkManagerObject();

}  // namespace scenes
