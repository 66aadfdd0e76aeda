/*
 * Computes where each kind of piece could go from a square on an empty board, as lists of square
 * indexes with negative markers between groups. Sliding pieces repeat a step through FindMoves
 * until StepAllowed refuses it, the king takes each step once, and knight jumps come from cgBits.
 * Occupied squares play no part here.
 */
#include "chess/cg_move_generator.h"

#include <algorithm>

#include "chess/cg_bitboard.h"
#include "chess/cg_global.h"

namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

const std::vector<int> kBishopDirs = {-9, -7, 7, 9};
const std::vector<int> kRookDirs = {-8, -1, 1, 8};
const std::vector<int> kQueenDirs = {-9, -8, -7, -1, 1, 7, 8, 9};

}  // namespace

// Indexes run on from one row to the next, so 7 (h8) plus 1 would land on 8 (a7); the border lists
// refuse that.
bool cgMoveGenerator::StepAllowed(int pos, int dir) {
  if (Contains(cgGlobal::LeftBorder, pos) && Contains(cgGlobal::LeftDir, dir)) return false;
  if (Contains(cgGlobal::RightBorder, pos) && Contains(cgGlobal::RightDir, dir)) return false;
  // A negative sum becomes a huge unsigned number, so one comparison covers both ends.
  return static_cast<unsigned>(pos + dir) <= 63u;
}

std::vector<int> cgMoveGenerator::FindMoves(const std::vector<int>& directions, int indexPosition) {
  std::vector<int> out;
  for (int d : directions) {
    int cur = indexPosition;
    while (StepAllowed(cur, d)) {
      cur += d;
      out.push_back(cur);
    }
    // Added even for an empty ray: a rook on 0 gives -1, -1, then 1 to 7 and -1, then 8 to 56 and
    // -1.
    out.push_back(-1);
  }
  return out;
}

std::vector<int> cgMoveGenerator::EmulateBishopAt(int pos) { return FindMoves(kBishopDirs, pos); }
std::vector<int> cgMoveGenerator::EmulateRookAt(int pos) { return FindMoves(kRookDirs, pos); }
std::vector<int> cgMoveGenerator::EmulateQueenAt(int pos) { return FindMoves(kQueenDirs, pos); }

std::vector<int> cgMoveGenerator::EmulateKingAt(int indexPosition) {
  std::vector<int> out;
  for (int d : kQueenDirs)
    if (StepAllowed(indexPosition, d)) out.push_back(indexPosition + d);
  return out;
}

std::vector<int> cgMoveGenerator::EmulateKnightAt(int indexPosition) {
  std::vector<int> out;
  for (int path = 0; path < 8; ++path)
    if (const int to = cgBits::KnightJump(indexPosition, path); to >= 0) out.push_back(to);
  return out;
}

// Pushes come first, then -2, then the captures. A white pawn on 52 gives 44, 36, -1, -2, 45, 43;
// on 44, off its home row, it gives 36, -2, 37, 35.
std::vector<int> cgMoveGenerator::EmulatePawnAt(int indexPosition, bool white) {
  const int forward = white ? -8 : 8;
  const auto& homeRow = white ? cgGlobal::WhitePawnRow : cgGlobal::BlackPawnRow;
  const int diagonals[2] = {white ? -7 : 7, white ? -9 : 9};
  std::vector<int> out;
  const int ahead = indexPosition + forward;
  if (ahead >= 0 && ahead <= 63) out.push_back(ahead);
  if (Contains(homeRow, indexPosition)) {
    out.push_back(indexPosition + 2 * forward);
    out.push_back(-1);
  }
  out.push_back(-2);
  for (int d : diagonals)
    if (StepAllowed(indexPosition, d)) out.push_back(indexPosition + d);
  return out;
}
