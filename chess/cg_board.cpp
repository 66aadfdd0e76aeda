/*
 * Changes a game's position as moves are played and taken back, on two tracks: move objects in the
 * history and plain records on the search's line. Both reduce a move to the squares it touches and
 * share one apply and one undo, while simple moves on the line take a shorter path to the same
 * state. Taking back relies on what playing stored, such as the captured piece and the promotion
 * flag, so moves must come back last first. Running score, piece sets and castling counters change
 * along with the squares, and the side to move flips only after the history has grown or shrunk.
 */
#include "chess/cg_board.h"

#include <string>

#include "platform/engine/log.h"

// clang-format off
const cgBoard::Squares cgBoard::defaultStartPosition = {
    -2, -3, -4, -5, -6, -4, -3, -2,
    -1, -1, -1, -1, -1, -1, -1, -1,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     1,  1,  1,  1,  1,  1,  1,  1,
     2,  3,  4,  5,  6,  4,  3,  2};
// clang-format on

namespace {

constexpr std::int8_t kRook = 2;
// Room for a long game plus the deepest search before the history has to grow.
constexpr std::size_t kHistoryReserve = 256;
constexpr std::size_t kLineReserve = 64;

// Counts a rook captured on its own corner (see the castling test in the generator).
std::uint8_t* CornerCaptureCounter(cgBoard& b, int square, std::int8_t captured) {
  if (captured == kRook && square == 56) return &b._whiteARookCaptures;
  if (captured == kRook && square == 63) return &b._whiteHRookCaptures;
  if (captured == -kRook && square == 0) return &b._blackARookCaptures;
  if (captured == -kRook && square == 7) return &b._blackHRookCaptures;
  return nullptr;
}

}  // namespace

cgBoard::cgBoard() { Init(nullptr); }
cgBoard::cgBoard(const Squares& positions) { Init(positions.data()); }
cgBoard::cgBoard(const std::int8_t* positions) { Init(positions); }

void cgBoard::Init(const std::int8_t* positions) {
  const std::int8_t* src = positions ? positions : defaultStartPosition.data();
  for (std::size_t i = 0; i < 64; ++i) squares[i] = src[i];
  // The loop above writes squares directly, bypassing _put, so the running score and piece sets
  // must be rebuilt here.
  ResyncRunningState();
  moves.reserve(kHistoryReserve);
  line_.reserve(kLineReserve);
  _generateAllPossibleMoves();
}

cgBoard::MoveShape cgBoard::_shapeOf(const cgSimpleMove& m) {
  if (const cgCastlingMove* c = m.AsCastling())
    return {m.from, m.to, cgUnblockedMove::Castling, c->secondFrom, c->secondTo, 0};
  if (const cgEnPassantMove* e = m.AsEnPassant())
    return {m.from, m.to, cgUnblockedMove::EnPassant, 0, 0, e->attackingSquare};
  return {m.from, m.to, cgUnblockedMove::Simple, 0, 0, 0};
}

// The outcome is written back into the move object, because revert() reads the captured piece,
// promotion and castled side from there. moveCount only grows; taking back raises revertCount
// instead.
void cgBoard::move(const cgMoveRef& m, std::optional<int> pieceType) {
  moves.push_back(m);
  ++moveCount;
  // The no-move marker stays in the history so that revert() has an entry to pop, but it touches
  // no square and does not pass the turn.
  if (m->to == cgNoMoveSquare) return;
  // Piece kinds start at 0 and board codes at 1: the default 4 becomes 5, a queen, and 1 becomes
  // 2, a rook.
  const cgMoveEffect e = _apply(_shapeOf(*m), static_cast<std::int8_t>(pieceType.value_or(4) + 1));
  m->capturedType = e.capturedType;
  m->queened = e.queened;
  if (cgCastlingMove* c = m->AsCastling()) c->castledWhite = e.castledWhite;
  _turnAfterMove();
}

