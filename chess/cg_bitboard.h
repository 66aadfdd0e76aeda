// Square sets as 64-bit masks (bit i = square i, a8 = 0 ... h1 = 63) and the step tables of the
// fast listing, laid out in the same order as the move patterns so that moves come out in the
// patterns' order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace cgBits {

using Set = std::uint64_t;
// The squares of each piece code -6..6 at index code + 6 (index 6: the empty squares), then all
// white pieces at kWhite and all black ones at kBlack (kNoSide: scratch for the empty code).
using PieceSets = std::array<Set, 16>;
constexpr std::size_t kWhite = 13, kBlack = 14, kNoSide = 15;
constexpr std::size_t SideSlot(int code) { return code > 0 ? kWhite : code < 0 ? kBlack : kNoSide; }

constexpr Set Bit(int square) { return Set{1} << square; }
constexpr Set kFileA = 0x0101010101010101ULL;
constexpr Set kFileH = 0x8080808080808080ULL;

// The eight steps in the queen's pattern order; the rook uses 1, 3, 4, 6 and the bishop 0, 2, 5, 7.
constexpr int kSteps[8] = {-9, -8, -7, -1, 1, 7, 8, 9};
constexpr int kRookDirs[4] = {1, 3, 4, 6};
constexpr int kBishopDirs[4] = {0, 2, 5, 7};
constexpr bool IsOrthogonal(int dir) { return dir == 1 || dir == 3 || dir == 4 || dir == 6; }

// One step from `square`: stays on the board and does not wrap across the a- or h-file.
constexpr bool StepAllowed(int square, int step) {
  const int file = square % 8;
  if (file == 0 && (step == -9 || step == -1 || step == 7)) return false;
  if (file == 7 && (step == -7 || step == 1 || step == 9)) return false;
  return square + step >= 0 && square + step <= 63;
}

struct Ray {
  std::array<std::uint8_t, 7> squares{};
  std::uint8_t size = 0;
};

struct Targets {
  std::array<std::uint8_t, 8> squares{};
  std::uint8_t size = 0;
};

struct Tables {
  // rays[dir][square]: the squares walked from `square`, nearest first; rayMasks the same as a set.
  std::array<std::array<Ray, 64>, 8> rays{};
  std::array<std::array<Set, 64>, 8> rayMasks{};
  std::array<Targets, 64> knight{};
  std::array<Targets, 64> king{};
  std::array<Set, 64> knightMasks{};
  std::array<Set, 64> kingMasks{};
  // The squares a pawn on `square` attacks: [0] white (up the board), [1] black.
  std::array<std::array<Set, 64>, 2> pawnAttacks{};
  // Every square on a rook's [0] or a bishop's [1] lines from `square`, blocking ignored.
  std::array<std::array<Set, 64>, 2> lines{};
  // steps[from][to]: how many steps along a line lead from `from` to `to` (both on one line).
  std::array<std::array<std::uint8_t, 64>, 64> steps{};
};

// A knight's jumps as three single steps each, in the knight's pattern order.
inline constexpr int kKnightPaths[8][3] = {{-8, -8, -1}, {-8, -8, 1}, {-1, -1, -8}, {-1, -1, 8},
                                           {8, 8, 1},    {8, 8, -1},  {1, 1, -8},   {1, 1, 8}};

// Where the knight's jump `path` (0..7) from `square` lands, or -1 off the board.
constexpr int KnightJump(int square, int path) {
  for (int step : kKnightPaths[path]) {
    if (!StepAllowed(square, step)) return -1;
    square += step;
  }
  return square;
}

constexpr Tables BuildTables() {
  Tables t{};
  for (int s = 0; s < 64; ++s) {
    for (int d = 0; d < 8; ++d) {
      Ray& ray = t.rays[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)];
      for (int cur = s; StepAllowed(cur, kSteps[d]);) {
        cur += kSteps[d];
        ray.squares[ray.size++] = static_cast<std::uint8_t>(cur);
        t.steps[static_cast<std::size_t>(s)][static_cast<std::size_t>(cur)] = ray.size;
        t.rayMasks[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)] |= Bit(cur);
        t.lines[IsOrthogonal(d) ? 0 : 1][static_cast<std::size_t>(s)] |= Bit(cur);
      }
      if (StepAllowed(s, kSteps[d])) {
        Targets& k = t.king[static_cast<std::size_t>(s)];
        k.squares[k.size++] = static_cast<std::uint8_t>(s + kSteps[d]);
        t.kingMasks[static_cast<std::size_t>(s)] |= Bit(s + kSteps[d]);
      }
    }
    for (int path = 0; path < 8; ++path) {
      const int cur = KnightJump(s, path);
      if (cur < 0) continue;
      Targets& n = t.knight[static_cast<std::size_t>(s)];
      n.squares[n.size++] = static_cast<std::uint8_t>(cur);
      t.knightMasks[static_cast<std::size_t>(s)] |= Bit(cur);
    }
    for (int step : {-7, -9})
      if (StepAllowed(s, step)) t.pawnAttacks[0][static_cast<std::size_t>(s)] |= Bit(s + step);
    for (int step : {7, 9})
      if (StepAllowed(s, step)) t.pawnAttacks[1][static_cast<std::size_t>(s)] |= Bit(s + step);
  }
  return t;
}

