// Legal-move generation: patterns filtered against the position, castling, en passant, pins,
// check evasions and king safety, ordered by weight.
#include <algorithm>
#include <mutex>

#include "chess/cg_board.h"
#include "chess/cg_move_generator.h"
#include "chess/cg_value_modifiers.h"

namespace {

using V = cgValueModifiers;

constexpr std::int8_t kPawn = 1;
constexpr std::int8_t kRook = 2;
constexpr std::int8_t kKnight = 3;
constexpr std::int8_t kBishop = 4;
constexpr std::int8_t kQueen = 5;
constexpr std::int8_t kKing = 6;

// Direct look-up of the patterns: [piece slot][square], slot 0 white pawn, 1 black pawn, then
// rook, knight, bishop, queen, king.
const cgMoveSet* gPatterns[7][64];

int Slot(int piece) {
  if (piece == 1) return 0;
  if (piece == -1) return 1;
  return (piece < 0 ? -piece : piece);
}

bool IsSlider(std::int8_t piece) {
  const int a = piece < 0 ? -piece : piece;
  return a == kRook || a == kBishop || a == kQueen;
}

std::uint64_t Bit(int square) { return std::uint64_t{1} << square; }

// Direction (0..7) of the straight line from one square to another, -1 when none.
const auto kDirection = [] {
  std::array<std::array<std::int8_t, 64>, 64> t{};
  for (auto& row : t) row.fill(-1);
  const int df[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  for (int from = 0; from < 64; ++from)
    for (int d = 0; d < 8; ++d)
      for (int f = from % 8 + df[d], r = from / 8 + dr[d]; f >= 0 && f < 8 && r >= 0 && r < 8; f += df[d], r += dr[d])
        t[static_cast<std::size_t>(from)][static_cast<std::size_t>(f + r * 8)] = static_cast<std::int8_t>(d);
  return t;
}();

// Whether b and c lie on one ray from a: only then can a slider on a pin anything on b to c.
bool SameRay(int a, int b, int c) {
  const std::int8_t d = kDirection[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  return d >= 0 && d == kDirection[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
}

// The ray of a sliding pattern that holds `square`, markers dropped.
struct Ray {
  std::array<std::uint8_t, 8> squares{};
  int size = 0;
};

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

// Castlings: king from, king to, rook from, rook to.
struct CastlingSquares {
  std::uint8_t from, to, rookFrom, rookTo;
};
constexpr CastlingSquares kWhiteLong{60, 58, 56, 59};
constexpr CastlingSquares kWhiteShort{60, 62, 63, 61};
constexpr CastlingSquares kBlackLong{4, 2, 0, 3};
constexpr CastlingSquares kBlackShort{4, 6, 7, 5};

}  // namespace

std::unique_ptr<std::map<int, cgMoveSet>> cgBoard::allHypotheticalMoves;

void cgBoard::_generateAllPossibleMoves() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto map = std::make_unique<std::map<int, cgMoveSet>>();
    for (int p = 0; p < 64; ++p) {
      const auto from = static_cast<std::uint8_t>(p);
      map->emplace(500 + p, cgMoveSet(cgMoveGenerator::EmulateQueenAt(p), from, kQueen));
      map->emplace(200 + p, cgMoveSet(cgMoveGenerator::EmulateRookAt(p), from, kRook));
      map->emplace(400 + p, cgMoveSet(cgMoveGenerator::EmulateBishopAt(p), from, kBishop));
      map->emplace(300 + p, cgMoveSet(cgMoveGenerator::EmulateKnightAt(p), from, kKnight));
      map->emplace(600 + p, cgMoveSet(cgMoveGenerator::EmulateKingAt(p), from, kKing));
      map->emplace(100 + p, cgMoveSet(cgMoveGenerator::EmulatePawnAt(p, true), from, kPawn));
      map->emplace(-p - 100, cgMoveSet(cgMoveGenerator::EmulatePawnAt(p, false), from, -kPawn));
    }
    for (int p = 0; p < 64; ++p) {
      gPatterns[0][p] = &map->at(100 + p);
      gPatterns[1][p] = &map->at(-p - 100);
      for (int piece = 2; piece <= 6; ++piece) gPatterns[piece][p] = &map->at(piece * 100 + p);
    }
    allHypotheticalMoves = std::move(map);
  });
}

