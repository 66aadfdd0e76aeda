// The rules every knight's-tour stage string obeys, checked square by square, so a data test can
// name the first broken rule of a row.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "knighttour/knight_stage_generator.h"

namespace stage_rules {

// The centre count is a part of the blocked count, not an addition to it.
struct Counts {
  int targets = 0;
  int blocked = 0;
  int centreBlocked = 0;
};

inline Counts CountOf(const std::string& board) {
  Counts c;
  for (int i = 0; i < 64 && i < static_cast<int>(board.size()); ++i) {
    // Position 0 is a8 and 63 is h1, so y runs against the index: position 11 gives x = 3 and y =
    // 7 - 1 = 6, which is d7.
    int x = i % 8, y = 7 - i / 8;
    if (board[static_cast<size_t>(i)] == '1') ++c.targets;
    if (board[static_cast<size_t>(i)] == '2') {
      ++c.blocked;
      // Columns and rows 2 to 5 are the sixteen squares from c3 to f6.
      if (x >= 2 && x <= 5 && y >= 2 && y <= 5) ++c.centreBlocked;
    }
  }
  return c;
}

// An empty string gives no parts, and a separator at the very end adds no empty part. A stage that
// stops after its second '&' therefore yields two fields and is refused by the field count.
inline std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

// "" when the stage keeps every rule, else the first rule it breaks.
inline std::string Broken(const std::string& stage, int moves) {
  auto fields = SplitOn(stage, '&');
  if (fields.size() != 3) return "not three fields";
  if (fields[0] != std::to_string(moves)) return "move count " + fields[0];
  const std::string& board = fields[1];
  // The length must be settled before the loops below index all 64 squares.
  if (board.size() != 64) return "board of " + std::to_string(board.size()) + " squares";
  int starts = 0, start = -1;
  for (int i = 0; i < 64; ++i) {
    char c = board[static_cast<size_t>(i)];
    if (c < '0' || c > '3') return "square " + std::to_string(i) + " holds " + std::string(1, c);
    if (c == '3') ++starts, start = i;
  }
  if (starts != 1) return std::to_string(starts) + " starts";
  auto plies = SplitOn(fields[2], ' ');
  if (static_cast<int>(plies.size()) != moves) return std::to_string(plies.size()) + " plies";
  std::string at = knighttour::KnightStageGenerator::SquareName(start % 8, 7 - start / 8);
  std::vector<bool> landed(64, false);
  // The start counts as landed on, so a ply that returns to it is reported as landing twice.
  landed[static_cast<size_t>(start)] = true;
  for (size_t k = 0; k < plies.size(); ++k) {
    const std::string& p = plies[k];
    // The size is tested first, so the fixed positions read here and below exist. The expected
    // shape is that of Nh8_Ng6.
    if (p.size() != 7 || p[0] != 'N' || p[3] != '_' || p[4] != 'N') return "ply '" + p + "'";
    // The name in at is always a square on the board, so matching it also proves the ply's origin
    // is in range. That leaves only the landing square for the range test below.
    if (p.substr(1, 2) != at) return "ply " + p + " does not start at " + at;
    int fx = p[1] - 'a', fy = p[2] - '1', tx = p[5] - 'a', ty = p[6] - '1';
    if (tx < 0 || tx > 7 || ty < 0 || ty > 7) return "ply " + p + " leaves the board";
    int dx = tx - fx < 0 ? fx - tx : tx - fx, dy = ty - fy < 0 ? fy - ty : ty - fy;
    if (!((dx == 1 && dy == 2) || (dx == 2 && dy == 1))) return "ply " + p + " is no knight move";
    int to = knighttour::KnightStageGenerator::SquareIndex(tx, ty);
    char c = board[static_cast<size_t>(to)];
    if (c == '2') return "ply " + p + " lands on a blocked square";
    if (landed[static_cast<size_t>(to)]) return "ply " + p + " lands twice";
    // The first landing must be a plain square and the last must be a target; those in between may
    // be either.
    if (k == 0 && c != '0') return "first ply " + p + " lands on a marked square";
    if (k + 1 == plies.size() && c != '1') return "last ply " + p + " misses a target";
    landed[static_cast<size_t>(to)] = true;
    at = p.substr(5, 2);
  }
  for (int i = 0; i < 64; ++i)
    if (board[static_cast<size_t>(i)] == '1' && !landed[static_cast<size_t>(i)]) return "target never landed on";
  return "";
}

}  // namespace stage_rules
