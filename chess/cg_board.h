// The computer opponents' model of one game: 64 signed-byte squares (a8 = 0 ... h1 = 63; 0 empty,
// 1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king for white, negated for black), the moves
// played, castling bookkeeping and the side to move. Legality lives in the generator
// (cg_board_legal.cpp); move() and revert() only update the position.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "chess/cg_bitboard.h"
#include "chess/cg_move_set.h"
#include "chess/cg_piece_square_values.h"
#include "chess/cg_simple_move.h"

// A move of one piece as the generator sees it before it becomes a move object.
struct alignas(8) cgUnblockedMove {
  using Kind = cgSimpleMove::Kind;
  static constexpr Kind Simple = Kind::Simple, Castling = Kind::Castling, EnPassant = Kind::EnPassant;
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::int8_t positionalVal = 0;
  Kind kind = Simple;
  std::uint8_t attackingSquare = 0;  // en passant only
};

using cgByteList = std::vector<std::uint8_t, cgPoolAllocator<std::uint8_t>>;

// What playing a move left behind for taking it back.
struct cgMoveEffect {
  std::int8_t capturedType = 0;
  bool queened = false;
  // Which side's castled flag a castling set (the side to move at the time, even in a handicap).
  bool castledWhite = false;
};

class cgBoard {
 public:
  using Squares = std::array<std::int8_t, 64>;

  // The standard start position.
  cgBoard();
  explicit cgBoard(const Squares& positions);
  // `positions` points at 64 squares, or is null for the start position.
  explicit cgBoard(const std::int8_t* positions);

  Squares squares{};
  cgMoveList moves;
  int moveCount = 0;
  int revertCount = 0;
  bool whiteHasCastled = false;
  bool blackHasCastled = false;
  std::uint8_t _enPassantSquare = 0;
  std::uint8_t _enPassantCapturesOn = cgNoMoveSquare;
  bool _whiteTurnToMove = true;
  std::uint8_t _whiteARookMoves = 0;
  std::uint8_t _whiteHRookMoves = 0;
  std::uint8_t _blackARookMoves = 0;
  std::uint8_t _blackHRookMoves = 0;
  std::uint8_t _whiteKingMoves = 0;
  std::uint8_t _blackKingMoves = 0;
  // Captures of a rook on its own corner; once the corner rook is gone that castling is gone,
  // whatever rook arrives there later.
  std::uint8_t _whiteARookCaptures = 0;
  std::uint8_t _whiteHRookCaptures = 0;
  std::uint8_t _blackARookCaptures = 0;
  std::uint8_t _blackHRookCaptures = 0;

  // Move patterns of every piece on every square, shared by all boards (keys: 100 + p white pawn,
  // -p - 100 black pawn, 200 + p rook, 300 + p knight, 400 + p bishop, 500 + p queen, 600 + p king).
  static std::unique_ptr<std::map<int, cgMoveSet>> allHypotheticalMoves;
  static const Squares defaultStartPosition;

  // Handicap length: the side to move changes only once the history holds this many moves, and
  // no captures exist before that.
  int handiTurn = 0;

  // Scratch of removeIllegalMoves: the moves of one piece.
  std::array<cgUnblockedMove, 300> unblockedMoves{};
  int unblockedMovesSize = 0;

  // --- moves (cg_board.cpp) ---
  // Plays `move`; `pieceType` is what a promoting pawn becomes (a piece kind 0..5, pawn to king);
  // none means a queen.
  void move(const cgMoveRef& move, std::optional<int> pieceType = std::nullopt);
  // Takes back the last move of the history; nothing when it is empty.
  void revert();
  bool whiteTurnToMove() const { return _whiteTurnToMove; }
  bool longCastlingRights(bool white) const;
  bool shortCastlingRights(bool white) const;
  // A king or corner-rook move counter at 255: one more move wraps it to 0, which gives the
  // castling terms back.
  bool castlingCounterFull() const {
    return _whiteKingMoves == 255 || _whiteARookMoves == 255 || _whiteHRookMoves == 255 || _blackKingMoves == 255 ||
           _blackARookMoves == 255 || _blackHRookMoves == 255;
  }
  // One dump of the board to the platform log.
  void debugReadBoard() const;

