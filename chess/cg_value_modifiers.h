// Material values, castling terms, move-ordering weights and the square tables of the
// evaluation. Tables are indexed by square (a8 = 0 ... h1 = 63) for both colours alike.
#pragma once

#include <array>
#include <cstdint>

// Supplies the constants from which the score and the move order are built. cgPieceSquareValues
// adds a piece's material to its square bonus and negates the sum for black. Bonuses run from -20
// to 30, so where one piece stands counts for far less than a pawn. Queen and king have no table
// and are worth the same on every square.
class cgValueModifiers {
 public:
  using Table = std::array<std::int8_t, 64>;

  static constexpr int Value_Pawn = 1000;
  static constexpr int Value_Rook = 5000;
  static constexpr int Value_Knight = 3000;
  static constexpr int Value_Bishop = 3050;
  static constexpr int Value_Queen = 9000;
  // Exceeds the 39100 that the rest of a starting army adds up to (8000 + 10000 + 6000 + 6100 +
  // 9000), so that material cannot make up for a king.
  static constexpr int Value_King = 50000;
  static constexpr short Value_CastlingShortRights = 22;
  static constexpr short Value_CastlingLongRights = 15;
  static constexpr std::int8_t Value_Castle = 85;

  // The largest value an int8 holds, so no other weight of this type can rank above a capture.
  static constexpr std::int8_t AlphaBeta_Weight_Capture = 127;
  static constexpr std::int8_t AlphaBeta_Weight_LongCastle = 30;
  static constexpr std::int8_t AlphaBeta_Weight_ShortCastle = 30;
  static constexpr std::int8_t AlphaBeta_Weight_Check = 50;
  static constexpr std::int8_t AlphaBeta_Strong_Delineation = 20;

  // clang-format off
  static constexpr Table Positions_Pawn = {
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      3,  3,  5,  5,  5,  5,  3,  3,
      0,  3, 12, 15, 23, 12,  5,  0,
      0,  0, 15, 15, 22, 12,  7,  0,
      5,  5, 15, 15, 15, 15,  5,  5,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0};

  // Only the first and last rows carry a bonus: a rook going from a1 (56) to d1 (59) gains 18 and
  // loses it again on leaving for d4.
  static constexpr Table Positions_Rook = {
      0,  5, 15, 18, 18, 15,  5,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  0,  0,  0,  0,  0,  0,  0,
      0,  5,  7, 18, 18,  7,  5,  0};

  // Black reads the same rows without a flip: a knight of either colour gets 25 on f6 (21) and 15
  // on f3 (45).
  static constexpr Table Positions_Knight = {
      0, -5,  0,  0,  0,  0, -5,  0,
      0,  0,  0,  5,  5,  0,  0,  0,
      0,  5, 25, 15, 15, 25,  5,  0,
      0,  5, 15, 30, 30, 15,  5,  0,
      0,  5, 15, 30, 30, 15,  5,  0,
      0,  5, 15, 15, 15, 15,  5,  0,
      0,  0,  0,  5,  5,  0,  0,  0,
      0, -5,  0,  0,  0,  0, -5,  0};

  // cgQuietGain and cgRayGain store differences between two entries in a signed byte, so the
  // spread within a table must not pass 127. Here it is 45, from -20 to 25.
  static constexpr Table Positions_Bishop = {
    -20,  0,  0,  0,  0,  0,  0,-20,
      0, 22,  5,  5,  5,  5, 22,  0,
     10,  0, 12, 15, 15, 12,  5, 10,
      5, 10, 12, 25, 25, 12, 10,  5,
      5, 10, 12, 25, 25, 12, 10,  5,
     10,  5, 12, 12, 15, 12,  5, 10,
      0, 22,  5,  5,  5,  5, 22,  0,
    -20,  0,  0,-10,  0,-10,  0,-20};
  // clang-format on
};