void cgBoard::revert() {
  if (moves.empty()) return;
  ++revertCount;
  const cgMoveRef last = moves.back();
  // A copy, since it is still read after pop_back has dropped the entry.
  if (last->to != cgNoMoveSquare) {
    cgMoveEffect e{last->capturedType, last->queened, false};
    if (const cgCastlingMove* c = last->AsCastling()) e.castledWhite = c->castledWhite;
    _undo(_shapeOf(*last), e);
  }
  moves.pop_back();
  // Must follow the pop, as the handicap test counts the remaining moves. With handiTurn 3, the
  // third move flips the turn at size 3, and its revert flips it back at size 2.
  if (last->to != cgNoMoveSquare) _turnAfterRevert();
}

cgMoveEffect cgBoard::_apply(const MoveShape& m, std::int8_t promoted) {
  cgMoveEffect e;
  e.capturedType = squares[m.to];
  _put(m.to, squares[m.from]);
  _put(m.from, 0);
  if (std::uint8_t* c = CornerCaptureCounter(*this, m.to, e.capturedType)) ++*c;

  // Tested once the pawn has landed: a white pawn going from 12 to 4 with promoted 5 leaves 5
  // there, a black one going from 52 to 60 leaves -5.
  if (m.to <= 7 && squares[m.to] == 1) {
    e.queened = true;
    _put(m.to, promoted);
  } else if (m.to > 55 && squares[m.to] == -1) {
    e.queened = true;
    _put(m.to, static_cast<std::int8_t>(-promoted));
  }

  if (m.kind == cgUnblockedMove::Castling) {
    _put(m.secondTo, squares[m.secondFrom]);
    _put(m.secondFrom, 0);
    e.castledWhite = _whiteTurnToMove;
    (_whiteTurnToMove ? whiteHasCastled : blackHasCastled) = true;
  } else if (m.kind == cgUnblockedMove::EnPassant) {
    // Replaces the empty target square read above with the pawn actually taken, which stands
    // beside the target and not on it.
    e.capturedType = squares[m.attackingSquare];
    _put(m.attackingSquare, 0);
  }

  // A king counts from any square, a rook only from its own corner. Castling counts for the king
  // alone, since that is the piece on the target square.
  if (const CounterSlot slot = _counterSlot(squares[m.to], m.from); slot != NoCounter) ++_counter(slot);
  return e;
}

void cgBoard::_undo(const MoveShape& m, const cgMoveEffect& e) {
  _put(m.from, squares[m.to]);
  if (m.kind == cgUnblockedMove::EnPassant) {
    _put(m.attackingSquare, e.capturedType);
    _put(m.to, 0);
  } else {
    _put(m.to, e.capturedType);
    if (std::uint8_t* c = CornerCaptureCounter(*this, m.to, e.capturedType)) --*c;
  }
  // A promoting white pawn comes from 8..15 and a black one from 48..55, so the origin alone tells
  // the colour.
  if (e.queened) _put(m.from, m.from < 31 ? 1 : -1);

  if (const CounterSlot slot = _counterSlot(squares[m.from], m.from); slot != NoCounter) --_counter(slot);

  // The stored side picks the flag, because the turn has not been flipped back yet when this runs.
  if (m.kind == cgUnblockedMove::Castling) {
    _put(m.secondFrom, squares[m.secondTo]);
    _put(m.secondTo, 0);
    (e.castledWhite ? whiteHasCastled : blackHasCastled) = false;
  }
}

// The search's line: listed records played and taken back like move objects, without the heap.
cgBoard::MoveShape cgBoard::_shapeOf(const cgUnblockedMove& m) {
  if (m.kind == cgUnblockedMove::Castling) {
    // A listed castling names only the king's squares, so its target gives the rook's: 58 means 56
    // to 59, 62 means 63 to 61, 2 means 0 to 3, and otherwise 7 to 5.
    const std::uint8_t rookFrom = m.to == 58 ? 56 : m.to == 62 ? 63 : m.to == 2 ? 0 : 7;
    const std::uint8_t rookTo = m.to == 58 ? 59 : m.to == 62 ? 61 : m.to == 2 ? 3 : 5;
    return {m.from, m.to, m.kind, rookFrom, rookTo, 0};
  }
  return {m.from, m.to, m.kind, 0, 0, m.attackingSquare};
}

