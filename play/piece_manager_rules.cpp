// The controller's own move rules: targets of a touched piece, the after-move filter that keeps
// the mover's king safe, the check and no-move tests, and the walk the dominance count shares.
#include "play/piece_manager.h"

namespace {

using PT = ChessPieceType;

// Finds a piece's moves by walking its lines over moveCheckList, a scratch board, and marking
// moveEffectList, which is both the result and what the player sees. PieceMoveCheck shows the
// order needed: CreateMoveCheckList fills the scratch board, CheckMove marks targets, and
// CheckMoveAfter tries each marked one and unmarks those that leave the king attacked. The same
// walkers also serve the king-check and dominance passes, which set a mode flag so that the
// markers are treated silently. CheckMove trusts whatever the scratch board holds, so a caller
// must have built it.
bool Silent(const PieceManager& pm) { return pm.kingCheckMode || pm.dominanceCheckMode; }

}  // namespace

void PieceManager::ClearMoveEffect() {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (MoveEffect* m = moveEffectList[y][x]) {
        m->SetFalseSprite(false);
        m->enpassantPlace = false;
        m->castlingPlace = false;
      }
      moveCheckList[y][x].pieceExist = false;
      moveCheckList[y][x].piece = nullptr;
    }
  }
}

// The touched piece is left out, so its own square reads as empty; null puts every living piece on
// the board. Markers are wiped as well, so targets found earlier are gone after this call.
void PieceManager::CreateMoveCheckList(Piece* hitPiece) {
  ClearMoveEffect();
  for (Piece* p : pieceList) {
    // Dead pieces keep their coordinates, and one of them could otherwise overwrite the living
    // piece now on that square.
    if (!p || p == hitPiece || p->isDead) continue;
    MoveCheck& mc = moveCheckList[p->y][p->x];
    mc.pieceExist = true;
    mc.isPlayer = p->isPlayer;
    mc.pieceType = p->pieceType;
    mc.piece = p;
  }
  if (enpassantTargetPiece) enpassantTargetPiece->SetSelectEffect(false);
}

void PieceManager::CheckMove(Piece* piece) {
  switch (piece->pieceType) {
    case PT::Pawn: CheckPawn(piece); break;
    case PT::Rook: CheckRook(piece); break;
    case PT::Knight: CheckKnight(piece); break;
    case PT::Bishop: CheckBishop(piece); break;
    case PT::Queen:
      CheckRook(piece);
      CheckBishop(piece);
      break;
    case PT::King: CheckKing(piece); break;
    default: break;
  }
}

void PieceManager::CheckPawn(Piece* p) {
  int d = p->isPlayer ? 1 : -1;
  std::vector<Point> forward = {{p->x, p->y + d}};
  // Both steps go in one list, for example (x,2) then (x,3) from y 1, so a piece on the first
  // square ends the walk before the second.
  if (p->moveCount <= 0) forward.push_back({p->x, p->y + 2 * d});
  CheckGo(forward, p->isPlayer, false, true);
  // The diagonals are separate lists, because a piece on one must not stop the walk from reaching
  // the other.
  CheckGo({{p->x - 1, p->y + d}}, p->isPlayer, true, false);
  CheckGo({{p->x + 1, p->y + d}}, p->isPlayer, true, false);
  OfferEnpassant(p);
}

// Needs an enemy target directly beside the pawn on the same rank. The marker goes behind the
// target: with the pawn on (4,4) and the target on (3,4), moving up the board, it is (3,5).
void PieceManager::OfferEnpassant(Piece* p) {
  Piece* target = enpassantTargetPiece;
  if (!target || target->isDead || target->isPlayer == p->isPlayer || dominanceCheckMode) return;
  if (target->y != p->y || (target->x != p->x - 1 && target->x != p->x + 1)) return;
  int d = p->isPlayer ? 1 : -1;
  target->SetEnpassantEffect(kingCheckMode || notDispSelectEffect);
  if (MoveEffect* m = GetMoveEffect(target->x, p->y + d)) m->SetEnpassantSprite(kingCheckMode);
}

