// Test-only: the fields of a FEN text that the test boards read, with the engine's piece codes
// and square numbers (a8 = 0 ... h1 = 63).
#pragma once

#include <array>
#include <cctype>
#include <sstream>
#include <string>

namespace chess_test {

struct FenFields {
  std::array<int, 64> pieces{};
  bool whiteToMove = true;
  std::string castling = "-";
  int enPassant = -1;  // the square a pawn that just stepped twice passed over
};

inline int SquareIndex(const std::string& name) { return (name[0] - 'a') + ('8' - name[1]) * 8; }

inline FenFields ReadFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, ep = "-";
  FenFields f;
  in >> placement >> side >> f.castling >> ep;
  int i = 0;
  for (char c : placement) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/') continue;
    if (std::isdigit(u)) {
      i += c - '0';
      continue;
    }
    static const std::string kinds = "prnbqk";
    const int kind = static_cast<int>(kinds.find(static_cast<char>(std::tolower(u)))) + 1;
    f.pieces[static_cast<std::size_t>(i++)] = std::isupper(u) ? kind : -kind;
  }
  f.whiteToMove = side != "b";
  if (ep != "-") f.enPassant = SquareIndex(ep);
  return f;
}

}  // namespace chess_test
