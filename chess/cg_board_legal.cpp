// Legal-move generation: patterns filtered against the position, castling, en passant, pins,
// check evasions and king safety, ordered by weight.
#include <algorithm>
#include <mutex>

#include "chess/cg_board.h"
#include "chess/cg_board_listing.h"
#include "chess/cg_move_generator.h"
#include "chess/cg_value_modifiers.h"

namespace {

using V = cgValueModifiers;

// White pieces are stored with these codes and black ones with the negated code; 0 is an empty
// square. The codes also serve as gPatterns slots and as the hundreds of the pattern map's keys.
constexpr std::int8_t kPawn = 1;
constexpr std::int8_t kRook = 2;
constexpr std::int8_t kKnight = 3;
constexpr std::int8_t kBishop = 4;
constexpr std::int8_t kQueen = 5;
constexpr std::int8_t kKing = 6;

// Direct look-up of the patterns: [piece slot][square], slot 0 white pawn, 1 black pawn, then
// rook, knight, bishop, queen, king.
const cgMoveSet* gPatterns[7][64];

// Colour matters for pawns alone, since they move in one direction; a black queen (-5) shares slot
// 5 with a white one.
int Slot(int piece) {
  if (piece == 1) return 0;
  if (piece == -1) return 1;
  return (piece < 0 ? -piece : piece);
}

bool IsSlider(std::int8_t piece) {
  const int a = piece < 0 ? -piece : piece;
  return a == kRook || a == kBishop || a == kQueen;
}


// The ray of a sliding pattern that holds `square`, markers dropped.
struct Ray {
  std::array<std::uint8_t, 8> squares{};
  int size = 0;
};

// Finds the square, walks back to just behind the preceding marker (negative entries are markers),
// then copies forward to the next one. With marker, 10, 11, 12, marker and square 12, the walk
// stops at 10 and the ray is 10, 11, 12. A square the pattern lacks gives an empty ray.
Ray FullRay(const cgMoveSet& set, int square) {
  Ray ray;
  const auto& m = set.moves;
  const auto n = static_cast<int>(m.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (m[static_cast<std::size_t>(i)] == square) {
      at = i;
      break;
    }
  if (at < 0) return ray;
  int start = at;
  while (start > 0 && m[static_cast<std::size_t>(start - 1)] >= 0) --start;
  for (int i = start; i < n && m[static_cast<std::size_t>(i)] >= 0 && ray.size < 8; ++i)
    ray.squares[static_cast<std::size_t>(ray.size++)] = static_cast<std::uint8_t>(m[static_cast<std::size_t>(i)]);
  return ray;
}

}  // namespace

std::unique_ptr<std::map<int, cgMoveSet>> cgBoard::allHypotheticalMoves;

void cgBoard::_generateAllPossibleMoves() {
  static std::once_flag once;
  // Whichever caller comes first builds the patterns, and concurrent callers wait for it, so the
  // table and the map are complete once this returns.
  std::call_once(once, [] {
    auto map = std::make_unique<std::map<int, cgMoveSet>>();
    for (int p = 0; p < 64; ++p) {
      const auto from = static_cast<std::uint8_t>(p);
      // Keys are the piece code times 100 plus the square, so a queen on 12 is 512. Squares stay
      // below 64, which keeps the ranges apart; black pawns use the negative keys -100 to -163.
      map->emplace(500 + p, cgMoveSet(cgMoveGenerator::EmulateQueenAt(p), from, kQueen));
      map->emplace(200 + p, cgMoveSet(cgMoveGenerator::EmulateRookAt(p), from, kRook));
      map->emplace(400 + p, cgMoveSet(cgMoveGenerator::EmulateBishopAt(p), from, kBishop));
      map->emplace(300 + p, cgMoveSet(cgMoveGenerator::EmulateKnightAt(p), from, kKnight));
      map->emplace(600 + p, cgMoveSet(cgMoveGenerator::EmulateKingAt(p), from, kKing));
      map->emplace(100 + p, cgMoveSet(cgMoveGenerator::EmulatePawnAt(p, true), from, kPawn));
      map->emplace(-p - 100, cgMoveSet(cgMoveGenerator::EmulatePawnAt(p, false), from, -kPawn));
    }
    // These pointers stay valid because map nodes do not move, and handing the map over to
    // allHypotheticalMoves below moves just the owning pointer. Replacing or clearing that map
    // would leave gPatterns dangling.
    for (int p = 0; p < 64; ++p) {
      gPatterns[0][p] = &map->at(100 + p);
      gPatterns[1][p] = &map->at(-p - 100);
      for (int piece = 2; piece <= 6; ++piece) gPatterns[piece][p] = &map->at(piece * 100 + p);
    }
    allHypotheticalMoves = std::move(map);
  });
}

// Folds black pieces other than the pawn onto the white keys: piece -4 on 10 looks up 410, while
// piece -1 on 12 looks up -112. Piece 0 matches no key and gives null.
const cgMoveSet* cgBoard::_findMoveSetFor(int piece, int indexPosition) {
  _generateAllPossibleMoves();
  if (piece < -1) piece = -piece;
  const int key = piece > 0 ? piece * 100 + indexPosition : piece * 100 - indexPosition;
  auto it = allHypotheticalMoves->find(key);
  return it == allHypotheticalMoves->end() ? nullptr : &it->second;
}

// Reads the table without building it, so _generateAllPossibleMoves has to have run before; until
// then the entries are null.
const cgMoveSet* cgBoard::_pattern(int piece, int square) { return gPatterns[Slot(piece)][square]; }

// Walks the pattern once and appends to `out`, leaving king safety unchecked. With isEnemy set it
// also lists squares the piece merely covers: own pieces it defends and empty pawn diagonals.
void cgBoard::_collectMoves(const cgMoveSet& set, bool isEnemy, cgUnblockedMove* out, int& size,
                            int capacity) const {
  const std::int8_t piece = squares[set.from];
  const bool white = piece > 0;
  const int kind = piece < 0 ? -piece : piece;
  const bool pawn = kind == kPawn;
  const bool jumper = kind == kKing || kind == kKnight;
  // Until handiTurn moves have been played, an enemy piece still blocks the ray but is not listed
  // as a target.
  const bool capturesAllowed = static_cast<int>(moves.size()) >= handiTurn;
  auto add = [&](std::uint8_t to, std::int8_t w, cgUnblockedMove::Kind k = cgUnblockedMove::Simple,
                 std::uint8_t attacking = 0) {
    // Moves beyond the capacity are dropped silently, so `size` never exceeds it.
    if (size < capacity) out[size++] = cgUnblockedMove{set.from, to, w, k, attacking};
  };

  // rayOpen turns false at the first piece met and true again at a ray marker. pushPhase holds for
  // every kind of piece until a PawnCaptures marker, so the plain-move branch below serves sliders
  // and jumpers as well as pawn pushes.
  bool rayOpen = true;
  bool pushPhase = true;
  const std::size_t n = set.moves.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int8_t t = set.moves[i];
    // A jumper's targets are independent of one another; without this, one occupied target would
    // hide those that follow it.
    if (jumper) rayOpen = true;
    if (t == cgMoveSet::RayEnd) {
      rayOpen = true;
      continue;
    }
    if (t == cgMoveSet::PawnCaptures) {
      pushPhase = false;
      continue;
    }
    // This also stops a pawn's double step when the square directly ahead is occupied. Pawn
    // captures ignore rayOpen, as a blocked pawn can still take diagonally.
    if (pushPhase && !rayOpen) continue;
    const auto to = static_cast<std::uint8_t>(t);
    const std::int8_t target = squares[to];
    if (pushPhase && target == 0) {
      add(to, set.positionalValues[i]);
      continue;
    }
    const bool diagonal = pawn && !pushPhase;
    if (target == 0 || (target > 0) == white) {
      if (diagonal && target == 0 && to == _enPassantSquare) {
        add(to, V::AlphaBeta_Weight_Capture, cgUnblockedMove::EnPassant, _enPassantCapturesOn);
      } else if (diagonal && target == 0) {
        // A pawn cannot move to an empty diagonal but does attack it, which matters when looking
        // for squares denied to the other side.
        if (isEnemy) add(to, V::AlphaBeta_Weight_Capture);
      } else {
        // An own piece: defended, and the ray ends here.
        if (isEnemy) add(to, V::AlphaBeta_Weight_Capture);
        rayOpen = false;
      }
    } else {
      // A pawn cannot take straight ahead, so an enemy piece there just blocks it.
      if (!(pawn && pushPhase) && capturesAllowed) {
        const bool king = target == kKing || target == -kKing;
        add(to, king ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
      }
      rayOpen = false;
    }
  }
}

// Replaces the contents of unblockedMoves; entries at or past unblockedMovesSize are left over
// from earlier calls and must not be read.
void cgBoard::removeIllegalMoves(const cgMoveSet& moveSet, bool isEnemy) {
  unblockedMovesSize = 0;
  _collectMoves(moveSet, isEnemy, unblockedMoves.data(), unblockedMovesSize,
                static_cast<int>(unblockedMoves.size()));
}

// `asWhite` is the side that would capture. Both fields are reset first, so a position without a
// double pawn step just before leaves no stale square behind.
void cgBoard::_findEnPassant(bool asWhite) {
  _enPassantSquare = cgNoMoveSquare;
  _enPassantCapturesOn = cgNoMoveSquare;
  std::uint8_t from, to;
  // Plies played by the search come after the game's moves, so the latest move is in line_
  // whenever that is not empty.
  if (!line_.empty()) {
    from = line_.back().move.from;
    to = line_.back().move.to;
  } else if (!moves.empty()) {
    from = moves.back()->from;
    to = moves.back()->to;
  } else {
    return;
  }
  if (to == cgNoMoveSquare) return;
  const std::int8_t otherPawn = asWhite ? -kPawn : kPawn;
  const int step = to - from;
  if (squares[to] != otherPawn || (step != 16 && step != -16)) return;
  // The square passed over lies midway: a black pawn going 12 to 28 gives 12 + 16 - 8 = 20, a
  // white one going 52 to 36 gives 52 - 8 = 44.
  _enPassantSquare = static_cast<std::uint8_t>(to < 32 ? from + 16 - 8 : from - 8);
  _enPassantCapturesOn = to;
}


// The castlings the side's rights and pieces allow, before checks and attacked squares; the king
// has to stand on its square, and the squares between king and rook have to be empty.
cgBoard::Castlings cgBoard::_castlings(bool asWhite) const {
  const int home = asWhite ? 60 : 4;
  const std::int8_t king = asWhite ? kKing : -kKing;
  const std::int8_t rook = asWhite ? kRook : -kRook;
  auto at = [&](int s) { return squares[static_cast<std::size_t>(s)]; };
  Castlings c{home, false, false};
  if (at(home) != king) return c;
  // For white this means a rook on 63 with 61 and 62 empty; the long side below needs a rook on 56
  // with 57, 58 and 59 empty.
  c.canShort = shortCastlingRights(asWhite) && at(home + 3) == rook && at(home + 1) == 0 && at(home + 2) == 0;
  c.canLong = longCastlingRights(asWhite) && at(home - 4) == rook && at(home - 3) == 0 && at(home - 2) == 0 &&
              at(home - 1) == 0;
  return c;
}

// The placeholder record for "no move" falls into the default case and becomes a simple move whose
// squares are both cgNoMoveSquare.
cgMoveRef cgBoard::MakeListedMove(const cgUnblockedMove& m) {
  switch (m.kind) {
    case cgUnblockedMove::Castling: {
      const MoveShape s = _shapeOf(m);
      return cgNewMove<cgCastlingMove>(m.from, m.to, m.positionalVal, s.secondFrom, s.secondTo);
    }
    case cgUnblockedMove::EnPassant:
      return cgNewMove<cgEnPassantMove>(m.from, m.to, m.positionalVal, m.attackingSquare);
    default: return cgNewMove<cgSimpleMove>(m.from, m.to, m.positionalVal);
  }
}

cgMoveList cgBoard::_materialize() const {
  cgMoveList list;
  list.reserve(static_cast<std::size_t>(listed_.size));
  for (int i = 0; i < listed_.size; ++i) list.push_back(MakeListedMove(listed_.items[static_cast<std::size_t>(i)]));
  return list;
}

// Rebuilds psq_ and sets_ from the squares before listing. ListLegalMoves does not do this itself,
// so its direct callers must keep that state current.
cgMoveList cgBoard::findLegalMoves(bool asWhite) {
  ResyncRunningState();
  listed_.size = ListLegalMoves(asWhite, listed_.items.data(), kListCapacity);
  return _materialize();
}

int cgBoard::ListLegalMoves(bool asWhite, cgUnblockedMove* out, int capacity) {
  if (capacity <= 0) return 0;
  cgListing listing(*this, asWhite);
  int n = listing.CapturesByWeight(out, capacity);
  // Quiet moves go behind the captures in the remaining room: 3 captures in a capacity of 10 leave
  // 7 places from out + 3.
  n += listing.QuietByWeight(out + n, capacity - n);
  // An empty listing yields one placeholder, so for a positive capacity the result is at least 1
  // and callers must test for cgNoMoveSquare.
  if (n == 0) out[n++] = cgUnblockedMove{cgNoMoveSquare, cgNoMoveSquare, 0, cgUnblockedMove::Simple, 0};
  return n;
}

cgMoveList cgBoard::findStrictLegalMoves(bool asWhite) {
  cgMoveList list = findLegalMoves(asWhite);
  // Going from the back keeps the indices still to be visited valid after an erase. The
  // placeholder fails verifyLegality too, so here a side without moves gets an empty list.
  for (std::size_t i = list.size(); i-- > 0;)
    if (!verifyLegality(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return list;
}

int cgBoard::_findKing(bool white) const {
  const std::int8_t king = white ? kKing : -kKing;
  for (int sq = 0; sq < 64; ++sq)
    if (squares[static_cast<std::size_t>(sq)] == king) return sq;
  return -1;
}

// Looks outward from the square instead of generating the enemy's moves. For square 20 and white,
// the pawn test examines 27 and 29, from where a white pawn captures onto 20.
bool cgBoard::_attackedBy(int square, bool byWhite) const {
  const int sign = byWhite ? 1 : -1;
  const auto& tables = cgBits::kTables;
  const auto sq = static_cast<std::size_t>(square);
  auto holds = [&](int s, std::int8_t kind) { return squares[static_cast<std::size_t>(s)] == sign * kind; };
  auto anyHolds = [&](const cgBits::Targets& targets, std::int8_t kind) {
    for (int i = 0; i < targets.size; ++i)
      if (holds(targets.squares[static_cast<std::size_t>(i)], kind)) return true;
    return false;
  };
  // A pawn attacks `square` from where a pawn of the other colour on `square` would attack.
  for (cgBits::Set pawns = tables.pawnAttacks[byWhite ? 1 : 0][sq]; pawns;)
    if (holds(cgBits::PopFirst(pawns), kPawn)) return true;
  if (anyHolds(tables.knight[sq], kKnight) || anyHolds(tables.king[sq], kKing)) return true;
  for (int dir = 0; dir < 8; ++dir) {
    const cgBits::Ray& ray = cgBits::RayFrom(dir, square);
    for (int i = 0; i < ray.size; ++i) {
      const int s = ray.squares[static_cast<std::size_t>(i)];
      // The first occupied square decides the ray: either it holds a matching slider of the
      // attacking side, or it shields the square from everything behind it.
      if (squares[static_cast<std::size_t>(s)] == 0) continue;
      if (holds(s, kQueen) || holds(s, cgBits::IsOrthogonal(dir) ? kRook : kBishop)) return true;
      break;
    }
  }
  return false;
}

bool cgBoard::verifyLegality(const cgMoveRef& testMove) {
  if (!testMove || testMove->to == cgNoMoveSquare) return false;
  const std::int8_t piece = squares[testMove->from];
  const bool kingMove = piece == kKing || piece == -kKing;
  // Only a king move, or an en passant capture that lifts two pawns off one line, can expose the
  // mover's own king past what the generator already rules out.
  if (!kingMove && !testMove->AsEnPassant()) return true;
  const bool white = piece > 0;
  // The move is really played, so a king retreating along a rook's line no longer shields its new
  // square by standing on the old one. The revert below must run on every path after this.
  move(testMove);
  bool legal = true;
  // While the handicap lasts nobody captures, so nothing can take the king.
  if (static_cast<int>(moves.size()) >= handiTurn) {
    const int king = kingMove ? testMove->to : _findKing(white);
    // A board without that king counts as legal, as there is nothing to attack.
    legal = king < 0 || !_attackedBy(king, !white);
  }
  revert();
  return legal;
}

bool cgBoard::isChecked(bool asWhite) {
  ResyncRunningState();
  if (static_cast<int>(moves.size()) < handiTurn) return false;
  const int king = _findKing(asWhite);
  return king >= 0 && _attackedBy(king, !asWhite);
}

// Returns the squares before `to` on its ray, leaving out `to` itself. The first ray of a pattern
// has no leading marker, so its list starts directly with a square.
cgByteList cgBoard::_getRayIn(const cgMoveSet& mset, int to) const {
  cgByteList out;
  const auto& m = mset.moves;
  auto at = std::find(m.begin(), m.end(), static_cast<std::int8_t>(to));
  if (at == m.end()) return out;
  auto start = at;
  while (start != m.begin() && *(start - 1) != cgMoveSet::RayEnd) --start;
  if (start != m.begin()) --start;  // the ray's leading marker, kept as 255
  for (auto it = start; it != at; ++it) out.push_back(static_cast<std::uint8_t>(*it));
  return out;
}

// Unlike _getRayIn, this gives the whole ray, including the given square and those beyond it,
// without markers.
cgByteList cgBoard::_getFullRayFor(const cgMoveSet& set, int includesIndex) const {
  const Ray ray = FullRay(set, includesIndex);
  return cgByteList(ray.squares.begin(), ray.squares.begin() + ray.size);
}

// Lists where the move's attack can be met: by taking the piece on its own square or, for a
// slider, by stepping in between. The 255 marker from _getRayIn can be among the entries and is
// not a square.
cgByteList cgBoard::_getBlockAttackSquares(const cgSimpleMove& forMove) const {
  cgByteList out;
  out.push_back(forMove.from);
  const std::int8_t piece = squares[forMove.from];
  if (!IsSlider(piece)) return out;
  for (std::uint8_t s : _getRayIn(*_pattern(piece, forMove.from), forMove.to)) out.push_back(s);
  return out;
}
