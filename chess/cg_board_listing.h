// The search's listing: findLegalMoves' moves of one side in generation order (square by square,
// each piece in its pattern's order, castling last), each handed to a callback, without move
// objects or a heap. The opponent's side is read from square sets instead of being listed.
//
// The moves can be visited all at once, or captures first and quiet moves after: a capture
// always outweighs a quiet move, so the two passes keep the weight order's ties intact within
// each kind. The quiet pass asks before each piece whether its quiet moves are wanted.
#pragma once

#include <bit>
#include <type_traits>

#include "chess/cg_board.h"
#include "chess/cg_quiet_gain.h"
#include "chess/cg_threats.h"

class cgListing {
 public:
  // Reads the position for `asWhite`'s moves (and sets the board's en passant squares, as
  // findLegalMoves does). `threats`, when given, are the checks and pins against the side's king
  // as cgFindThreats finds them here; they are looked up otherwise.
  cgListing(cgBoard& board, bool asWhite, const cgThreats* threats = nullptr);
  cgListing(const cgListing&) = delete;
  cgListing& operator=(const cgListing&) = delete;

  // Takes no quiet move.
  struct NoQuiet {
    static constexpr bool kOneOfAlike = false;
    cgBits::Set Unwanted() { return ~cgBits::Set{0}; }
    bool Castling() { return false; }
    bool Piece(int, std::int8_t) { return false; }
    bool Ray(int, std::int8_t, int, int) { return false; }
  };
  // Takes every quiet move.
  struct AllQuiet {
    static constexpr bool kOneOfAlike = false;
    cgBits::Set Unwanted() { return 0; }
    bool Castling() { return true; }
    bool Piece(int, std::int8_t) { return true; }
    bool Ray(int, std::int8_t, int, int) { return true; }
  };

  // Visits captures (kCaptures: captures and en passant) and/or quiet moves (kQuiet: the rest,
  // castling last). `filter.Piece(from, piece)` may skip a piece's quiet moves; in a quiet-only
  // visit `filter.Ray(from, piece, dir, length)` may skip the `length` quiet moves along one ray
  // of a slider that neither a pin nor a check restricts; `filter.Unwanted()`, asked once first,
  // names squares whose pieces' quiet moves are all skipped, and `filter.Castling()` may skip the
  // castlings. A filter with `kOneOfAlike` takes a single quiet move of a king or a queen: all
  // the quiet moves of either weigh and score alike (the square bonus of neither changes, nor do
  // the castling terms from one king move to another). Returns how many moves were handed to
  // `emit`.
  template <bool kCaptures, bool kQuiet, class Emit, class Filter>
  int Visit(Emit&& emit, Filter&& filter);

