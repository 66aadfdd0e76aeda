// Test-only: findLegalMoves written out step by step from the board's public pieces (the move
// patterns, removeIllegalMoves, the ray helpers, the castling rights), slow and plain. The fast
// listing that the search and findLegalMoves use must give exactly this list, order included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chess/cg_board.h"

namespace chess_test {

// True for the codes 2, 4 and 5 in either colour: rook, bishop and queen, the pieces whose attack
// can pass along a line and so pin.
inline bool ReferenceIsSlider(std::int8_t p) {
  const int a = p < 0 ? -p : p;
  return a == 2 || a == 4 || a == 5;
}

// The board is taken by non-const reference because the call rewrites its en passant fields and
// its unblockedMoves buffer. The squares and the history are only read.
inline std::vector<cgUnblockedMove> ReferenceLegalMoves(cgBoard& b, bool asWhite) {
  const auto& sq = b.squares;
  auto at = [&](int s) { return sq[static_cast<std::size_t>(s)]; };
  const std::int8_t king = asWhite ? 6 : -6;
  // The bound on m.to comes first, so an entry without a real target never has its from square
  // looked up on the board.
  auto isOwnKingMove = [&](const cgUnblockedMove& m) { return m.to < 64 && at(m.from) == king; };

  // En passant from the last move of the history.
  b._enPassantSquare = cgNoMoveSquare;
  // Both fields are cleared first, so nothing stays from an earlier call. A black pawn going 12 to
  // 28 gives 12 + 16 - 8 = 20 as the square to capture on; a white one going 52 to 36 gives 52 - 8
  // = 44. The pawn must belong to the opponent of the side being listed.
  b._enPassantCapturesOn = cgNoMoveSquare;
  if (!b.moves.empty() && b.moves.back()->to != cgNoMoveSquare) {
    const cgSimpleMove& last = *b.moves.back();
    const int step = last.to - last.from;
    if (at(last.to) == (asWhite ? -1 : 1) && (step == 16 || step == -16)) {
      b._enPassantSquare = static_cast<std::uint8_t>(last.to < 32 ? last.from + 16 - 8 : last.from - 8);
      b._enPassantCapturesOn = last.to;
    }
  }

  // Every piece's moves: the side's own list and the opponent's reach.
  std::vector<cgUnblockedMove> own, enemy;
  // Squares are visited from 0 to 63 and each result is copied out of the board's buffer before
  // the next call. This order survives in the final list wherever values tie.
  for (int s = 0; s < 64; ++s) {
    const std::int8_t p = at(s);
    if (p == 0) continue;
    const bool isEnemy = (p > 0) != asWhite;
    b.removeIllegalMoves(*cgBoard::_findMoveSetFor(p, s), isEnemy);
    auto& list = isEnemy ? enemy : own;
    list.insert(list.end(), b.unblockedMoves.begin(), b.unblockedMoves.begin() + b.unblockedMovesSize);
  }

  // Castling candidates.
  const int home = asWhite ? 60 : 4, aCorner = asWhite ? 56 : 0, hCorner = asWhite ? 63 : 7;
  const std::int8_t rook = asWhite ? 2 : -2;
  const bool kingHome = at(home) == king;
  bool canShort = kingHome && b.shortCastlingRights(asWhite) && at(hCorner) == rook && at(home + 1) == 0 &&
                  at(home + 2) == 0;
  // The square beside the a-rook must be empty, though an attack on it does no harm: for White 57,
  // 58 and 59 must be free, but only 58 and 59 are tested against the opponent's moves below.
  bool canLong = kingHome && b.longCastlingRights(asWhite) && at(aCorner) == rook && at(aCorner + 1) == 0 &&
                 at(home - 2) == 0 && at(home - 1) == 0;

  // The opponent's moves: check, pins, attacked castling squares.
  bool inCheck = false;
  for (const cgUnblockedMove& e : enemy) {
    const std::int8_t target = at(e.to);
    if (target == king) {
      inCheck = true;
      canShort = canLong = false;
      continue;
    }
    // A slider that hits a piece may be pinning it. The walk along the ray stops at the king or at
    // a piece of the slider's colour, and held counts what stands between. Exactly one means a
    // pin; two or more shield each other.
    if (target != 0 && ReferenceIsSlider(at(e.from))) {
      const bool attackerWhite = at(e.from) > 0;
      const cgByteList ray = b._getFullRayFor(*cgBoard::_findMoveSetFor(at(e.from), e.from), e.to);
      int held = 0;
      int kingAt = -1;
      bool blocked = false;
      for (std::size_t i = 0; i < ray.size(); ++i) {
        const std::int8_t q = at(ray[i]);
        if (q == 0) continue;
        if (q == (attackerWhite ? -6 : 6)) {
          kingAt = static_cast<int>(i);
          break;
        }
        if ((q > 0) == attackerWhite) {
          blocked = true;
          break;
        }
        ++held;
      }
      if (!blocked && kingAt >= 0 && held == 1) {
        // With a rook on 32, a bishop on 34 and its king on 36, a ray starting at 33 gives kingAt
        // 3 and a cut of 33 to 35. The bishop may stay on the cut or take on 32; its other moves
        // go.
        auto onCut = [&](int s) { return std::find(ray.begin(), ray.begin() + kingAt, s) != ray.begin() + kingAt; };
        std::erase_if(own, [&](const cgUnblockedMove& m) { return onCut(m.from) && !onCut(m.to) && m.to != e.from; });
      }
    }
    if (e.to == home + 1 || e.to == home + 2) canShort = false;
    if (e.to == home - 2 || e.to == home - 1) canLong = false;
  }
  // Long castling is added before short. Both carry the value 30, so the stable sort keeps them in
  // this order.
  if (canLong)
    own.push_back({static_cast<std::uint8_t>(home), static_cast<std::uint8_t>(home - 2), 30, cgUnblockedMove::Castling, 0});
  if (canShort)
    own.push_back({static_cast<std::uint8_t>(home), static_cast<std::uint8_t>(home + 2), 30, cgUnblockedMove::Castling, 0});

  // Highest value first, and ties must keep their generation order, because the list is compared
  // entry by entry.
  std::stable_sort(own.begin(), own.end(),
                   [](const cgUnblockedMove& x, const cgUnblockedMove& y) { return x.positionalVal > y.positionalVal; });

  // The king keeps off every square the opponent reaches (a pawn's push reaches nothing).
  std::erase_if(own, [&](const cgUnblockedMove& m) {
    return isOwnKingMove(m) && std::any_of(enemy.begin(), enemy.end(), [&](const cgUnblockedMove& e) {
             // A push stays on its file, so its distance divides by 8: 12 to 20 is a push, 12 to
             // 19 a capture.
             const bool push = (at(e.from) == 1 || at(e.from) == -1) && (e.to - e.from) % 8 == 0;
             return e.to == m.to && !push;
           });
  });

  const cgUnblockedMove marker{cgNoMoveSquare, cgNoMoveSquare, 0, cgUnblockedMove::Simple, 0};
  if (own.empty()) own.push_back(marker);
  if (!inCheck) return own;

  std::vector<cgUnblockedMove> checkers;
  for (const cgUnblockedMove& e : enemy)
    if (at(e.to) == king) checkers.push_back(e);
  // A single check can be answered by a king move or on one of the block squares. En passant lands
  // away from the pawn it takes, so its attackingSquare is tested as well.
  if (checkers.size() == 1) {
    const cgSimpleMove check(checkers[0].from, checkers[0].to, 0);
    const cgByteList blocks = b._getBlockAttackSquares(check);
    auto isBlock = [&](int s) { return std::find(blocks.begin(), blocks.end(), s) != blocks.end(); };
    std::erase_if(own, [&](const cgUnblockedMove& m) {
      const bool epBlock = m.kind == cgUnblockedMove::EnPassant && isBlock(m.attackingSquare);
      return !(m.to == cgNoMoveSquare || isOwnKingMove(m) || isBlock(m.to) || epBlock);
    });
  } else {
    // Against two checkers no single block or capture helps, so only king moves stay, along with
    // the marker if it is already there.
    std::erase_if(own, [&](const cgUnblockedMove& m) { return !(m.to == cgNoMoveSquare || isOwnKingMove(m)); });
  }
  if (own.empty()) own.push_back(marker);
  return own;
}

}  // namespace chess_test