  // --- legal moves (cg_board_legal.cpp) ---
  static void _generateAllPossibleMoves();
  static const cgMoveSet* _findMoveSetFor(int piece, int indexPosition);
  void removeIllegalMoves(const cgMoveSet& moveSet, bool isEnemy);
  // The moves of one side, by weight; never empty (the no-move marker when nothing is left).
  cgMoveList findLegalMoves(bool asWhite);
  // findLegalMoves without the moves that verifyLegality refuses; may be empty.
  cgMoveList findStrictLegalMoves(bool asWhite);
  bool verifyLegality(const cgMoveRef& testMove);
  bool isChecked(bool asWhite);
  cgByteList _getBlockAttackSquares(const cgSimpleMove& forMove) const;
  cgByteList _getRayIn(const cgMoveSet& mset, int to) const;
  cgByteList _getFullRayFor(const cgMoveSet& set, int includesIndex) const;

  // --- evaluation (cg_board_evaluate.cpp) ---
  // White's point of view: material, square bonus and castling terms.
  int Evaluate() const;
  // The same score from a running sum that move() and revert() keep, for the search's leaves.
  int IncrementalEvaluate() const { return psq_ + _castlingTerms(); }
  // Evaluate() as it would read after playing `m` (a listed move of this position), without
  // playing it; `scoreNow` is IncrementalEvaluate() of this position.
  int ScoreAfter(const cgUnblockedMove& m, int scoreNow) const;
  // How the castling terms change when `piece` (a king, or a rook on its corner) leaves `from`
  // by a plain move; 0 for any other piece.
  int CastlingChangeOnMove(std::int8_t piece, int from) const;
  // The running score and the piece sets follow the squares only through move() and revert()
  // (and the search's line); call this after writing squares directly. The entry points for
  // outside callers (findLegalMoves and the ones built on it) call it themselves.
  void ResyncRunningState();

  // --- the search's allocation-free listing (cg_board_listing.h, cg_board_legal.cpp) ---
  // findLegalMoves into `out` as plain records, by weight, the marker when nothing is left;
  // returns their count.
  int ListLegalMoves(bool asWhite, cgUnblockedMove* out, int capacity);
  // The move object for a listed record.
  static cgMoveRef MakeListedMove(const cgUnblockedMove& m);
  static constexpr int kListCapacity = 512;

  // --- the search's line (cg_board.cpp) ---
  // Plays a listed record like move() does its move object, on a line of its own after the
  // history: the generator counts it as history, and nothing is allocated. Take line moves back
  // with TakeBackListed, last first, before calling move() or revert() again.
  void PlayListed(const cgUnblockedMove& m);
  void TakeBackListed();

 private:
  friend class cgListing;
  struct MoveBuffer {
    std::array<cgUnblockedMove, kListCapacity> items;
    int size = 0;
  };
  // A move reduced to the squares it touches.
  struct MoveShape {
    std::uint8_t from, to;
    cgUnblockedMove::Kind kind;
    std::uint8_t secondFrom, secondTo;  // castling: the rook
    std::uint8_t attackingSquare;       // en passant: the captured pawn
  };
  struct LinePly {
    cgUnblockedMove move;
    cgMoveEffect effect;
    // A plain move (one piece to a square, capturing or not, no promotion) is taken back from
    // the score it left, without the general undo.
    bool plain = false;
    int psqBefore = 0;
  };
  struct Castlings {
    int home;
    bool canLong, canShort;
  };