  template <class Emit>
  int VisitAll(Emit&& emit) {
    return Visit<true, true>(emit, AllQuiet{});
  }
  // The most one quiet move of the side can gain for it, promotions, castling and the castling
  // terms of a wrapping move counter left out: the largest kQuietGainOfKind of its piece kinds.
  int LargestQuietGain() const {
    const int sign = white_ ? 1 : -1;
    int most = 0;
    for (int kind = 1; kind <= 4; ++kind) {
      const auto c = static_cast<std::size_t>(sign * kind + 6);
      if (board_.sets_[c] && kQuietGainOfKind[c] > most) most = kQuietGainOfKind[c];
    }
    return most;
  }
  // Whether a pawn of the side stands one step from promoting.
  bool PromotingPawns() const {
    return white_ ? (board_.sets_[7] & 0x000000000000FF00ULL) : (board_.sets_[5] & 0x00FF000000000000ULL);
  }
  // The checks and pins against `asWhite`'s king into `threats`, as they will stand after a move
  // of the other side that touches none of the squares returned (the king's lines and knight
  // squares, and its own): those moves leave them alike. Without a king, or in a handicap (where
  // the history's length decides whether anything checks), every square: no move keeps them.
  static cgBits::Set ThreatsBeforeMove(const cgBoard& board, bool asWhite, cgThreats& threats) {
    const cgBits::Set kings = board.sets_[static_cast<std::size_t>(asWhite ? 12 : 0)];
    if (!kings || board.handiTurn > 0) return ~cgBits::Set{0};
    const int king = std::countr_zero(kings);
    const auto k = static_cast<std::size_t>(king);
    cgFindThreats(board.sets_, asWhite, king, true, threats);
    return cgBits::kTables.lines[0][k] | cgBits::kTables.lines[1][k] | cgBits::kTables.knightMasks[k] | cgBits::Bit(king);
  }
  // Whether the captures pass lists `from`->`to`, a plain capture by a piece other than the king
  // (a king's captures are left out: they need every square the opponent reaches). Either square
  // may be off the board.
  bool ListsCapture(int from, int to) const {
    if (from > 63 || to > 63 || !capturesAllowed_) return false;
    const std::int8_t piece = board_.squares[static_cast<std::size_t>(from)];
    const std::int8_t target = board_.squares[static_cast<std::size_t>(to)];
    const int kind = white_ ? piece : -piece;
    if (kind <= 0 || kind == 6 || target == 0 || (target > 0) == white_) return false;
    const Set t = cgBits::Bit(to);
    const Set pinLine = (threats_.pinned & cgBits::Bit(from)) ? threats_.PinLine(from) : ~Set{0};
    if (!(checkAnswers_ & pinLine & t)) return false;
    const auto f = static_cast<std::size_t>(from);
    const Set occupied = board_._occupied();
    switch (kind) {
      case 1: return cgBits::kTables.pawnAttacks[white_ ? 0 : 1][f] & t;
      case 3: return cgBits::kTables.knightMasks[f] & t;
      case 2: return cgBits::StraightReach(occupied, from) & t;
      case 4: return cgBits::DiagonalReach(occupied, from) & t;
      default: return (cgBits::StraightReach(occupied, from) | cgBits::DiagonalReach(occupied, from)) & t;
    }
  }
  // Called from `emit`: the visit ends after the current piece.
  void Stop() { stopped_ = true; }

  // The captures into `out` in weight order (those of weight 127, then captures of a king); the
  // quiet moves by weight. Together, in that order, they are findLegalMoves' list.
  int CapturesByWeight(cgUnblockedMove* out, int capacity);
  int QuietByWeight(cgUnblockedMove* out, int capacity);
  // The start of QuietByWeight's list: its moves that weigh more than kHeavyQuietWeight, found
  // from only the pieces that may have one.
  static constexpr int kHeavyQuietWeight = 10;
  int QuietHeavy(cgUnblockedMove* out, int capacity);

 private:
  using Set = cgBits::Set;
  template <bool kCaptures, bool kQuiet, class Emit, class Filter>
  class Pass;
  template <class Filter>
  int QuietSorted(Filter filter, int above, cgUnblockedMove* out, int capacity);

  // Where the side's king may step: off every square the opponent reaches (found on first need).
  Set KingSquares() {
    if (!reachedKnown_) {
      reached_ = cgReached(board_.sets_, !white_);
      reachedKnown_ = true;
    }
    return ~reached_;
  }

  // A slider's reach along the straight [0] or diagonal [1] lines from `from`, from the board's
  // memo while none of its squares changed.
  template <int kLines>
  Set Reach(Set occupied, int from) {
    const auto f = static_cast<std::size_t>(from);
    auto& memo = board_.reachMemo_;
    Set& reach = memo.reach[kLines][f];
    Set& under = memo.occupied[kLines][f];
    if ((under ^ occupied) & reach) {
      reach = kLines == 0 ? cgBits::StraightReach(occupied, from) : cgBits::DiagonalReach(occupied, from);
      under = occupied;
    }
    return reach;
  }