const cgMoveSet* cgBoard::_findMoveSetFor(int piece, int indexPosition) {
  _generateAllPossibleMoves();
  if (piece < -1) piece = -piece;
  const int key = piece > 0 ? piece * 100 + indexPosition : piece * 100 - indexPosition;
  auto it = allHypotheticalMoves->find(key);
  return it == allHypotheticalMoves->end() ? nullptr : &it->second;
}

const cgMoveSet* cgBoard::_pattern(int piece, int square) { return gPatterns[Slot(piece)][square]; }

void cgBoard::_collectMoves(const cgMoveSet& set, bool isEnemy, cgUnblockedMove* out, int& size,
                            int capacity) const {
  const std::int8_t piece = squares[set.from];
  const bool white = piece > 0;
  const int kind = piece < 0 ? -piece : piece;
  const bool pawn = kind == kPawn;
  const bool jumper = kind == kKing || kind == kKnight;
  const bool capturesAllowed = static_cast<int>(moves.size()) >= handiTurn;
  auto add = [&](std::uint8_t to, std::int8_t w, cgUnblockedMove::Kind k = cgUnblockedMove::Simple,
                 std::uint8_t attacking = 0) {
    if (size < capacity) out[size++] = cgUnblockedMove{set.from, to, w, k, attacking};
  };

  bool rayOpen = true;
  bool pushPhase = true;
  const std::size_t n = set.moves.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int8_t t = set.moves[i];
    if (jumper) rayOpen = true;
    if (t == cgMoveSet::RayEnd) {
      rayOpen = true;
      continue;
    }
    if (t == cgMoveSet::PawnCaptures) {
      pushPhase = false;
      continue;
    }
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
        if (isEnemy) add(to, V::AlphaBeta_Weight_Capture);
      } else {
        // An own piece: defended, and the ray ends here.
        if (isEnemy) add(to, V::AlphaBeta_Weight_Capture);
        rayOpen = false;
      }
    } else {
      if (!(pawn && pushPhase) && capturesAllowed) {
        const bool king = target == kKing || target == -kKing;
        add(to, king ? V::AlphaBeta_Weight_Check : V::AlphaBeta_Weight_Capture);
      }
      rayOpen = false;
    }
  }
}

void cgBoard::removeIllegalMoves(const cgMoveSet& moveSet, bool isEnemy) {
  unblockedMovesSize = 0;
  _collectMoves(moveSet, isEnemy, unblockedMoves.data(), unblockedMovesSize,
                static_cast<int>(unblockedMoves.size()));
}

void cgBoard::_findEnPassant(bool asWhite) {
  _enPassantSquare = cgNoMoveSquare;
  _enPassantCapturesOn = cgNoMoveSquare;
  if (moves.empty()) return;
  const cgSimpleMove& last = *moves.back();
  if (last.to == cgNoMoveSquare) return;
  const std::int8_t otherPawn = asWhite ? -kPawn : kPawn;
  const int step = last.to - last.from;
  if (squares[last.to] != otherPawn || (step != 16 && step != -16)) return;
  _enPassantSquare = static_cast<std::uint8_t>(last.to < 32 ? last.from + 16 - 8 : last.from - 8);
  _enPassantCapturesOn = last.to;
}

