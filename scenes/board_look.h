// Keeps what the window draws in step with the board's state each frame: piece glyphs in their
// side's colour (white ones outlined), knights facing the opponent, square markers, the
// dominance overlay and the selection highlight.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/sprite.h"

class PieceManager;

class BoardLook : public engine::Component {
 public:
  engine::Ref<PieceManager> pieceManager;
  // Glyphs by kind: solid (drawn in the side's colour) and outline (drawn over white pieces).
  std::array<std::shared_ptr<engine::Sprite>, 6> solidGlyphs, outlineGlyphs;
  std::shared_ptr<engine::Sprite> moveGlyph, attackGlyph, square;

 protected:
  void LateUpdate() override;

 private:
  void SyncPieces();
  void SyncMarkers();
  void SyncCounters();
};