// Each direction is its own list with the nearest square first, since CheckGo stops at the first
// occupied square it meets.
void PieceManager::CheckRook(Piece* p) {
  std::vector<Point> ray;
  for (int x = p->x + 1; x <= 7; ++x) ray.push_back({x, p->y});
  CheckGo(ray, p->isPlayer, false, false);
  ray.clear();
  for (int x = p->x - 1; x >= 0; --x) ray.push_back({x, p->y});
  CheckGo(ray, p->isPlayer, false, false);
  ray.clear();
  for (int y = p->y + 1; y <= 7; ++y) ray.push_back({p->x, y});
  CheckGo(ray, p->isPlayer, false, false);
  ray.clear();
  for (int y = p->y - 1; y >= 0; --y) ray.push_back({p->x, y});
  CheckGo(ray, p->isPlayer, false, false);
}

void PieceManager::CheckBishop(Piece* p) {
  const int dirs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& dir : dirs) {
    std::vector<Point> ray;
    // Only x bounds the loop, so y may leave the board; CheckGo skips such points.
    for (int x = p->x + dir[0], y = p->y + dir[1]; x >= 0 && x <= 7; x += dir[0], y += dir[1]) ray.push_back({x, y});
    CheckGo(ray, p->isPlayer, false, false);
  }
}

void PieceManager::CheckKnight(Piece* p) {
  const int steps[8][2] = {{-2, 1}, {-1, 2}, {2, 1}, {1, 2}, {-2, -1}, {-1, -2}, {2, -1}, {1, -2}};
  for (const auto& s : steps) CheckGo({{p->x + s[0], p->y + s[1]}}, p->isPlayer, false, false);
}

void PieceManager::CheckKing(Piece* p) {
  const int steps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (const auto& s : steps) CheckGo({{p->x + s[0], p->y + s[1]}}, p->isPlayer, false, false);
  OfferCastling(p);
}

// Walks one line from the piece outwards: empty squares let it go on, and the first occupied one
// ends it. pawnAttack marks a diagonal that is a move only when it captures, and pawnMove a push
// that cannot capture.
void PieceManager::CheckGo(const std::vector<Point>& pointList, bool isPlayer, bool pawnAttack, bool pawnMove) {
  for (size_t i = 0; i < pointList.size(); ++i) {
    const Point pt = pointList[i];
    if (CheckMassOut(pt.x, pt.y)) continue;
    MoveEffect* marker = moveEffectList[pt.y][pt.x];
    DominanceEffect* dom = dominanceEffectList[pt.y][pt.x];
    const MoveCheck& mc = moveCheckList[pt.y][pt.x];
    if (!mc.pieceExist) {
      if (pawnAttack) {
        // An empty diagonal is attacked by the pawn but is not a move, so it adds dominance and
        // gets no marker.
        if (dom) dom->AddDominance(isPlayer, dominanceCheckMode, true);
        continue;
      }
      bool attacked = false;
      if (!Silent(*this) && dom) attacked = dom->CheckDominace(isPlayer);
      // The double step is also unsafe when an enemy pawn attacks the square passed over.
      if (pawnMove && i == 1 && !Silent(*this)) {
        DominanceEffect* passed = dominanceEffectList[pointList[0].y][pointList[0].x];
        if (passed && passed->CheckDominancePawn(isPlayer)) attacked = true;
      }
      bool noEntry = KnightTour && knightEffectList[pt.y][pt.x] && knightEffectList[pt.y][pt.x]->moveNg;
      if (marker && !noEntry) marker->SetMoveSprite(Silent(*this), attacked);
      // Records that a piece can reach this square, which OfferCastling reads. Ordinary walks set
      // it too, so CheckCastlingCheck clears all of them before its own pass.
      if (marker) marker->castlingNG = true;
      // A pawn does not attack the squares straight ahead, so a push adds no dominance.
      if (!pawnMove && dom) dom->AddDominance(isPlayer, dominanceCheckMode, false);
      continue;
    }
    // While nante is below handiTurn, captures are barred: with handiTurn at 2, that covers nante
    // 0 and 1. The branch also skips the king test below, so no check is found in those plies.
    if (pawnMove || nante < handiTurn) {
      if (marker) marker->SetFalseSprite(Silent(*this));
    } else if (mc.isPlayer != isPlayer) {
      if (marker) marker->SetAttackSprite(Silent(*this));
      if (dom) dom->AddDominance(isPlayer, dominanceCheckMode, pawnAttack);
      if (kingCheckMode && mc.pieceType == PT::King) {
        // isPlayerCheck tells whose king is being examined; CheckKingCheck sets it before the walk
        // and reads the matching flag after.
        if (isPlayerCheck) {
          playerKingCheck = true;
        } else {
          enemyKingCheck = true;
        }
      }
    } else {
      if (marker) marker->SetFalseSprite(Silent(*this));
    }
    return;
  }
}

