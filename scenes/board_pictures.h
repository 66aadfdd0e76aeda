// The board's pictures: pieces by kind and side, the move, capture and selection markers and
// the seven dominance shades, drawn at build time into the assets' "pictures/board" folder.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "frame/piece_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_renderer.h"

namespace scenes {

struct BoardPictures {
  std::array<std::shared_ptr<engine::Sprite>, 6> white, black;
  std::shared_ptr<engine::Sprite> board, move, attack, select, square;
  std::array<std::shared_ptr<engine::Sprite>, 7> dominance;

  static BoardPictures Load();
  const std::shared_ptr<engine::Sprite>& Piece(ChessPieceType type, bool isWhite) const {
    return (isWhite ? white : black)[static_cast<std::size_t>(type)];
  }
};

// One of the pictures on a child object of its own: placed and turned in the parent's space,
// tinted, and drawn in sorting order (higher on top).
engine::SpriteRenderer* MakeSpriteObject(const std::string& name, engine::GameObject* parent, engine::Vector3 pos,
                                         std::shared_ptr<engine::Sprite> sprite, engine::Color color, int order,
                                         engine::Vector3 euler = {});

}  // namespace scenes
