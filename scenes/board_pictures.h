// The board's pictures: pieces by kind and side, the move, capture and selection markers and
// the seven dominance shades, drawn at build time into the assets' "pictures/board" folder.
#pragma once

#include <array>
#include <memory>

#include "frame/piece_kinds.h"
#include "platform/engine/sprite.h"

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

}  // namespace scenes