// Marks castlingNG on the squares the opponent reaches, by walking its pieces in silent king-check
// mode. The earlier mode is put back at the end.
void PieceManager::CheckCastlingCheck(bool isPlayer) {
  bool saved = kingCheckMode;
  kingCheckMode = true;
  // Stops OfferCastling when this walk reaches the enemy king, which would otherwise lead back
  // here.
  castlingCheckMode = true;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (moveEffectList[y][x]) moveEffectList[y][x]->castlingNG = false;
    }
  }
  for (Piece* p : isPlayer ? pieceEnemyList : piecePlayerList) {
    if (p && !p->isDead) CheckMove(p);
  }
  // A pawn's diagonal onto an empty square is not a move, so the walk leaves it unmarked; but
  // the king may not cross or land on a square a pawn attacks.
  for (Piece* p : isPlayer ? pieceEnemyList : piecePlayerList) {
    if (!p || p->isDead || p->pieceType != PT::Pawn) continue;
    int d = p->isPlayer ? 1 : -1;
    for (int dx : {-1, 1}) {
      if (MoveEffect* m = GetMoveEffect(p->x + dx, p->y + d)) m->castlingNG = true;
    }
  }
  kingCheckMode = saved;
  castlingCheckMode = false;
}

void PieceManager::OfferCastling(Piece* king) {
  if (king->moveCount > 0 || isCheck || castlingCheckMode || kingCheckMode || dominanceCheckMode) return;
  CheckCastlingCheck(king->isPlayer);
  for (Piece* rook : king->isPlayer ? piecePlayerList : pieceEnemyList) {
    if (!rook || rook->isDead || rook->pieceType != PT::Rook || rook->moveCount > 0) continue;
    int r = rook->y;
    if (r != king->y) continue;
    auto empty = [&](int x) { return !moveCheckList[r][x].pieceExist; };
    auto safe = [&](int x) { return moveEffectList[r][x] && !moveEffectList[r][x]->castlingNG; };
    bool kingSideRook = rook->x == 7;
    // On the queen side, file 1 must be empty for the rook but need not be safe, since the king
    // crosses only files 3 and 2. The king's own square is covered by the isCheck test above.
    bool ok = kingSideRook ? (empty(5) && empty(6) && safe(5) && safe(6))
                           : (empty(1) && empty(2) && empty(3) && safe(2) && safe(3));
    if (!ok) continue;
    rook->SetEnpassantEffect(kingCheckMode || notDispSelectEffect);
    if (MoveEffect* m = moveEffectList[r][kingSideRook ? 6 : 2]) m->SetCastlingSprite(kingCheckMode);
  }
}

