/*
 * Converts squares, moves and lists to text, and square names back to indexes, all by way of
 * SquareNames.
 */
#include "chess/cg_global.h"

std::string cgGlobal::MoveToString(const cgSimpleMove* move) {
  if (!move) return "";
  return PosToString(move->from) + "->" + PosToString(move->to);
}

std::string cgGlobal::PosToString(int indexPos) {
  // 64 is let through on purpose of the table's last entry, the out-of-board name; anything beyond
  // gives "no".
  if (indexPos < 0 || indexPos > 64) return "no";
  return SquareNames[static_cast<std::size_t>(indexPos)];
}

// An unknown name gives 0, which is also the index of "a8", so the result alone can't tell them
// apart.
int cgGlobal::IndexFromCellName(const std::string& p) {
  for (std::size_t i = 0; i < SquareNames.size(); ++i)
    if (SquareNames[i] == p) return static_cast<int>(i);
  return 0;
}

std::string cgGlobal::ListToString(const std::vector<int>& list) {
  std::string out;
  for (int v : list) out += "[" + std::to_string(v) + "] ";
  return out;
}

std::string cgGlobal::ListToString(const cgMoveList& list) {
  std::string out;
  // A null entry prints as an empty move with zero values.
  for (const auto& m : list)
    out += "[" + MoveToString(m) + " (" + std::to_string(m ? m->val : 0) + ")(" +
           std::to_string(m ? m->positionalVal : 0) + ")] ";
  return out;
}

std::string cgGlobal::ListToString(const std::vector<std::int8_t>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if ((i + 1) % 8 == 0) out += "\n";
    out += "[" + std::to_string(list[i]) + "]";
  }
  return out;
}
