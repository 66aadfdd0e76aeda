// Builds the move patterns of every piece type on every square, once.
#pragma once

#include <vector>

class cgMoveGenerator {
 public:
  static std::vector<int> EmulateBishopAt(int pos);
  static std::vector<int> EmulateRookAt(int pos);
  static std::vector<int> EmulateQueenAt(int pos);
  static std::vector<int> EmulateKnightAt(int indexPosition);
  static std::vector<int> EmulateKingAt(int indexPosition);
  static std::vector<int> EmulatePawnAt(int indexPosition, bool white);
  // Sliding rays from indexPosition, one per direction, each closed by -1.
  static std::vector<int> FindMoves(const std::vector<int>& directions, int indexPosition);

  // Whether one step `dir` from `pos` stays on the board without wrapping across a side file.
  static bool StepAllowed(int pos, int dir);
};
