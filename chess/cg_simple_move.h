// The moves that the engine board, the generator, the engines and the match controller exchange.
// Moves are shared by reference: one object may sit in several lists at once, and playing it on a
// board writes the captured piece into it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chess/cg_pool_allocator.h"

class cgSimpleMove;
class cgCastlingMove;
class cgEnPassantMove;

using cgMoveRef = std::shared_ptr<cgSimpleMove>;
// A list of moves; its storage comes from the move pools, so it is cheap to make per node.
using cgMoveList = std::vector<cgMoveRef, cgPoolAllocator<cgMoveRef>>;

// `to` of the marker that stands for "no move".
inline constexpr std::uint8_t cgNoMoveSquare = 65;

class cgSimpleMove {
 public:
  enum class Kind : std::uint8_t { Simple, Castling, EnPassant };

  cgSimpleMove(std::uint8_t from, std::uint8_t to, std::int8_t posVal)
      : cgSimpleMove(Kind::Simple, from, to, posVal) {}
  virtual ~cgSimpleMove() = default;

  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::int8_t capturedType = 0;
  std::int8_t positionalVal = 0;
  int val = 0;
  std::shared_ptr<cgSimpleMove> bestResponse;
  bool queened = false;

  // File (0 = a) and rank (0 = rank 1) as the match controller counts them.
  void GetFromIndex(int& x, int& y) const;
  void GetToIndex(int& x, int& y) const;

  bool IsNoMove() const { return to == cgNoMoveSquare; }
  // Cheap type tests for the hot paths; dynamic_cast works as well.
  cgCastlingMove* AsCastling();
  const cgCastlingMove* AsCastling() const;
  cgEnPassantMove* AsEnPassant();
  const cgEnPassantMove* AsEnPassant() const;

 protected:
  cgSimpleMove(Kind kind, std::uint8_t from, std::uint8_t to, std::int8_t posVal)
      : from(from), to(to), positionalVal(posVal), kind_(kind) {}

 private:
  Kind kind_;
};

class cgCastlingMove : public cgSimpleMove {
 public:
  cgCastlingMove(std::uint8_t from, std::uint8_t to, std::int8_t posVal, std::uint8_t secondFrom,
                 std::uint8_t secondTo)
      : cgSimpleMove(Kind::Castling, from, to, posVal), secondFrom(secondFrom), secondTo(secondTo) {}

  std::uint8_t secondFrom = 0;
  std::uint8_t secondTo = 0;
  // Which side this castling was played for when it was last played, so that taking it back
  // clears the right flag even while a handicap keeps the same side to move.
  bool castledWhite = false;
};

class cgEnPassantMove : public cgSimpleMove {
 public:
  cgEnPassantMove(std::uint8_t from, std::uint8_t to, std::int8_t posVal, std::uint8_t attackingSquare)
      : cgSimpleMove(Kind::EnPassant, from, to, posVal), attackingSquare(attackingSquare) {}

  // Square of the pawn that the capture removes (not the target square).
  std::uint8_t attackingSquare = 0;
};

// A move object from the move pools (for the generator; anything else may use make_shared).
template <class T = cgSimpleMove, class... Args>
std::shared_ptr<T> cgNewMove(Args&&... args) {
  return std::allocate_shared<T>(cgPoolAllocator<T>{}, std::forward<Args>(args)...);
}

// The "no move" marker.
cgMoveRef cgNoMove();

inline cgCastlingMove* cgSimpleMove::AsCastling() {
  return kind_ == Kind::Castling ? static_cast<cgCastlingMove*>(this) : nullptr;
}
inline const cgCastlingMove* cgSimpleMove::AsCastling() const {
  return kind_ == Kind::Castling ? static_cast<const cgCastlingMove*>(this) : nullptr;
}
inline cgEnPassantMove* cgSimpleMove::AsEnPassant() {
  return kind_ == Kind::EnPassant ? static_cast<cgEnPassantMove*>(this) : nullptr;
}
inline const cgEnPassantMove* cgSimpleMove::AsEnPassant() const {
  return kind_ == Kind::EnPassant ? static_cast<const cgEnPassantMove*>(this) : nullptr;
}
