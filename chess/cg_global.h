// Square names, the direction and border lists that the pattern builder tests steps against, and
// text forms of squares and moves for logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chess/cg_simple_move.h"

class cgGlobal {
 public:
  // "a8" ... "h1" for 0..63, then the out-of-board name at 64.
  static inline const std::vector<std::string> SquareNames = [] {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
      names.push_back(std::string(1, static_cast<char>('a' + i % 8)) +
                      std::string(1, static_cast<char>('8' - i / 8)));
    names.push_back("Out ouf bounds");
    return names;
  }();

  // Steps that leave the board across the a-file and across the h-file.
  static inline const std::vector<int> LeftDir = {-9, -1, 7};
  static inline const std::vector<int> RightDir = {-7, 1, 9};
  // The top and bottom edges are left to the board-range test; these two are kept for symmetry.
  static inline const std::vector<int> TopDir = {-9, -8, -7};
  static inline const std::vector<int> BotDir = {7, 8, 9};

  static inline const std::vector<int> LeftBorder = {0, 8, 16, 24, 32, 40, 48, 56};
  static inline const std::vector<int> RightBorder = {7, 15, 23, 31, 39, 47, 55, 63};
  static inline const std::vector<int> TopBorder = {0, 1, 2, 3, 4, 5, 6, 7};
  static inline const std::vector<int> BotBorder = {56, 57, 58, 59, 60, 61, 62, 63};
  static inline const std::vector<int> WhitePawnRow = {48, 49, 50, 51, 52, 53, 54, 55};
  static inline const std::vector<int> BlackPawnRow = {8, 9, 10, 11, 12, 13, 14, 15};

  static std::string MoveToString(const cgSimpleMove* move);
  static std::string MoveToString(const cgMoveRef& move) { return MoveToString(move.get()); }
  static std::string PosToString(int indexPos);
  static int IndexFromCellName(const std::string& p);
  static std::string ListToString(const std::vector<int>& list);
  static std::string ListToString(const cgMoveList& list);
  static std::string ListToString(const std::vector<std::int8_t>& list);
};