inline constexpr Tables kTables = BuildTables();

inline const Ray& RayFrom(int dir, int square) {
  return kTables.rays[static_cast<std::size_t>(dir)][static_cast<std::size_t>(square)];
}
inline Set RayMask(int dir, int square) {
  return kTables.rayMasks[static_cast<std::size_t>(dir)][static_cast<std::size_t>(square)];
}

// The square of `set` nearest along `dir` (set not empty): rays of positive steps run up the
// indices, the others down.
inline int Nearest(int dir, Set set) {
  return kSteps[dir] > 0 ? std::countr_zero(set) : 63 - std::countl_zero(set);
}

// The squares the pawns of one colour attack: white ones up the board, black ones down.
constexpr Set PawnAttacks(Set pawns, bool white) {
  return white ? ((pawns >> 7) & ~kFileA) | ((pawns >> 9) & ~kFileH)
               : ((pawns << 7) & ~kFileH) | ((pawns << 9) & ~kFileA);
}

inline int PopFirst(Set& set) {
  const int s = std::countr_zero(set);
  set &= set - 1;
  return s;
}

// Every square reached from `from` along step S through `empty` squares, the first occupied one
// included (parallel prefix fill of all sliders at once).
template <int S>
Set SlideFill(Set from, Set empty) {
  constexpr Set wrap = (S == 1 || S == 9 || S == -7) ? ~kFileA : (S == -1 || S == -9 || S == 7) ? ~kFileH : ~Set{0};
  auto shift = [](Set b, int n) { return n > 0 ? b << n : b >> -n; };
  empty &= wrap;
  from |= empty & shift(from, S);
  empty &= shift(empty, S);
  from |= empty & shift(from, 2 * S);
  empty &= shift(empty, 2 * S);
  from |= empty & shift(from, 4 * S);
  return shift(from, S) & wrap;
}

// A slider's reach from one square in a single pass, the first occupied square of each line
// included: a line with one square per rank (file, diagonal) is walked both ways at once by a
// subtraction on the line and on its mirror (the ranks in reverse byte order); a rank by table.
struct LineMasks {
  // [0] file, [1] the a8-h1 diagonal, [2] the h8-a1 one; the square itself excluded.
  std::array<std::array<Set, 64>, 3> masks{};
  // rank[file][occupancy of the rank]: the files a rook on `file` reaches along it.
  std::array<std::array<std::uint8_t, 256>, 8> rank{};
};

constexpr LineMasks BuildLineMasks() {
  LineMasks t{};
  for (int s = 0; s < 64; ++s) {
    const auto i = static_cast<std::size_t>(s);
    t.masks[0][i] = kTables.rayMasks[1][i] | kTables.rayMasks[6][i];
    t.masks[1][i] = kTables.rayMasks[0][i] | kTables.rayMasks[7][i];
    t.masks[2][i] = kTables.rayMasks[2][i] | kTables.rayMasks[5][i];
  }
  for (int file = 0; file < 8; ++file) {
    for (int occ = 0; occ < 256; ++occ) {
      int reach = 0;
      for (int f = file + 1; f < 8; ++f) {
        reach |= 1 << f;
        if (occ >> f & 1) break;
      }
      for (int f = file - 1; f >= 0; --f) {
        reach |= 1 << f;
        if (occ >> f & 1) break;
      }
      t.rank[static_cast<std::size_t>(file)][static_cast<std::size_t>(occ)] = static_cast<std::uint8_t>(reach);
    }
  }
  return t;
}

inline constexpr LineMasks kLineMasks = BuildLineMasks();

inline Set LineReach(Set occupied, Set mask, int square) {
  Set forward = occupied & mask;
  Set reverse = __builtin_bswap64(forward);
  forward -= Bit(square);
  reverse -= __builtin_bswap64(Bit(square));
  forward ^= __builtin_bswap64(reverse);
  return forward & mask;
}

inline Set StraightReach(Set occupied, int square) {
  const auto s = static_cast<std::size_t>(square);
  const int shift = square & ~7;
  const Set rank = Set{kLineMasks.rank[s & 7][(occupied >> shift) & 0xFF]} << shift;
  return rank | LineReach(occupied, kLineMasks.masks[0][s], square);
}

inline Set DiagonalReach(Set occupied, int square) {
  const auto s = static_cast<std::size_t>(square);
  return LineReach(occupied, kLineMasks.masks[1][s], square) | LineReach(occupied, kLineMasks.masks[2][s], square);
}

}  // namespace cgBits