  void Init(const std::int8_t* positions);
  static MoveShape _shapeOf(const cgSimpleMove& m);
  static MoveShape _shapeOf(const cgUnblockedMove& m);
  cgMoveEffect _apply(const MoveShape& m, std::int8_t promoted);
  void _undo(const MoveShape& m, const cgMoveEffect& e);
  // A plain move's piece sets: moving the piece, and the capture if any; applying it twice
  // restores them. (The scratch slot of the empty code is left as it is: nothing reads it.)
  void _togglePlain(int from, int to, std::int8_t piece, std::int8_t captured) {
    const cgBits::Set fb = cgBits::Bit(from), tb = cgBits::Bit(to);
    sets_[static_cast<std::size_t>(piece + 6)] ^= fb | tb;
    sets_[cgBits::SideSlot(piece)] ^= fb | tb;
    if (captured != 0) {
      sets_[6] ^= fb;
      sets_[static_cast<std::size_t>(captured + 6)] ^= tb;
      sets_[cgBits::SideSlot(captured)] ^= tb;
    } else {
      sets_[6] ^= fb | tb;
    }
  }
  // The side to move changes once the history (after adding, before removing) holds handiTurn.
  // (Without a handicap the sizes need no counting.)
  void _turnAfterMove() {
    if (handiTurn <= 0 || _historySize() >= handiTurn) _whiteTurnToMove = !_whiteTurnToMove;
  }
  void _turnAfterRevert() {
    if (handiTurn <= 1 || _historySize() >= handiTurn - 1) _whiteTurnToMove = !_whiteTurnToMove;
  }
  int _historySize() const { return static_cast<int>(moves.size() + line_.size()); }
  int _castlingTerms() const;
  int _scoreAfterSpecial(const cgUnblockedMove& m, int scoreNow) const;
  // The king and corner-rook move counters, by slot, and the castled flags: what the castling
  // terms read.
  enum CounterSlot { WhiteKing, WhiteARook, WhiteHRook, BlackKing, BlackARook, BlackHRook, NoCounter };
  // How the castling terms change when the counter `slot`, standing at `counted` (0 or 255),
  // moves on.
  int _counterTermsChange(CounterSlot slot, std::uint8_t counted) const;
  struct CastlingCounts {
    std::array<std::uint8_t, 6> moves;
    bool whiteCastled, blackCastled;
  };
  // The counter a move of `piece` (as it stands after the move) from `from` adds to.
  static CounterSlot _counterSlot(std::int8_t piece, int from);
  static constexpr std::uint8_t cgBoard::*kCounters[6] = {&cgBoard::_whiteKingMoves,  &cgBoard::_whiteARookMoves,
                                                           &cgBoard::_whiteHRookMoves, &cgBoard::_blackKingMoves,
                                                           &cgBoard::_blackARookMoves, &cgBoard::_blackHRookMoves};
  std::uint8_t& _counter(CounterSlot slot) { return this->*kCounters[slot]; }
  std::uint8_t _counter(CounterSlot slot) const { return this->*kCounters[slot]; }
  CastlingCounts _castlingCounts() const;
  static constexpr int CastlingTerms(const CastlingCounts& c);
  // The castling terms read only which counters stand at 0 and the castled flags: bit `slot` for
  // a counter at 0, bit 6 for white has castled, bit 7 for black; the terms of each key come
  // from one table.
  int _castlingKey() const {
    return (_whiteKingMoves == 0) | (_whiteARookMoves == 0) << 1 | (_whiteHRookMoves == 0) << 2 |
           (_blackKingMoves == 0) << 3 | (_blackARookMoves == 0) << 4 | (_blackHRookMoves == 0) << 5 |
           whiteHasCastled << 6 | blackHasCastled << 7;
  }
  static int _castlingTermsOf(int key);
  // Writes one square and keeps the running score and piece sets.
  void _put(int square, std::int8_t piece) {
    const auto s = static_cast<std::size_t>(square);
    const std::int8_t old = squares[s];
    psq_ += cgPieceSquareValues[static_cast<std::size_t>(piece + 6)][s] -
            cgPieceSquareValues[static_cast<std::size_t>(old + 6)][s];
    sets_[static_cast<std::size_t>(old + 6)] ^= cgBits::Bit(square);
    sets_[static_cast<std::size_t>(piece + 6)] ^= cgBits::Bit(square);
    sets_[cgBits::SideSlot(old)] ^= cgBits::Bit(square);
    sets_[cgBits::SideSlot(piece)] ^= cgBits::Bit(square);
    squares[s] = piece;
  }
  cgBits::Set _sideSet(bool white) const { return sets_[white ? cgBits::kWhite : cgBits::kBlack]; }
  cgBits::Set _occupied() const { return ~sets_[6]; }
  void _collectMoves(const cgMoveSet& set, bool isEnemy, cgUnblockedMove* out, int& size, int capacity) const;
  void _findEnPassant(bool asWhite);
  Castlings _castlings(bool asWhite) const;
  cgMoveList _materialize() const;
  bool _attackedBy(int square, bool byWhite) const;
  int _findKing(bool white) const;
  static const cgMoveSet* _pattern(int piece, int square);

  // The reach along a rook's [0] and a bishop's [1] lines from each square, with the occupancy
  // it was found under. A reach holds as long as none of its own squares changed, whatever else
  // did, so the sibling nodes of a search reuse most of it. (It starts out covering the whole
  // board under an empty one: never a match, as the slider asking stands on its square.)
  struct ReachMemo {
    std::array<std::array<cgBits::Set, 64>, 2> occupied{};
    std::array<std::array<cgBits::Set, 64>, 2> reach = [] {
      std::array<std::array<cgBits::Set, 64>, 2> all{};
      for (auto& line : all) line.fill(~cgBits::Set{0});
      return all;
    }();
  };
  ReachMemo reachMemo_;
  // The listing's unsorted moves, and findLegalMoves' sorted ones.
  MoveBuffer scratch_;
  // The quiet sort's counts by weight, all 0 between sorts.
  std::array<std::uint16_t, 256> weightCounts_{};
  MoveBuffer listed_;
  std::vector<LinePly> line_;
  cgBits::PieceSets sets_{};
  int psq_ = 0;
};

