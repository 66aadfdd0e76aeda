// The builders of the scene "Game", by area; BuildGameScene runs them in order.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui_selectable.h"
#include "scenes/board_pictures.h"

class PieceManager;

namespace scenes::game_parts {

// Light, camera pivot and mount, and the touch mask.
void BuildCamera(PieceManager& pm);
// The 2D and 3D boards, the piece and marker templates with their pictures, the model templates.
void BuildBoard(PieceManager& pm, engine::GameObject* board, const BoardPictures& pictures);
// Name tags, turn bars, lost-piece counters, the thinking gauge, footer and replay buttons.
void BuildHud(PieceManager& pm, engine::GameObject* canvas, const BoardPictures& pictures);
// Promotion choice, settings window, confirmation dialogs, overlays and the result panel.
void BuildPanels(PieceManager& pm, engine::GameObject* canvas, const BoardPictures& pictures);
// The online exchange and its overlay, the waiting dialog, the opponent-found screen and the
// result panel's rematch and lost-connection box; after the result panel exists.
void BuildOnline(PieceManager& pm, engine::GameObject* canvas);
// The knight's-tour panel, answer offer and help, its result buttons and debug actions; after
// the result panel and the debug panel exist.
void BuildKnightTour(PieceManager& pm, engine::GameObject* canvas);

// The ways out by a button and by the back key: the replay's way back to the records, the
// leave button of a game between two computers, the back key's resignation; after the footer
// and the replay panel exist.
void BuildWayOut(PieceManager& pm);

// A footer button's look: light, with its dark label inside a margin, on two lines where it has
// two words, shrinking only for a word too long for the button, as five buttons share the width.
void DressFooterButton(engine::Button* button);

// A button that calls the controller, which may be gone while the scene unloads.
engine::Button* ControllerButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                 engine::Vector2 pos, engine::Vector2 size, const std::string& key, PieceManager& pm,
                                 std::function<void(PieceManager&)> action, const std::string& text = "");
// A full-screen dimmed layer that takes the touches, with a window in its middle: returns the
// window; the layer is its parent.
engine::GameObject* ModalWindow(const std::string& name, engine::GameObject* canvas, engine::Vector2 size);

}  // namespace scenes::game_parts