void cgBoard::_applyPin(const cgUnblockedMove& e) {
  const std::int8_t attacker = squares[e.from];
  const bool attackerWhite = attacker > 0;
  const std::int8_t attackedKing = attackerWhite ? -kKing : kKing;
  const Ray ray = FullRay(*_pattern(attacker, e.from), e.to);
  int held = 0;
  int kingAt = -1;
  for (int i = 0; i < ray.size; ++i) {
    const std::int8_t q = squares[ray.squares[static_cast<std::size_t>(i)]];
    if (q == 0) continue;
    if (q == attackedKing) {
      kingAt = i;
      break;
    }
    // A piece of the attacker's own colour blocks the ray: nothing behind it is pinned.
    if ((q > 0) == attackerWhite) return;
    ++held;
  }
  if (kingAt < 0 || held != 1) return;
  std::uint64_t cut = 0;
  for (int i = 0; i < kingAt; ++i) cut |= Bit(ray.squares[static_cast<std::size_t>(i)]);
  int keep = 0;
  for (int i = 0; i < own_.size; ++i) {
    const cgUnblockedMove& m = own_.items[static_cast<std::size_t>(i)];
    const bool pinnedAway = (cut & Bit(m.from)) && !(cut & Bit(m.to)) && m.to != e.from;
    if (!pinnedAway) own_.items[static_cast<std::size_t>(keep++)] = m;
  }
  own_.size = keep;
}

bool cgBoard::_isKingMove(const cgUnblockedMove& m) const {
  const std::int8_t p = squares[m.from];
  return p == kKing || p == -kKing;
}

void cgBoard::_keepBlocks(std::uint64_t blockMask) {
  int keep = 0;
  for (int i = 0; i < own_.size; ++i) {
    const cgUnblockedMove& m = own_.items[static_cast<std::size_t>(i)];
    const bool blocks = (blockMask & Bit(m.to)) ||
                        (m.kind == cgUnblockedMove::EnPassant && m.attackingSquare < 64 &&
                         (blockMask & Bit(m.attackingSquare)));
    if (m.to == cgNoMoveSquare || _isKingMove(m) || blocks) own_.items[static_cast<std::size_t>(keep++)] = m;
  }
  own_.size = keep;
}

void cgBoard::_dropNonKingMoves() {
  int keep = 0;
  for (int i = 0; i < own_.size; ++i) {
    const cgUnblockedMove& m = own_.items[static_cast<std::size_t>(i)];
    if (m.to == cgNoMoveSquare || _isKingMove(m)) own_.items[static_cast<std::size_t>(keep++)] = m;
  }
  own_.size = keep;
}

cgMoveRef cgBoard::MakeListedMove(const cgUnblockedMove& m) {
  switch (m.kind) {
    case cgUnblockedMove::Castling: {
      const std::uint8_t rookFrom = m.to == 58 ? 56 : m.to == 62 ? 63 : m.to == 2 ? 0 : 7;
      const std::uint8_t rookTo = m.to == 58 ? 59 : m.to == 62 ? 61 : m.to == 2 ? 3 : 5;
      return cgNewMove<cgCastlingMove>(m.from, m.to, m.positionalVal, rookFrom, rookTo);
    }
    case cgUnblockedMove::EnPassant:
      return cgNewMove<cgEnPassantMove>(m.from, m.to, m.positionalVal, m.attackingSquare);
    default: return cgNewMove<cgSimpleMove>(m.from, m.to, m.positionalVal);
  }
}

cgMoveList cgBoard::_materialize() const {
  cgMoveList list;
  list.reserve(static_cast<std::size_t>(own_.size));
  for (int i = 0; i < own_.size; ++i) list.push_back(MakeListedMove(own_.items[static_cast<std::size_t>(i)]));
  return list;
}

cgMoveList cgBoard::findLegalMoves(bool asWhite) {
  _generate(asWhite);
  return _materialize();
}

int cgBoard::ListLegalMoves(bool asWhite, cgUnblockedMove* out, int capacity) {
  _generate(asWhite);
  const int n = std::min(own_.size, capacity);
  std::copy(own_.items.begin(), own_.items.begin() + n, out);
  return n;
}