  // Whether the opponent reaches `square` as KingSquares counts it (the side's king standing
  // where it is): from the full set once it is known, else by looking from the square.
  bool Reached(int square) const {
    if (reachedKnown_) return reached_ & cgBits::Bit(square);
    const cgBits::PieceSets& sets = board_.sets_;
    const int sign = white_ ? -1 : 1;  // the opponent's codes
    const auto at = [&](int code) { return sets[static_cast<std::size_t>(code + 6)]; };
    const auto s = static_cast<std::size_t>(square);
    const auto& tables = cgBits::kTables;
    if ((tables.pawnAttacks[white_ ? 0 : 1][s] & at(sign)) | (tables.knightMasks[s] & at(3 * sign)) |
        (tables.kingMasks[s] & at(6 * sign)))
      return true;
    const Set occupied = board_._occupied();
    const Set queens = at(5 * sign);
    if (const Set straight = at(2 * sign) | queens; straight && (cgBits::StraightReach(occupied, square) & straight))
      return true;
    const Set diagonal = at(4 * sign) | queens;
    return diagonal && (cgBits::DiagonalReach(occupied, square) & diagonal);
  }

  cgBoard& board_;
  const bool white_;
  const bool capturesAllowed_;
  cgThreats foundThreats_;
  const cgThreats& threats_;
  Set checkAnswers_ = 0;
  Set reached_ = 0;
  bool reachedKnown_ = false;
  bool stopped_ = false;
};

inline cgListing::cgListing(cgBoard& board, bool asWhite, const cgThreats* threats)
    : board_(board),
      white_(asWhite),
      capturesAllowed_(board.handiTurn <= 0 || board._historySize() >= board.handiTurn),
      threats_(threats ? *threats : foundThreats_) {
  board._findEnPassant(asWhite);
  if (!threats) {
    const Set ownKings = board.sets_[static_cast<std::size_t>(asWhite ? 12 : 0)];
    const int ownKing = ownKings ? std::countr_zero(ownKings) : -1;
    cgFindThreats(board.sets_, asWhite, ownKing, capturesAllowed_, foundThreats_);
  }
  checkAnswers_ = threats_.checkers == 0 ? ~Set{0} : threats_.checkers == 1 ? threats_.blocks : 0;
}

// One visit of the side's pieces: each piece kind's moves in its pattern's order.
template <bool kCaptures, bool kQuiet, class Emit, class Filter>
class cgListing::Pass {
 public:
  Pass(cgListing& listing, Emit& emit, Filter& filter)
      : l_(listing),
        b_(listing.board_),
        emit_(emit),
        filter_(filter),
        white_(listing.white_),
        enemies_(listing.board_._sideSet(!listing.white_)) {}