void PieceManager::CheckMoveAfter(Piece* p) {
  // Collected before the trials, because they walk the same markers. Each trial changes the
  // scratch board and isDead flags, asks CheckKingCheck, then restores what it changed, so the
  // board is as before at the end.
  std::vector<MoveEffect*> shown;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (moveEffectList[y][x] && moveEffectList[y][x]->Shown()) shown.push_back(moveEffectList[y][x]);
    }
  }
  MoveCheck& own = moveCheckList[p->y][p->x];
  MoveCheck ownSaved = own;
  // Vacating the square lets enemy lines run through it, which is how a pinned piece is found.
  own.pieceExist = false;
  for (MoveEffect* t : shown) {
    MoveCheck& target = moveCheckList[t->y][t->x];
    MoveCheck targetSaved = target;
    Piece* capturedPiece = target.pieceExist ? target.piece : nullptr;
    target.pieceExist = true;
    target.isPlayer = p->isPlayer;
    // When the king itself moves, this puts it on the target square, so the walk looks for it
    // there and not where it stood.
    target.pieceType = p->pieceType;
    // CheckKingCheck skips dead pieces, so a captured attacker no longer gives check in this
    // trial.
    if (capturedPiece) capturedPiece->isDead = true;

    // The pawn taken en passant leaves the board with the capture, so it neither attacks nor
    // shields the king along the rank it stood on.
    Piece* passant = nullptr;
    MoveCheck passantSaved;
    if (p->pieceType == PT::Pawn && t->enpassantPlace && enpassantTargetPiece) {
      passant = enpassantTargetPiece;
      passant->isDead = true;
      passantSaved = moveCheckList[passant->y][passant->x];
      moveCheckList[passant->y][passant->x].pieceExist = false;
      moveCheckList[passant->y][passant->x].piece = nullptr;
    }

    MoveCheck* rookFrom = nullptr;
    MoveCheck* rookTo = nullptr;
    MoveCheck rookFromSaved, rookToSaved;
    if (p->pieceType == PT::King && t->castlingPlace) {
      // The rook is moved too, from 7 to 5 when the king lands on 6 and from 0 to 3 otherwise, so
      // lines are tested against the final position.
      rookFrom = &moveCheckList[t->y][t->x == 6 ? 7 : 0];
      rookTo = &moveCheckList[t->y][t->x == 6 ? 5 : 3];
      rookFromSaved = *rookFrom;
      rookToSaved = *rookTo;
      rookFrom->pieceExist = false;
      rookTo->pieceExist = true;
      rookTo->isPlayer = p->isPlayer;
      rookTo->pieceType = PT::Rook;
    }

    if (CheckKingCheck(p->isPlayer)) t->SetFalseSprite(false);

    if (rookFrom) {
      *rookFrom = rookFromSaved;
      *rookTo = rookToSaved;
    }
    if (passant) {
      passant->isDead = false;
      moveCheckList[passant->y][passant->x] = passantSaved;
    }
    if (capturedPiece) capturedPiece->isDead = false;
    target = targetSaved;
  }
  own = ownSaved;
}

bool PieceManager::CheckMoveOK() const {
  for (const auto& row : moveEffectList) {
    for (MoveEffect* m : row) {
      if (m && m->Shown()) return true;
    }
  }
  return false;
}

// The order matters: the scratch board must exist before targets are marked, and the filter works
// on those marks.
void PieceManager::PieceMoveCheck(Piece* hitPiece) {
  CreateMoveCheckList(hitPiece);
  CheckMove(hitPiece);
  CheckMoveAfter(hitPiece);
}

// isPlayer names the side whose king is tested, and the other side's pieces do the walking. It
// reads the scratch board as it stands, which lets CheckMoveAfter ask about a move that has not
// been made. kingCheckMode is false on return, whatever it was before.
bool PieceManager::CheckKingCheck(bool isPlayer) {
  isPlayerCheck = isPlayer;
  playerKingCheck = enemyKingCheck = false;
  kingCheckMode = true;
  // A copy: the after-move filter marks pieces dead while it probes.
  std::vector<Piece*> attackers = isPlayer ? pieceEnemyList : piecePlayerList;
  for (Piece* p : attackers) {
    // A piece that was taken in the probe is marked dead, and its square may hold the mover.
    if (!p || p->isDead) continue;
    CheckMove(p);
  }
  kingCheckMode = false;
  bool result = isPlayer ? playerKingCheck : enemyKingCheck;
  playerKingCheck = enemyKingCheck = false;
  return result;
}