void cgBoard::_generate(bool asWhite) {
  _findEnPassant(asWhite);
  own_.size = 0;
  enemy_.size = 0;
  const std::int8_t king = asWhite ? kKing : -kKing;
  int ownKing = -1;
  for (int sq = 0; sq < 64; ++sq) {
    const std::int8_t p = squares[static_cast<std::size_t>(sq)];
    if (p == 0) continue;
    if (p == king && ownKing < 0) ownKing = sq;
    MoveBuffer& buf = (p > 0) == asWhite ? own_ : enemy_;
    _collectMoves(*_pattern(p, sq), &buf == &enemy_, buf.items.data(), buf.size, kListCapacity);
  }

  const std::int8_t rook = asWhite ? kRook : -kRook;
  const CastlingSquares& lc = asWhite ? kWhiteLong : kBlackLong;
  const CastlingSquares& sc = asWhite ? kWhiteShort : kBlackShort;
  const bool kingHome = squares[lc.from] == king;
  bool canShort = kingHome && shortCastlingRights(asWhite) && squares[sc.rookFrom] == rook &&
                  squares[sc.rookTo] == 0 && squares[sc.to] == 0;
  bool canLong = kingHome && longCastlingRights(asWhite) && squares[lc.rookFrom] == rook &&
                 squares[lc.rookFrom + 1] == 0 && squares[lc.to] == 0 && squares[lc.rookTo] == 0;

  bool inCheck = false;
  // Squares the opponent reaches, for the king's safety below (a pawn's push reaches nothing).
  std::uint64_t reached = 0;
  for (int i = 0; i < enemy_.size; ++i) {
    const cgUnblockedMove e = enemy_.items[static_cast<std::size_t>(i)];
    const std::int8_t p = squares[e.from];
    if (!((p == kPawn || p == -kPawn) && (e.to - e.from) % 8 == 0)) reached |= Bit(e.to);
    const std::int8_t target = squares[e.to];
    if (target == king) {
      inCheck = true;
      canShort = canLong = false;
      continue;
    }
    if (target != 0 && ownKing >= 0 && IsSlider(squares[e.from]) && SameRay(e.from, e.to, ownKing)) _applyPin(e);
    if (e.to == sc.rookTo || e.to == sc.to) canShort = false;
    if (e.to == lc.to || e.to == lc.rookTo) canLong = false;
  }
  if (canLong) own_.push({lc.from, lc.to, V::AlphaBeta_Weight_LongCastle, cgUnblockedMove::Castling, 0});
  if (canShort) own_.push({sc.from, sc.to, V::AlphaBeta_Weight_ShortCastle, cgUnblockedMove::Castling, 0});

  // Highest weight first; equal weights keep the generation order. The generation index in the
  // key makes every key distinct; the lists are short, and std::stable_sort would take a heap
  // buffer at every node.
  {
    std::array<std::uint32_t, kListCapacity> keys;
    const auto n = static_cast<std::size_t>(own_.size);
    for (std::size_t i = 0; i < n; ++i)
      keys[i] = static_cast<std::uint32_t>(127 - own_.items[i].positionalVal) << 16 | static_cast<std::uint32_t>(i);
    for (std::size_t i = 1; i < n; ++i) {
      const std::uint32_t k = keys[i];
      std::size_t j = i;
      for (; j > 0 && keys[j - 1] > k; --j) keys[j] = keys[j - 1];
      keys[j] = k;
    }
    std::array<cgUnblockedMove, kListCapacity> sorted;
    for (std::size_t i = 0; i < n; ++i) sorted[i] = own_.items[keys[i] & 0xFFFF];
    std::copy(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n), own_.items.begin());
  }

  // The king may not step onto a square the opponent reaches.
  int keep = 0;
  for (int i = 0; i < own_.size; ++i) {
    const cgUnblockedMove& m = own_.items[static_cast<std::size_t>(i)];
    if (!(_isKingMove(m) && (reached & Bit(m.to)))) own_.items[static_cast<std::size_t>(keep++)] = m;
  }
  own_.size = keep;

  const cgUnblockedMove marker{cgNoMoveSquare, cgNoMoveSquare, 0, cgUnblockedMove::Simple, 0};
  if (own_.size == 0) own_.push(marker);
  if (!inCheck) return;

  int checkers = 0;
  cgUnblockedMove checker;
  for (int i = 0; i < enemy_.size; ++i) {
    const cgUnblockedMove& e = enemy_.items[static_cast<std::size_t>(i)];
    if (squares[e.to] == king) {
      ++checkers;
      checker = e;
    }
  }
  if (checkers == 1) {
    std::uint64_t blocks = Bit(checker.from);
    if (IsSlider(squares[checker.from]))
      for (std::uint8_t s : _getRayIn(*_pattern(squares[checker.from], checker.from), checker.to))
        if (s < 64) blocks |= Bit(s);
    _keepBlocks(blocks);
  } else {
    _dropNonKingMoves();
  }
  if (own_.size == 0) own_.push(marker);
}

