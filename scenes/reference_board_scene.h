#pragma once

// The scene "ReferenceBoard": the small 2D reference board (board, squares and pieces as sprites,
// the engine on the board object) with its buttons, game-over screen and main menu, as the editor
// would hold them. A developer entry: `chess-game --scene ReferenceBoard`.
#include <memory>

#include "chess/cg_chess_board_script.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui_graphic.h"
#include "scenes/board_pictures.h"

namespace scenes {

// What a new board is wired to: the camera it flips, the move log, the two templates. The main
// menu asks it for a new board, since the menu replaces the old one.
class ReferenceBoardSetup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> camera;
  engine::Ref<engine::Text> moveLog;
  engine::Ref<engine::GameObject> gameOverTemplate, mainMenuTemplate;
  std::shared_ptr<BoardPictures> pictures;

  // A new board object in its start position, playing `mode` once it starts (next frame).
  cgChessBoardScript* NewBoard(cgChessBoardScript::BoardMode mode);
};

// The board the scene shows now, or null (while the main menu is up).
cgChessBoardScript* CurrentReferenceBoard();

void BuildReferenceBoardScene();
// Registers "ReferenceBoard" with the scene list.
void RegisterReferenceBoardScene(int buildIndex);

}  // namespace scenes