// True when the side given by whiteTurn has no legal move; that alone does not tell mate from
// stalemate. It does not build the scratch board, so the caller must have filled it with all
// living pieces and left no marker shown.
bool PieceManager::CheckKingCheckmate(bool /*isPlayer*/) {
  notDispSelectEffect = true;
  bool noMove = true;
  std::vector<Piece*> movers = whiteTurn ? piecePlayerList : pieceEnemyList;
  for (Piece* p : movers) {
    if (!p || p->isDead) continue;
    CheckMove(p);
    CheckMoveAfter(p);
    // When this fails no marker is shown, so the next piece starts from a clean set without
    // another rebuild.
    if (CheckMoveOK()) {
      noMove = false;
      break;
    }
  }
  // Wipes the markers the search left and restores the full board for whoever walks it next.
  CreateMoveCheckList(nullptr);
  notDispSelectEffect = false;
  return noMove;
}

// Lists legal squares through the same markers the player sees, so a selection on display is
// wiped. The board is left full, and the highlight flag as it was.
std::vector<Point> PieceManager::TargetsOf(Piece* piece) {
  std::vector<Point> targets;
  bool saved = notDispSelectEffect;
  notDispSelectEffect = true;
  PieceMoveCheck(piece);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (moveEffectList[y][x] && moveEffectList[y][x]->Shown()) targets.push_back({x, y});
    }
  }
  notDispSelectEffect = saved;
  CreateMoveCheckList(nullptr);
  return targets;
}

Piece* PieceManager::GetPieceFromXY(int x, int y) const {
  for (Piece* p : pieceList) {
    if (p && !p->isDead && p->x == x && p->y == y) return p;
  }
  return nullptr;
}

// Dead pieces count here too, so the first one in list order may be a captured piece and not the
// one now standing on the square.
Piece* PieceManager::GetPieceFromXYOnly(int x, int y) const {
  for (Piece* p : pieceList) {
    if (p && p->x == x && p->y == y) return p;
  }
  return nullptr;
}

Piece* PieceManager::GetDeadPieceFromXY(int x, int y, bool isDead) const {
  for (Piece* p : pieceList) {
    if (p && p->isDead == isDead && p->x == x && p->y == y) return p;
  }
  return nullptr;
}

Piece* PieceManager::GetDeadPieceFromXYAndType(int x, int y, PieceType pieceType, bool isDead, bool isPlayer) const {
  for (Piece* p : pieceList) {
    if (p && p->x == x && p->y == y && p->pieceType == pieceType && p->isDead == isDead && p->isPlayer == isPlayer) {
      return p;
    }
  }
  return nullptr;
}

// Returns null off the board, so callers can pass neighbours such as x - 1 without a range check.
MoveEffect* PieceManager::GetMoveEffect(int x, int y) const {
  if (CheckMassOut(x, y)) return nullptr;
  return moveEffectList[y][x];
}

// Ranks run along the world's x axis and files backwards along z: square (2,3) lies 3 * ModelSize
// up in x and 2 * ModelSize down in z.
engine::Vector3 PieceManager::GetPiecePos(int x, int y, engine::Vector3 originalPos) {
  return {originalPos.x + y * ModelSize, originalPos.y, originalPos.z - x * ModelSize};
}

std::vector<int> PieceManager::GetBoardInfo() {
  // A tour being created takes precedence over the stage's own board.
  if (KnightTour && createKnightTour) return createKnightTourBoardInfo;
  if (KnightTour) return KnightTourBoardInfo();
  return BoardInfo();
}