void cgBoard::PlayListed(const cgUnblockedMove& m) {
  ++moveCount;
  if (m.to == cgNoMoveSquare) {
    line_.push_back({m, {}});
    return;
  }
  const std::int8_t piece = squares[m.from];
  const bool promotes = (piece == 1 && m.to <= 7) || (piece == -1 && m.to > 55);
  if (m.kind != cgUnblockedMove::Simple || promotes) {
    // The search promotes to a queen.
    const cgMoveEffect e = _apply(_shapeOf(m), 5);
    line_.push_back({m, e});
    _turnAfterMove();
    return;
  }
  // What _apply does for a plain move, without its general steps.
  const std::int8_t captured = squares[m.to];
  const auto& values = cgPieceSquareValues;
  const auto& moved = values[static_cast<std::size_t>(piece + 6)];
  // Saves the score before the next line changes it, so that taking back can restore it without
  // recomputing.
  line_.push_back({m, {captured, false, false}, true, psq_});
  psq_ += moved[m.to] - moved[m.from] - values[static_cast<std::size_t>(captured + 6)][m.to];
  _togglePlain(m.from, m.to, piece, captured);
  squares[m.to] = piece;
  squares[m.from] = 0;
  if (std::uint8_t* c = CornerCaptureCounter(*this, m.to, captured)) ++*c;
  if (const CounterSlot slot = _counterSlot(piece, m.from); slot != NoCounter) ++_counter(slot);
  _turnAfterMove();
}

void cgBoard::TakeBackListed() {
  if (line_.empty()) return;
  ++revertCount;
  const LinePly last = line_.back();
  if (last.plain) {
    const cgUnblockedMove& m = last.move;
    // No promotion reaches this branch, so the piece on the target is the one that moved. It must
    // be read before the captured piece is put back.
    const std::int8_t piece = squares[m.to];
    const std::int8_t captured = last.effect.capturedType;
    _togglePlain(m.from, m.to, piece, captured);
    squares[m.from] = piece;
    squares[m.to] = captured;
    psq_ = last.psqBefore;
    if (std::uint8_t* c = CornerCaptureCounter(*this, m.to, captured)) --*c;
    if (const CounterSlot slot = _counterSlot(piece, m.from); slot != NoCounter) --_counter(slot);
  } else if (last.move.to != cgNoMoveSquare) {
    _undo(_shapeOf(last.move), last.effect);
  }
  line_.pop_back();
  if (last.move.to != cgNoMoveSquare) _turnAfterRevert();
}

bool cgBoard::longCastlingRights(bool white) const {
  // A rook that returns to its corner does not regain the right, as its counter stays above 0.
  // Taking the moves back does restore it.
  return white ? (_whiteKingMoves == 0 && _whiteARookMoves == 0 && !whiteHasCastled && _whiteARookCaptures == 0)
               : (_blackKingMoves == 0 && _blackARookMoves == 0 && !blackHasCastled && _blackARookCaptures == 0);
}

bool cgBoard::shortCastlingRights(bool white) const {
  return white ? (_whiteKingMoves == 0 && _whiteHRookMoves == 0 && !whiteHasCastled && _whiteHRookCaptures == 0)
               : (_blackKingMoves == 0 && _blackHRookMoves == 0 && !blackHasCastled && _blackHRookCaptures == 0);
}

void cgBoard::debugReadBoard() const {
  std::string text;
  for (std::size_t i = 0; i < 64; ++i) {
    text += " [";
    // Pads codes without a minus sign so that the columns line up.
    if (squares[i] >= 0) text += " ";
    text += std::to_string(squares[i]) + "] ";
    if ((i + 1) % 8 == 0) text += "\n";
  }
  auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
  text += " En passant at:" + std::to_string(_enPassantSquare);
  text += " white has castled:" + flag(whiteHasCastled);
  text += " black has castled:" + flag(blackHasCastled);
  text += " black has long cast rights:" + flag(longCastlingRights(false));
  text += " black has short castling rights." + flag(shortCastlingRights(false));
  text += ", count." + std::to_string(squares.size());
  engine::Log::Info(text);
}
