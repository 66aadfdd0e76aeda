#include "play/kifu_notation.h"

#include <gtest/gtest.h>

using namespace KifuNotation;
using PT = ChessPieceType;

namespace {

struct PlyCase {
  const char* name;
  PT mover;
  int ox, oy, mx, my;
  bool castling, kingSide;
  bool captures;
  PlyCapture captured;
  const char* promotion;  // letter appended after the ply, or ""
  const char* text;
};

}  // namespace

TEST(KifuNotation, EveryKindOfPlyWritesAndReadsBack) {
  const PlyCase cases[] = {
      {"quiet pawn", PT::Pawn, 4, 1, 4, 3, false, false, false, {}, "", "Pe2_Pe4"},
      {"quiet knight", PT::Knight, 6, 0, 5, 2, false, false, false, {}, "", "Ng1_Nf3"},
      {"capture", PT::Pawn, 4, 3, 3, 4, false, false, true, {PT::Pawn, 3, 4}, "", "Pe4_Pd5_Pd5"},
      {"en passant", PT::Pawn, 4, 4, 3, 5, false, false, true, {PT::Pawn, 3, 4}, "", "Pe5_Pd6_Pd5"},
      {"castle short", PT::King, 4, 0, 6, 0, true, true, false, {}, "", "O-O"},
      {"castle long", PT::King, 4, 7, 2, 7, true, false, false, {}, "", "O-O-O"},
      {"promotion", PT::Pawn, 4, 6, 4, 7, false, false, false, {}, "Q", "Pe7_Pe8=Q"},
      {"promotion with capture", PT::Pawn, 4, 6, 3, 7, false, false, true, {PT::Rook, 3, 7}, "N",
       "Pe7_Pd8_Rd8=N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = PlyText(c.mover, c.ox, c.oy, c.mx, c.my, c.castling, c.kingSide,
                               c.captures ? &c.captured : nullptr);
    if (*c.promotion) text += std::string("=") + c.promotion;
    EXPECT_EQ(text, c.text);

    KifuPly ply = ConvertKifuData(text);
    ASSERT_FALSE(ply.failure);
    EXPECT_EQ(ply.castling, c.castling);
    if (c.castling) {
      EXPECT_EQ(ply.kingSide, c.kingSide);
      continue;
    }
    EXPECT_EQ(ply.posData, (KifuPly::Data{c.mover, c.ox, c.oy, true}));
    EXPECT_EQ(ply.moveData, (KifuPly::Data{c.mover, c.mx, c.my, true}));
    EXPECT_EQ(ply.enemyData.success, c.captures);
    if (c.captures) {
      EXPECT_EQ(ply.enemyData, (KifuPly::Data{c.captured.type, c.captured.x, c.captured.y, true}));
    }
    EXPECT_EQ(ply.promotion, *c.promotion != 0);
    if (*c.promotion) {
      EXPECT_EQ(GetPieceTypeString(ply.promotionType), c.promotion);
    }
  }
}

TEST(KifuNotation, DamagedPliesFail) {
  const char* damaged[] = {
      "",             // empty
      "Xe2_Pe4",      // unknown piece letter
      "Pi2_Pi4",      // file outside a..h
      "Pe0_Pe4",      // rank outside 1..8
      "Pe2_Pe9",      // rank outside 1..8
      "Pe2",          // no destination
      "Pe2_",         // destination absent
      "O-O-O-O",      // not a castling text
      "castle",       // not a castling text
      "Pe7_Pe8=X",    // unknown promotion letter
      "Pe2_Pe4_Pd5_Pd6",  // too many groups
      "Pe2_Pe4x",     // trailing damage
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ConvertKifuData(text).failure);
  }
}

// Well-formed texts that no game writes: replaying them would make a position no game reaches.
TEST(KifuNotation, PliesNoGameProducesFail) {
  const char* impossible[] = {
      "Pe7_Pe8=K",      // promotion to a king
      "Pe7_Pe8=P",      // promotion to a pawn
      "Pe2_Pd1_Nd1=P",  // the same, with a capture
      "Pe6_Pe7=Q",      // promotion off the last rank
      "Pd2_Pd4=N",      // the same, on the board's inside
      "Ne4_Ne4",        // onto its own square
      "Qd1_Qd1_Pd1",    // onto its own square, capturing
      "Pe2_Qe4",        // mover letter changes between the groups
      "Ng1_Bf3_Pf3",    // the same, with a capture
  };
  for (const char* text : impossible) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ConvertKifuData(text).failure);
  }
  const char* possible[] = {"Pe7_Pe8=Q", "Pe2_Pe1=R", "Pb2_Pa1_Ra1=B", "Pa7_Pb8_Nb8=N", "Kd1_Kd2_Qd2"};
  for (const char* text : possible) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ConvertKifuData(text).failure);
  }
}

TEST(KifuNotation, LetterTablesAndReaders) {
  EXPECT_EQ(GetPieceTypeFromString("Q"), PT::Queen);
  EXPECT_EQ(GetPieceTypeFromString("Z"), PT::Pawn);
  EXPECT_EQ(GetXFromString("h"), 7);
  EXPECT_EQ(GetXFromString("z"), 0);
  EXPECT_EQ(GetYFromString("8"), 7);
  EXPECT_EQ(GetPieceTypeString(PT::King), "K");
  EXPECT_EQ(Plies("Pe2_Pe4  Pe7_Pe5 "), (std::vector<std::string>{"Pe2_Pe4", "Pe7_Pe5"}));
}

TEST(KifuNotation, SamePlyComparesOriginAndDestination) {
  EXPECT_TRUE(CheckKifuDataSame(ConvertKifuData("Ng1_Nf3"), ConvertKifuData("Ng1_Nf3")));
  EXPECT_FALSE(CheckKifuDataSame(ConvertKifuData("Ng1_Nf3"), ConvertKifuData("Ng1_Nh3")));
}
