// Which side attacks each square, and how often: counted with the move rules' own walk.
#include "play/piece_manager.h"

void PieceManager::CheckDominance(bool clearMove) {
  if (KnightTour) return;
  if (clearMove) CreateMoveCheckList(nullptr);
  for (auto& row : dominanceEffectList) {
    for (DominanceEffect* d : row) {
      if (d) d->ResetDominance();
    }
  }
  dominanceCheckMode = true;
  for (Piece* p : pieceList) {
    if (p && !p->isDead) CheckMove(p);
  }
  dominanceCheckMode = false;
  for (auto& row : dominanceEffectList) {
    for (DominanceEffect* d : row) {
      if (d) d->SetSprite();
    }
  }
}
