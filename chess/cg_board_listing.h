// The search's listing: findLegalMoves' moves of one side in generation order (square by square,
// each piece in its pattern's order, castling last), each handed to a callback, without move
// objects or a heap. The opponent's side is read from square sets instead of being listed.
#pragma once

#include "chess/cg_board.h"
#include "chess/cg_threats.h"

template <class Emit>
int cgBoard::VisitLegalMoves(bool asWhite, Emit&& emit) {
  using cgBits::Bit;
  using cgBits::Set;
  using V = cgValueModifiers;
  _findEnPassant(asWhite);
  const bool capturesAllowed = _historySize() >= handiTurn;
  const int sign = asWhite ? 1 : -1;
  const Set ownKings = sets_[static_cast<std::size_t>(6 + 6 * sign)];
  const int ownKing = ownKings ? std::countr_zero(ownKings) : -1;
  const cgThreats threats = cgFindThreats(sets_, asWhite, ownKing, capturesAllowed);

  int count = 0;
  auto put = [&](int from, int to, int weight, cgUnblockedMove::Kind kind = cgUnblockedMove::Simple,
                 int attacking = 0) {
    ++count;
    emit(cgUnblockedMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                         static_cast<std::int8_t>(weight), kind, static_cast<std::uint8_t>(attacking)});
  };
  // A move onto an occupied square: a capture of the other side's piece, when captures exist.
  auto capture = [&](int from, int to, std::int8_t target, Set allowed) {
    if ((target > 0) == asWhite || !capturesAllowed || !(allowed & Bit(to))) return;
    put(from, to, target == 6 || target == -6 ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
  };
  auto jumps = [&](int from, const cgBits::Targets& targets, const V::Table* table, Set allowed) {
    for (int i = 0; i < targets.size; ++i) {
      const int to = targets.squares[static_cast<std::size_t>(i)];
      const std::int8_t target = squares[static_cast<std::size_t>(to)];
      if (target != 0) {
        capture(from, to, target, allowed);
      } else if (allowed & Bit(to)) {
        put(from, to, table ? (*table)[static_cast<std::size_t>(to)] - (*table)[static_cast<std::size_t>(from)] : 0);
      }
    }
  };
  auto slides = [&](int from, const int (&dirs)[4], int kind, Set allowed) {
    for (int dir : dirs) {
      const cgBits::Ray& ray = cgBits::RayFrom(dir, from);
      for (int i = 0; i < ray.size; ++i) {
        const int to = ray.squares[static_cast<std::size_t>(i)];
        const std::int8_t target = squares[static_cast<std::size_t>(to)];
        if (target != 0) {
          capture(from, to, target, allowed);
          break;
        }
        if (!(allowed & Bit(to))) continue;
        // The queen borrows the bishop table at its corner, whatever the target.
        const int weight = kind == 2   ? V::Positions_Rook[static_cast<std::size_t>(to)] - V::Positions_Rook[static_cast<std::size_t>(from)]
                           : kind == 4 ? V::Positions_Bishop[static_cast<std::size_t>(to)] - V::Positions_Bishop[static_cast<std::size_t>(from)]
                                       : V::Positions_Bishop[0] - V::Positions_Bishop[static_cast<std::size_t>(from)];
        put(from, to, weight);
      }
    }
  };
  auto pawn = [&](int from, Set allowed, Set pinLine) {
    const int forward = asWhite ? -8 : 8;
    const int ahead = from + forward;
    auto weight = [&](int to) {
      return V::Positions_Pawn[static_cast<std::size_t>(to)] - V::Positions_Pawn[static_cast<std::size_t>(from)];
    };
    if (ahead >= 0 && ahead <= 63 && squares[static_cast<std::size_t>(ahead)] == 0) {
      if (allowed & Bit(ahead)) put(from, ahead, weight(ahead));
      const bool home = asWhite ? (from >= 48 && from <= 55) : (from >= 8 && from <= 15);
      const int twoAhead = ahead + forward;
      if (home && squares[static_cast<std::size_t>(twoAhead)] == 0 && (allowed & Bit(twoAhead)))
        put(from, twoAhead, weight(twoAhead));
    }
    for (int step : {asWhite ? -7 : 7, asWhite ? -9 : 9}) {
      if (!cgBits::StepAllowed(from, step)) continue;
      const int to = from + step;
      const std::int8_t target = squares[static_cast<std::size_t>(to)];
      if (target != 0) {
        capture(from, to, target, allowed);
      } else if (to == _enPassantSquare) {
        // In check, taking the checking pawn answers it as well as blocking does.
        const bool answersCheck = threats.checkers == 0 ||
                                  (threats.checkers == 1 && (threats.blocks & (Bit(to) | Bit(_enPassantCapturesOn))));
        if (answersCheck && (pinLine & Bit(to)))
          put(from, to, V::AlphaBeta_Weight_Capture, cgUnblockedMove::EnPassant, _enPassantCapturesOn);
      }
    }
  };

  const Set checkAnswers = threats.checkers == 0 ? ~Set{0} : threats.checkers == 1 ? threats.blocks : 0;
  const Set kingSquares = ~threats.reached;
  for (Set own = _sideSet(asWhite); own;) {
    const int from = cgBits::PopFirst(own);
    const std::int8_t piece = squares[static_cast<std::size_t>(from)];
    const int kind = piece * sign;
    if (kind == 6) {
      jumps(from, cgBits::kTables.king[static_cast<std::size_t>(from)], nullptr, kingSquares);
      continue;
    }
    const Set pinLine = (threats.pinned & Bit(from)) ? threats.PinLine(from) : ~Set{0};
    const Set allowed = checkAnswers & pinLine;
    switch (kind) {
      case 1: pawn(from, allowed, pinLine); break;
      case 3: jumps(from, cgBits::kTables.knight[static_cast<std::size_t>(from)], &V::Positions_Knight, allowed); break;
      case 2: slides(from, cgBits::kRookDirs, 2, allowed); break;
      case 4: slides(from, cgBits::kBishopDirs, 4, allowed); break;
      default: {
        constexpr int queenDirs[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}};
        slides(from, queenDirs[0], 5, allowed);
        slides(from, queenDirs[1], 5, allowed);
      }
    }
  }

  if (threats.checkers == 0) {
    const Castlings c = _castlings(asWhite, threats.castlingStopped);
    if (c.canLong && (kingSquares & Bit(c.home - 2)))
      put(c.home, c.home - 2, V::AlphaBeta_Weight_LongCastle, cgUnblockedMove::Castling);
    if (c.canShort && (kingSquares & Bit(c.home + 2)))
      put(c.home, c.home + 2, V::AlphaBeta_Weight_ShortCastle, cgUnblockedMove::Castling);
  }
  return count;
}
