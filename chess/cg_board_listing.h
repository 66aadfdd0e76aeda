// The search's listing: findLegalMoves' moves of one side in generation order (square by square,
// each piece in its pattern's order, castling last), each handed to a callback, without move
// objects or a heap. The opponent's side is read from square sets instead of being listed.
//
// The moves can be visited all at once, or captures first and quiet moves after: a capture
// always outweighs a quiet move, so the two passes keep the weight order's ties intact within
// each kind. The quiet pass asks before each piece whether its quiet moves are wanted.
#pragma once

#include "chess/cg_board.h"
#include "chess/cg_threats.h"

class cgListing {
 public:
  // Reads the position for `asWhite`'s moves (and sets the board's en passant squares, as
  // findLegalMoves does).
  cgListing(cgBoard& board, bool asWhite);

  struct NoQuiet {
    bool Piece(int, std::int8_t) { return false; }
    bool Ray(int, std::int8_t, int, int) { return false; }
  };
  // Takes every quiet move.
  struct AllQuiet {
    bool Piece(int, std::int8_t) { return true; }
    bool Ray(int, std::int8_t, int, int) { return true; }
  };

  // Visits captures (kCaptures: captures and en passant) and/or quiet moves (kQuiet: the rest,
  // castling last). `filter.Piece(from, piece)` may skip a piece's quiet moves; in a quiet-only
  // visit `filter.Ray(from, piece, dir, length)` may skip the `length` quiet moves along one ray
  // of a slider that neither a pin nor a check restricts. Returns how many moves were handed to
  // `emit`.
  template <bool kCaptures, bool kQuiet, class Emit, class Filter>
  int Visit(Emit&& emit, Filter&& filter);

  template <class Emit>
  int VisitAll(Emit&& emit) {
    return Visit<true, true>(emit, AllQuiet{});
  }
  // Called from `emit`: the visit ends after the current piece.
  void Stop() { stopped_ = true; }

  // The captures into `out` in weight order (those of weight 127, then captures of a king); the
  // quiet moves by weight. Together, in that order, they are findLegalMoves' list.
  int CapturesByWeight(cgUnblockedMove* out, int capacity);
  int QuietByWeight(cgUnblockedMove* out, int capacity);

 private:
  using Set = cgBits::Set;

  // Where the side's king may step: off every square the opponent reaches (found on first need).
  Set KingSquares() {
    if (!reachedKnown_) {
      reached_ = cgReached(board_.sets_, !white_);
      reachedKnown_ = true;
    }
    return ~reached_;
  }

  cgBoard& board_;
  const bool white_;
  const bool capturesAllowed_;
  cgThreats threats_;
  Set checkAnswers_ = 0;
  Set reached_ = 0;
  bool reachedKnown_ = false;
  bool stopped_ = false;
};

inline cgListing::cgListing(cgBoard& board, bool asWhite)
    : board_(board), white_(asWhite), capturesAllowed_(board._historySize() >= board.handiTurn) {
  board._findEnPassant(asWhite);
  const Set ownKings = board.sets_[static_cast<std::size_t>(asWhite ? 12 : 0)];
  const int ownKing = ownKings ? std::countr_zero(ownKings) : -1;
  threats_ = cgFindThreats(board.sets_, asWhite, ownKing, capturesAllowed_);
  checkAnswers_ = threats_.checkers == 0 ? ~Set{0} : threats_.checkers == 1 ? threats_.blocks : 0;
}