  int Run() {
    l_.stopped_ = false;
    Set own = b_._sideSet(white_);
    if (!kQuiet) {
      // A pass that often ends at its first pieces: each piece's targets are found when it comes,
      // and a piece with none is passed over.
      own &= ~PawnsWithoutCapture();
      const int sign = white_ ? 1 : -1;
      const auto at = [&](int code) { return b_.sets_[static_cast<std::size_t>(code + 6)]; };
      const Set pawns = at(sign), knights = at(3 * sign), rooks = at(2 * sign), bishops = at(4 * sign),
                queens = at(5 * sign);
      const Set occupied = b_._occupied();
      const Set kings = at(6 * sign);
      // A lone king seldom takes anything: passed over at once with no opponent's piece beside it.
      if (const Set king = kings;
          king && !(king & (king - 1)) && !(cgBits::kTables.kingMasks[std::countr_zero(king)] & enemies_))
        own &= ~king;
      while (own && !l_.stopped_) {
        const int from = cgBits::PopFirst(own);
        const Set b = Bit(from);
        const auto f = static_cast<std::size_t>(from);
        if (!(pawns & b)) {
          Set reach;
          if (knights & b)
            reach = cgBits::kTables.knightMasks[f];
          else if (rooks & b)
            reach = l_.Reach<0>(occupied, from);
          else if (bishops & b)
            reach = l_.Reach<1>(occupied, from);
          else if (queens & b)
            reach = l_.Reach<0>(occupied, from) | l_.Reach<1>(occupied, from);
          else
            reach = l_.capturesAllowed_ ? cgBits::kTables.kingMasks[f] : 0;
          targets_ = reach & enemies_;
          if (!targets_) continue;
          // Most pieces that reach anything have a single capture that a pin or a check allows:
          // taken at once, without walking the piece's pattern (which would hand over just that
          // one). A king keeps the walk: its targets need the opponent's reach.
          if (!(kings & b)) {
            if (!l_.capturesAllowed_ || !l_.checkAnswers_) continue;
            const Set pinLine = (l_.threats_.pinned & b) ? l_.threats_.PinLine(from) : ~Set{0};
            const Set allowed = targets_ & l_.checkAnswers_ & pinLine;
            if (!allowed) continue;
            if (!(allowed & (allowed - 1))) {
              const int to = std::countr_zero(allowed);
              const std::int8_t target = At(to);
              Put(from, to, target == 6 || target == -6 ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
              continue;
            }
          }
        }
        Piece(from);
      }
      return count_;
    }
    if (!kCaptures) own &= ~filter_.Unwanted();
    while (own && !l_.stopped_) Piece(cgBits::PopFirst(own));
    if (kQuiet && l_.threats_.checkers == 0 && filter_.Castling()) Castlings();
    return count_;
  }

 private:
  using V = cgValueModifiers;

  std::int8_t At(int square) const { return b_.squares[static_cast<std::size_t>(square)]; }


  // The side's pawns with neither an opponent's piece nor the en passant square on a diagonal: a
  // captures-only pass skips them all at once.
  Set PawnsWithoutCapture() const {
    Set targets = enemies_;
    if (b_._enPassantSquare < 64) targets |= Bit(b_._enPassantSquare);
    const Set pawns = b_.sets_[white_ ? 7 : 5];
    return pawns & ~cgBits::PawnAttacks(targets, !white_);
  }

  void Piece(int from) {
    const std::int8_t piece = At(from);
    const bool quiet = kQuiet && filter_.Piece(from, piece);
    if (!kCaptures && !quiet) return;
    const int kind = white_ ? piece : -piece;
    const auto f = static_cast<std::size_t>(from);
    constexpr bool kOneOfAlike = !kCaptures && Filter::kOneOfAlike;
    if (kind == 6) {
      if (kOneOfAlike)
        OneKingStep(from);
      else if (quiet || (kCaptures && l_.capturesAllowed_ && (cgBits::kTables.kingMasks[f] & enemies_)))
        Jumps(from, cgBits::kTables.king[f], 6, l_.KingSquares(), quiet);
      return;
    }
    // Two checkers leave only king moves.
    if (!l_.checkAnswers_) return;
    const Set pinLine = (l_.threats_.pinned & Bit(from)) ? l_.threats_.PinLine(from) : ~Set{0};
    const Set allowed = l_.checkAnswers_ & pinLine;
    static constexpr int kQueenDirs[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    switch (kind) {
      case 1: Pawn(from, allowed, pinLine, quiet); break;
      case 3:
        if (!kQuiet && LoneTarget(from, allowed)) break;
        if (quiet || (cgBits::kTables.knightMasks[f] & enemies_)) Jumps(from, cgBits::kTables.knight[f], 3, allowed, quiet);
        break;
      case 2: Slides(from, cgBits::kRookDirs, 4, 2, allowed, quiet); break;
      case 4: Slides(from, cgBits::kBishopDirs, 4, 4, allowed, quiet); break;
      default:
        if (kOneOfAlike)
          OneQueenMove(from, allowed);
        else
          Slides(from, kQueenDirs, 8, 5, allowed, quiet);
        break;
    }
  }

  // The king's first quiet step in pattern order onto a square the opponent does not reach.
  void OneKingStep(int from) {
    const cgBits::Targets& targets = cgBits::kTables.king[static_cast<std::size_t>(from)];
    for (int i = 0; i < targets.size; ++i) {
      const int to = targets.squares[static_cast<std::size_t>(i)];
      if (At(to) == 0 && !l_.Reached(to)) {
        Put(from, to, cgMoveSet::QuietWeight(6, from, to));
        return;
      }
    }
  }

  // The queen's first quiet move in pattern order that a pin or a check allows.
  void OneQueenMove(int from, Set allowed) {
    for (int d = 0; d < 8; ++d) {
      const cgBits::Ray& ray = cgBits::RayFrom(d, from);
      for (int i = 0; i < ray.size; ++i) {
        const int to = ray.squares[static_cast<std::size_t>(i)];
        if (At(to) != 0) break;
        if (allowed & Bit(to)) {
          Put(from, to, cgMoveSet::QuietWeight(5, from, to));
          return;
        }
      }
    }
  }

  void Put(int from, int to, int weight, cgUnblockedMove::Kind kind = cgUnblockedMove::Simple, int attacking = 0) {
    ++count_;
    emit_(cgUnblockedMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                          static_cast<std::int8_t>(weight), kind, static_cast<std::uint8_t>(attacking)});
  }

  // A move onto an occupied square: a capture of the other side's piece, when captures exist.
  void Capture(int from, int to, std::int8_t target, Set allowed) {
    if (!kCaptures || (target > 0) == white_ || !l_.capturesAllowed_ || !(allowed & Bit(to))) return;
    Put(from, to, target == 6 || target == -6 ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
  }

  // A captures-only pass: a piece with a single target found in Run takes it without walking
  // its pattern.
  bool LoneTarget(int from, Set allowed) {
    if (targets_ & (targets_ - 1)) return false;
    const int to = std::countr_zero(targets_);
    Capture(from, to, At(to), allowed);
    return true;
  }

  void Jumps(int from, const cgBits::Targets& targets, int kind, Set allowed, bool quiet) {
    for (int i = 0; i < targets.size; ++i) {
      const int to = targets.squares[static_cast<std::size_t>(i)];
      const std::int8_t target = At(to);
      if (target != 0)
        Capture(from, to, target, allowed);
      else if (quiet && (allowed & Bit(to)))
        Put(from, to, cgMoveSet::QuietWeight(static_cast<std::int8_t>(kind), from, to));
    }
  }

  void Slides(int from, const int* dirs, int dirCount, int kind, Set allowed, bool quiet) {
    if (!kQuiet) {
      // Each ray holds at most one of the targets found in Run: its first occupied square.
      if (LoneTarget(from, allowed)) return;
      for (int d = 0; d < dirCount; ++d) {
        if (const Set t = targets_ & cgBits::RayMask(dirs[d], from)) {
          const int to = std::countr_zero(t);
          Capture(from, to, At(to), allowed);
        }
      }
      return;
    }
    // Captures only: nothing to do without an opponent's piece on any of the piece's lines.
    if (!quiet && !(SliderLines(kind, from) & enemies_)) return;
    for (int d = 0; d < dirCount; ++d) {
      if (quiet)
        SlideRay(from, dirs[d], kind, allowed);
      else
        FirstOnRay(from, dirs[d], allowed);
    }
  }

  // Captures only: just the ray's first piece matters, and only when the ray holds an opponent's.
  void FirstOnRay(int from, int dir, Set allowed) {
    const Set line = cgBits::RayMask(dir, from);
    if (!(line & enemies_)) return;
    if (const Set blockers = line & b_._occupied()) {
      const int to = cgBits::Nearest(dir, blockers);
      Capture(from, to, At(to), allowed);
    }
  }

  void SlideRay(int from, int dir, int kind, Set allowed) {
    const cgBits::Ray& ray = cgBits::RayFrom(dir, from);
    // (Taking every quiet move, there is nothing to ask.)
    if (!kCaptures && !std::is_same_v<Filter, AllQuiet> && allowed == ~Set{0}) {
      // A ray neither a pin nor a check restricts: the filter may take its quiet moves as counted.
      const Set blockers = cgBits::RayMask(dir, from) & b_._occupied();
      const int length =
          blockers ? cgBits::kTables.steps[static_cast<std::size_t>(from)]
                                          [static_cast<std::size_t>(cgBits::Nearest(dir, blockers))] - 1
                   : ray.size;
      if (length == 0) return;
      if (!filter_.Ray(from, At(from), dir, length)) {
        count_ += length;
        return;
      }
    }
    for (int i = 0; i < ray.size; ++i) {
      const int to = ray.squares[static_cast<std::size_t>(i)];
      const std::int8_t target = At(to);
      if (target != 0) {
        Capture(from, to, target, allowed);
        return;
      }
      if (allowed & Bit(to)) Put(from, to, cgMoveSet::QuietWeight(static_cast<std::int8_t>(kind), from, to));
    }
  }

  void Pawn(int from, Set allowed, Set pinLine, bool quiet) {
    const int forward = white_ ? -8 : 8;
    const int ahead = from + forward;
    if (quiet && ahead >= 0 && ahead <= 63 && At(ahead) == 0) {
      if (allowed & Bit(ahead)) Put(from, ahead, cgMoveSet::QuietWeight(1, from, ahead));
      const bool home = white_ ? (from >= 48 && from <= 55) : (from >= 8 && from <= 15);
      const int twoAhead = ahead + forward;
      if (home && At(twoAhead) == 0 && (allowed & Bit(twoAhead)))
        Put(from, twoAhead, cgMoveSet::QuietWeight(1, from, twoAhead));
    }
    if (!kCaptures) return;
    const Set diagonals = cgBits::kTables.pawnAttacks[white_ ? 0 : 1][static_cast<std::size_t>(from)];
    for (int step : {white_ ? -7 : 7, white_ ? -9 : 9}) {
      const int to = from + step;
      if (!(diagonals & Bit(to & 63))) continue;
      if (const std::int8_t target = At(to); target != 0)
        Capture(from, to, target, allowed);
      else if (to == b_._enPassantSquare)
        EnPassant(from, to, pinLine);
    }
  }

  void EnPassant(int from, int to, Set pinLine) {
    const cgThreats& t = l_.threats_;
    // In check, taking the checking pawn answers it as well as blocking does.
    const Set answers = Bit(to) | Bit(b_._enPassantCapturesOn);
    const bool answersCheck = t.checkers == 0 || (t.checkers == 1 && (t.blocks & answers));
    if (answersCheck && (pinLine & Bit(to)))
      Put(from, to, V::AlphaBeta_Weight_Capture, cgUnblockedMove::EnPassant, b_._enPassantCapturesOn);
  }

  void Castlings() {
    const cgBoard::Castlings c = b_._castlings(white_);
    if (!c.canLong && !c.canShort) return;
    // Any square the opponent reaches or pushes a pawn onto stops castling across it.
    const Set safe = l_.KingSquares() & ~cgPawnPushes(b_.sets_, !white_);
    auto open = [&](int a, int b) { return (safe & Bit(a)) && (safe & Bit(b)); };
    if (c.canLong && open(c.home - 2, c.home - 1))
      Put(c.home, c.home - 2, V::AlphaBeta_Weight_LongCastle, cgUnblockedMove::Castling);
    if (c.canShort && open(c.home + 1, c.home + 2))
      Put(c.home, c.home + 2, V::AlphaBeta_Weight_ShortCastle, cgUnblockedMove::Castling);
  }

  static Set SliderLines(int kind, int from) {
    const auto& lines = cgBits::kTables.lines;
    const auto f = static_cast<std::size_t>(from);
    return kind == 2 ? lines[0][f] : kind == 4 ? lines[1][f] : lines[0][f] | lines[1][f];
  }

  static constexpr Set Bit(int square) { return cgBits::Bit(square); }

  cgListing& l_;
  cgBoard& b_;
  Emit& emit_;
  Filter& filter_;
  const bool white_;
  const Set enemies_;
  // A captures-only pass: the opponent's pieces the slider being visited reaches.
  Set targets_ = 0;
  int count_ = 0;
};

template <bool kCaptures, bool kQuiet, class Emit, class Filter>
int cgListing::Visit(Emit&& emit, Filter&& filter) {
  return Pass<kCaptures, kQuiet, std::remove_reference_t<Emit>, std::remove_reference_t<Filter>>(*this, emit, filter)
      .Run();
}
