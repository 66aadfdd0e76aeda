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
#include "chess/cg_simple_move.h"
#include "chess/cg_value_modifiers.h"

// A move of one piece as the generator sees it before it becomes a move object.
struct cgUnblockedMove {
  enum Kind : std::uint8_t { Simple, Castling, EnPassant };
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

// What a piece code (-6..6, at index code + 6) on a square adds to Evaluate(): material plus
// square bonus, negated for black.
inline constexpr auto cgPieceSquareValues = [] {
  using V = cgValueModifiers;
  std::array<std::array<int, 64>, 13> t{};
  for (std::size_t sq = 0; sq < 64; ++sq) {
    const int values[7] = {0,
                           V::Value_Pawn + V::Positions_Pawn[sq],
                           V::Value_Rook + V::Positions_Rook[sq],
                           V::Value_Knight + V::Positions_Knight[sq],
                           V::Value_Bishop + V::Positions_Bishop[sq],
                           V::Value_Queen,
                           V::Value_King};
    for (int c = 1; c <= 6; ++c) {
      t[static_cast<std::size_t>(6 + c)][sq] = values[c];
      t[static_cast<std::size_t>(6 - c)][sq] = -values[c];
    }
  }
  return t;
}();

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
  // The running score and the piece sets follow the squares only through move() and revert()
  // (and the search's line); call this after writing squares directly. The entry points for
  // outside callers (findLegalMoves and the ones built on it) call it themselves.
  void ResyncRunningState();

  // --- the search's allocation-free listing (cg_board_listing.h, cg_board_legal.cpp) ---
  // Hands findLegalMoves' moves to `emit` one by one in generation order, unsorted and without
  // the marker; returns how many.
  template <class Emit>
  int VisitLegalMoves(bool asWhite, Emit&& emit);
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
  // The side to move changes once the history (after adding, before removing) holds handiTurn.
  void _turnAfterMove() {
    if (_historySize() >= handiTurn) _whiteTurnToMove = !_whiteTurnToMove;
  }
  void _turnAfterRevert() {
    if (_historySize() >= handiTurn - 1) _whiteTurnToMove = !_whiteTurnToMove;
  }
  int _historySize() const { return static_cast<int>(moves.size() + line_.size()); }
  int _castlingTerms() const;
  int _scoreAfterSpecial(const cgUnblockedMove& m, int scoreNow) const;
  static int CastlingTerms(int whiteKingMoves, int whiteARookMoves, int whiteHRookMoves, int blackKingMoves,
                           int blackARookMoves, int blackHRookMoves, bool whiteCastled, bool blackCastled);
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

  // The listing's unsorted moves, and findLegalMoves' sorted ones.
  MoveBuffer scratch_;
  MoveBuffer listed_;
  std::vector<LinePly> line_;
  cgBits::PieceSets sets_{};
  int psq_ = 0;
};

inline int cgBoard::ScoreAfter(const cgUnblockedMove& m, int scoreNow) const {
  if (m.to == cgNoMoveSquare) return scoreNow;
  const std::int8_t piece = squares[m.from];
  // Most moves only shift material and square bonus: no promotion, castling, en passant, king or
  // corner rook.
  const bool plain = m.kind == cgUnblockedMove::Simple && !(piece == 1 && m.to <= 7) && !(piece == -1 && m.to > 55) && piece != 6 && piece != -6 &&
                     !((piece == 2 || piece == -2) && (m.from == 0 || m.from == 7 || m.from == 56 || m.from == 63));
  if (!plain) return _scoreAfterSpecial(m, scoreNow);
  const auto& values = cgPieceSquareValues;
  return scoreNow + values[static_cast<std::size_t>(piece + 6)][m.to] - values[static_cast<std::size_t>(piece + 6)][m.from] -
         values[static_cast<std::size_t>(squares[m.to] + 6)][m.to];
}