template <bool kCaptures, bool kQuiet, class Emit, class Filter>
int cgListing::Visit(Emit&& emit, Filter&& filter) {
  using cgBits::Bit;
  using V = cgValueModifiers;
  const auto& squares = board_.squares;
  const bool white = white_;
  const int sign = white ? 1 : -1;
  const Set enemies = board_._sideSet(!white);
  int count = 0;
  auto put = [&](int from, int to, int weight, cgUnblockedMove::Kind kind = cgUnblockedMove::Simple,
                 int attacking = 0) {
    ++count;
    emit(cgUnblockedMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                         static_cast<std::int8_t>(weight), kind, static_cast<std::uint8_t>(attacking)});
  };
  // A move onto an occupied square: a capture of the other side's piece, when captures exist.
  auto capture = [&](int from, int to, std::int8_t target, Set allowed) {
    if (!kCaptures || (target > 0) == white || !capturesAllowed_ || !(allowed & Bit(to))) return;
    put(from, to, target == 6 || target == -6 ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
  };
  auto jumps = [&](int from, const cgBits::Targets& targets, int kind, Set allowed, bool quiet) {
    for (int i = 0; i < targets.size; ++i) {
      const int to = targets.squares[static_cast<std::size_t>(i)];
      const std::int8_t target = squares[static_cast<std::size_t>(to)];
      if (target != 0) {
        capture(from, to, target, allowed);
      } else if (quiet && (allowed & Bit(to))) {
        put(from, to, cgMoveSet::QuietWeight(static_cast<std::int8_t>(kind), from, to));
      }
    }
  };
  auto slides = [&](int from, const int* dirs, int dirCount, int kind, Set allowed, bool quiet) {
    for (int d = 0; d < dirCount; ++d) {
      const int dir = dirs[d];
      if (!quiet) {
        // Only the ray's first piece matters, and only when the ray holds an opponent's piece.
        const Set line = cgBits::RayMask(dir, from);
        if (!(line & enemies)) continue;
        const Set blockers = line & board_._occupied();
        if (blockers) {
          const int to = cgBits::Nearest(dir, blockers);
          capture(from, to, squares[static_cast<std::size_t>(to)], allowed);
        }
        continue;
      }
      const cgBits::Ray& ray = cgBits::RayFrom(dir, from);
      if (!kCaptures && allowed == ~Set{0}) {
        const Set blockers = cgBits::RayMask(dir, from) & board_._occupied();
        const int length = blockers ? (cgBits::Nearest(dir, blockers) - from) / cgBits::kSteps[dir] - 1 : ray.size;
        if (length == 0) continue;
        if (!filter.Ray(from, squares[static_cast<std::size_t>(from)], dir, length)) {
          count += length;
          continue;
        }
      }
      for (int i = 0; i < ray.size; ++i) {
        const int to = ray.squares[static_cast<std::size_t>(i)];
        const std::int8_t target = squares[static_cast<std::size_t>(to)];
        if (target != 0) {
          capture(from, to, target, allowed);
          break;
        }
        if (!(allowed & Bit(to))) continue;
        put(from, to, cgMoveSet::QuietWeight(static_cast<std::int8_t>(kind), from, to));
      }
    }
  };
  auto pawn = [&](int from, Set allowed, Set pinLine, bool quiet) {
    const int forward = white ? -8 : 8;
    const int ahead = from + forward;
    if (quiet && ahead >= 0 && ahead <= 63 && squares[static_cast<std::size_t>(ahead)] == 0) {
      auto weight = [&](int to) { return cgMoveSet::QuietWeight(1, from, to); };
      if (allowed & Bit(ahead)) put(from, ahead, weight(ahead));
      const bool home = white ? (from >= 48 && from <= 55) : (from >= 8 && from <= 15);
      const int twoAhead = ahead + forward;
      if (home && squares[static_cast<std::size_t>(twoAhead)] == 0 && (allowed & Bit(twoAhead)))
        put(from, twoAhead, weight(twoAhead));
    }
    if (!kCaptures) return;
    const Set diagonals = cgBits::kTables.pawnAttacks[white ? 0 : 1][static_cast<std::size_t>(from)];
    for (int step : {white ? -7 : 7, white ? -9 : 9}) {
      const int to = from + step;
      if (!(diagonals & Bit(to & 63))) continue;
      const std::int8_t target = squares[static_cast<std::size_t>(to)];
      if (target != 0) {
        capture(from, to, target, allowed);
      } else if (to == board_._enPassantSquare) {
        // In check, taking the checking pawn answers it as well as blocking does.
        const Set answers = Bit(to) | Bit(board_._enPassantCapturesOn);
        const bool answersCheck =
            threats_.checkers == 0 || (threats_.checkers == 1 && (threats_.blocks & answers));
        if (answersCheck && (pinLine & Bit(to)))
          put(from, to, V::AlphaBeta_Weight_Capture, cgUnblockedMove::EnPassant, board_._enPassantCapturesOn);
      }
    }
  };

  constexpr int rookDirs[4] = {1, 3, 4, 6};
  constexpr int bishopDirs[4] = {0, 2, 5, 7};
  constexpr int queenDirs[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  stopped_ = false;
  for (Set own = board_._sideSet(white); own && !stopped_;) {
    const int from = cgBits::PopFirst(own);
    const std::int8_t piece = squares[static_cast<std::size_t>(from)];
    const bool quiet = kQuiet && filter.Piece(from, piece);
    if (!kCaptures && !quiet) continue;
    const int kind = piece * sign;
    if (kind == 6) {
      const auto f = static_cast<std::size_t>(from);
      if (quiet || (kCaptures && capturesAllowed_ && (cgBits::kTables.kingMasks[f] & enemies)))
        jumps(from, cgBits::kTables.king[f], 6, KingSquares(), quiet);
      continue;
    }
    const Set pinLine = (threats_.pinned & Bit(from)) ? threats_.PinLine(from) : ~Set{0};
    // Two checkers leave only king moves.
    if (!checkAnswers_) continue;
    const Set allowed = checkAnswers_ & pinLine;
    switch (kind) {
      case 1: pawn(from, allowed, pinLine, quiet); break;
      case 3:
        if (!quiet && !(cgBits::kTables.knightMasks[static_cast<std::size_t>(from)] & enemies)) break;
        jumps(from, cgBits::kTables.knight[static_cast<std::size_t>(from)], 3, allowed, quiet);
        break;
      case 2: slides(from, rookDirs, 4, 2, allowed, quiet); break;
      case 4: slides(from, bishopDirs, 4, 4, allowed, quiet); break;
      default: slides(from, queenDirs, 8, 5, allowed, quiet); break;
    }
  }

  if (kQuiet && threats_.checkers == 0) {
    cgBoard::Castlings c = board_._castlings(white);
    if (c.canLong || c.canShort) {
      // Any square the opponent reaches or pushes a pawn onto stops castling across it.
      const Set safe = KingSquares() & ~cgPawnPushes(board_.sets_, !white);
      auto open = [&](int a, int b) { return (safe & Bit(a)) && (safe & Bit(b)); };
      if (c.canLong && open(c.home - 2, c.home - 1))
        put(c.home, c.home - 2, V::AlphaBeta_Weight_LongCastle, cgUnblockedMove::Castling);
      if (c.canShort && open(c.home + 1, c.home + 2))
        put(c.home, c.home + 2, V::AlphaBeta_Weight_ShortCastle, cgUnblockedMove::Castling);
    }
  }
  return count;
}