cgMoveList cgBoard::findStrictLegalMoves(bool asWhite) {
  cgMoveList list = findLegalMoves(asWhite);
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

bool cgBoard::_attackedBy(int square, bool byWhite) const {
  const int sign = byWhite ? 1 : -1;
  // Pawns: a white pawn attacks up the board (towards index 0), a black one down.
  for (int d : {7, 9}) {
    const int from = byWhite ? square + d : square - d;
    if (from < 0 || from > 63) continue;
    if (squares[static_cast<std::size_t>(from)] != sign * kPawn) continue;
    if (cgMoveGenerator::StepAllowed(from, square - from)) return true;
  }
  for (std::int8_t t : gPatterns[kKnight][square]->moves)
    if (squares[static_cast<std::size_t>(t)] == sign * kKnight) return true;
  for (std::int8_t t : gPatterns[kKing][square]->moves)
    if (squares[static_cast<std::size_t>(t)] == sign * kKing) return true;
  auto slides = [&](int patternSlot, std::int8_t other) {
    bool rayOpen = true;
    for (std::int8_t t : gPatterns[patternSlot][square]->moves) {
      if (t < 0) {
        rayOpen = true;
        continue;
      }
      if (!rayOpen) continue;
      const std::int8_t q = squares[static_cast<std::size_t>(t)];
      if (q == 0) continue;
      if (q == sign * other || q == sign * kQueen) return true;
      rayOpen = false;
    }
    return false;
  };
  return slides(kRook, kRook) || slides(kBishop, kBishop);
}

bool cgBoard::verifyLegality(const cgMoveRef& testMove) {
  if (!testMove || testMove->to == cgNoMoveSquare) return false;
  const std::int8_t piece = squares[testMove->from];
  const bool kingMove = piece == kKing || piece == -kKing;
  // Only a king move, or an en passant capture that lifts two pawns off one line, can expose the
  // mover's own king past what the generator already rules out.
  if (!kingMove && !testMove->AsEnPassant()) return true;
  const bool white = piece > 0;
  move(testMove);
  bool legal = true;
  // While the handicap lasts nobody captures, so nothing can take the king.
  if (static_cast<int>(moves.size()) >= handiTurn) {
    const int king = kingMove ? testMove->to : _findKing(white);
    legal = king < 0 || !_attackedBy(king, !white);
  }
  revert();
  return legal;
}

bool cgBoard::isChecked(bool asWhite) {
  if (static_cast<int>(moves.size()) < handiTurn) return false;
  const int king = _findKing(asWhite);
  return king >= 0 && _attackedBy(king, !asWhite);
}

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

cgByteList cgBoard::_getFullRayFor(const cgMoveSet& set, int includesIndex) const {
  const Ray ray = FullRay(set, includesIndex);
  return cgByteList(ray.squares.begin(), ray.squares.begin() + ray.size);
}

cgByteList cgBoard::_getBlockAttackSquares(const cgSimpleMove& forMove) const {
  cgByteList out;
  out.push_back(forMove.from);
  const std::int8_t piece = squares[forMove.from];
  if (!IsSlider(piece)) return out;
  for (std::uint8_t s : _getRayIn(*_pattern(piece, forMove.from), forMove.to)) out.push_back(s);
  return out;
}
