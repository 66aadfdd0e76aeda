// The help and options screens as the title screen shows them: built under a canvas, ready for
// the scene that holds them.
#pragma once

#include "platform/engine/game_object.h"

class HelpManager;
class SettingManager;

namespace scenes {

// Piece help (a button, a picture and a description per piece) and nine rule pages with
// wrapping arrows; a button switches between the two. Returns the screen's manager.
HelpManager* BuildHelpScreen(engine::GameObject* canvas);
// The switches of the options panel, with their title, laid out in window and bound to sm.
void AddOptionSwitches(SettingManager* sm, engine::GameObject* window);
// The options switches outside the game; the panel shows itself when its screen starts.
SettingManager* BuildOptionsScreen(engine::GameObject* canvas);

}  // namespace scenes
