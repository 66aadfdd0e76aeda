#pragma once

// The scene "Title": the menu of every way into the game, the locked online button and the exit
// dialog that the back key opens.
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace engine {
class Button;
}

namespace scenes {

void BuildTitleScene();
void RegisterTitleScene(int buildIndex);

// The way back from a screen of the menu: a back button at pos (anchored at anchor) and the
// back key, both leading to "Title".
engine::Button* AddWayBackToTitle(engine::GameObject* canvas, engine::Vector2 anchor, engine::Vector2 pos);
// A button of the menu's screens that clicks with its sound: the cancel sound for one that backs
// out.
engine::Button* MenuButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const std::string& key,
                           std::function<void()> onClick, bool cancel = false, int fontSize = 44);
// A dialog over the whole screen: a dim "Back Filter" that takes every touch around its
// "Frame" window; both animate as it opens and closes. Made hidden.
struct MenuDialog {
  engine::GameObject* root;
  engine::GameObject* frame;
};
MenuDialog MakeMenuDialog(const std::string& name, engine::GameObject* canvas, engine::Vector2 frameSize);
// A full-screen backdrop for the menu's screens, which have no camera of their own.
void AddBackdrop(engine::GameObject* canvas);

}  // namespace scenes
