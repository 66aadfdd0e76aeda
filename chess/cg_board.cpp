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
constexpr std::int8_t kKing = 6;
// Room for a long game plus the deepest search before the history has to grow.
constexpr std::size_t kHistoryReserve = 256;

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
  ResyncScore();
  moves.reserve(kHistoryReserve);
  _generateAllPossibleMoves();
}

void cgBoard::move(const cgMoveRef& m, std::optional<int> pieceType) {
  moves.push_back(m);
  ++moveCount;
  if (m->to == cgNoMoveSquare) return;

  const std::uint8_t from = m->from;
  const std::uint8_t to = m->to;
  m->capturedType = squares[to];
  _put(to, squares[from]);
  _put(from, 0);
  if (std::uint8_t* c = CornerCaptureCounter(*this, to, m->capturedType)) ++*c;

  const auto promoted = static_cast<std::int8_t>(pieceType.value_or(4) + 1);
  m->queened = false;
  if (to <= 7 && squares[to] == 1) {
    m->queened = true;
    _put(to, promoted);
  } else if (to > 55 && squares[to] == -1) {
    m->queened = true;
    _put(to, static_cast<std::int8_t>(-promoted));
  }

  if (cgCastlingMove* c = m->AsCastling()) {
    _put(c->secondTo, squares[c->secondFrom]);
    _put(c->secondFrom, 0);
    c->castledWhite = _whiteTurnToMove;
    (_whiteTurnToMove ? whiteHasCastled : blackHasCastled) = true;
  } else if (cgEnPassantMove* e = m->AsEnPassant()) {
    m->capturedType = squares[e->attackingSquare];
    _put(e->attackingSquare, 0);
  }

  const std::int8_t piece = squares[to];
  if (piece == kRook && from == 63) ++_whiteHRookMoves;
  if (piece == kRook && from == 56) ++_whiteARookMoves;
  if (piece == -kRook && from == 7) ++_blackHRookMoves;
  if (piece == -kRook && from == 0) ++_blackARookMoves;
  if (piece == -kKing) ++_blackKingMoves;
  if (piece == kKing) ++_whiteKingMoves;

  if (static_cast<int>(moves.size()) >= handiTurn) _whiteTurnToMove = !_whiteTurnToMove;
}

void cgBoard::revert() {
  if (moves.empty()) return;
  ++revertCount;
  const cgMoveRef last = moves.back();
  if (last->to == cgNoMoveSquare) {
    moves.pop_back();
    return;
  }

  const std::uint8_t from = last->from;
  const std::uint8_t to = last->to;
  _put(from, squares[to]);
  if (const cgEnPassantMove* e = last->AsEnPassant()) {
    _put(e->attackingSquare, last->capturedType);
    _put(to, 0);
  } else {
    _put(to, last->capturedType);
    if (std::uint8_t* c = CornerCaptureCounter(*this, to, last->capturedType)) --*c;
  }
  if (last->queened) _put(from, from < 31 ? 1 : -1);

  const std::int8_t piece = squares[from];
  if (piece == -kRook && from == 0) --_blackARookMoves;
  else if (piece == -kRook && from == 7) --_blackHRookMoves;
  else if (piece == kRook && from == 56) --_whiteARookMoves;
  else if (piece == kRook && from == 63) --_whiteHRookMoves;
  if (piece == kKing) --_whiteKingMoves;
  if (piece == -kKing) --_blackKingMoves;

  if (const cgCastlingMove* c = last->AsCastling()) {
    _put(c->secondFrom, squares[c->secondTo]);
    _put(c->secondTo, 0);
    (c->castledWhite ? whiteHasCastled : blackHasCastled) = false;
  }

  moves.pop_back();
  if (static_cast<int>(moves.size()) >= handiTurn - 1) _whiteTurnToMove = !_whiteTurnToMove;
}

bool cgBoard::longCastlingRights(bool white) const {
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