inline int cgBoard::ScoreAfter(const cgUnblockedMove& m, int scoreNow) const {
  if (m.to == cgNoMoveSquare) return scoreNow;
  const std::int8_t piece = squares[m.from];
  // Most moves only shift material and square bonus: no castling, en passant or promotion, and
  // no change of the castling terms.
  const bool promotes = (piece == 1 && m.to <= 7) || (piece == -1 && m.to > 55);
  if (m.kind != cgUnblockedMove::Simple || promotes) return _scoreAfterSpecial(m, scoreNow);
  // A king or corner-rook move changes the castling terms only when its counter leaves 0 or wraps
  // back to it.
  if (const CounterSlot slot = _counterSlot(piece, m.from); slot != NoCounter) {
    const std::uint8_t counted = _counter(slot);
    if (counted == 0 || counted == 255) return _scoreAfterSpecial(m, scoreNow);
  }
  const auto& values = cgPieceSquareValues;
  const auto& moved = values[static_cast<std::size_t>(piece + 6)];
  return scoreNow + moved[m.to] - moved[m.from] - values[static_cast<std::size_t>(squares[m.to] + 6)][m.to];
}

inline cgBoard::CounterSlot cgBoard::_counterSlot(std::int8_t piece, int from) {
  // Asked for every move scored or played: one look-up by piece code and square.
  static constexpr auto kSlots = [] {
    std::array<std::array<std::uint8_t, 64>, 13> t{};
    for (auto& row : t) row.fill(NoCounter);
    for (auto& s : t[6 + 6]) s = WhiteKing;
    for (auto& s : t[6 - 6]) s = BlackKing;
    t[6 + 2][56] = WhiteARook;
    t[6 + 2][63] = WhiteHRook;
    t[6 - 2][0] = BlackARook;
    t[6 - 2][7] = BlackHRook;
    return t;
  }();
  return static_cast<CounterSlot>(kSlots[static_cast<std::size_t>(piece + 6)][static_cast<std::size_t>(from)]);
}

inline cgBoard::CastlingCounts cgBoard::_castlingCounts() const {
  return {{_whiteKingMoves, _whiteARookMoves, _whiteHRookMoves, _blackKingMoves, _blackARookMoves, _blackHRookMoves},
          whiteHasCastled,
          blackHasCastled};
}

// The rights terms read only the counters and flags, not whether the rook still stands there.
constexpr int cgBoard::CastlingTerms(const CastlingCounts& c) {
  using V = cgValueModifiers;
  auto rights = [&](CounterSlot king, CounterSlot rook, bool castled) {
    return c.moves[king] == 0 && c.moves[rook] == 0 && !castled;
  };
  int score = 0;
  if (rights(WhiteKing, WhiteARook, c.whiteCastled)) score += V::Value_CastlingLongRights;
  if (rights(BlackKing, BlackARook, c.blackCastled)) score -= V::Value_CastlingLongRights;
  if (rights(WhiteKing, WhiteHRook, c.whiteCastled)) score += V::Value_CastlingShortRights;
  if (rights(BlackKing, BlackHRook, c.blackCastled)) score -= V::Value_CastlingShortRights;
  if (c.whiteCastled) score += V::Value_Castle;
  if (c.blackCastled) score -= V::Value_Castle;
  return score;
}

inline int cgBoard::_castlingTermsOf(int key) {
  static constexpr std::array<int, 256> kTerms = [] {
    std::array<int, 256> t{};
    for (int key = 0; key < 256; ++key) {
      CastlingCounts c{};
      for (int slot = 0; slot < 6; ++slot) c.moves[static_cast<std::size_t>(slot)] = (key >> slot & 1) ? 0 : 1;
      c.whiteCastled = key >> 6 & 1;
      c.blackCastled = key >> 7 & 1;
      t[static_cast<std::size_t>(key)] = CastlingTerms(c);
    }
    return t;
  }();
  return kTerms[static_cast<std::size_t>(key)];
}

inline int cgBoard::_castlingTerms() const { return _castlingTermsOf(_castlingKey()); }
