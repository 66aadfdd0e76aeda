// The generator's lists: weights and order, pawn rules, en passant timing, castling, pins,
// checks and the handicap's missing captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "chess/cg_global.h"
#include "chess/cg_move_generator.h"
#include "tests/chess/position_reader.h"

namespace {

using chess_test::FindMove;
using chess_test::FromFen;
using chess_test::Move;
using chess_test::Sq;

// A set forgets order and repeats, so tests that care about either check the list itself.
std::set<std::string> Names(const cgMoveList& list) {
  std::set<std::string> out;
  for (const auto& m : list) out.insert(cgGlobal::MoveToString(m));
  return out;
}

// Gives only the destinations of the piece on one square; an empty set means that it has no listed
// move.
std::set<std::string> FromSquare(const cgMoveList& list, const char* from) {
  std::set<std::string> out;
  for (const auto& m : list)
    if (m->from == Sq(from)) out.insert(cgGlobal::PosToString(m->to));
  return out;
}

TEST(MovePatterns, BuilderLayout) {
  // Each ray ends in -1, and a ray with no squares still leaves its -1. From a1 two of the four
  // rays are empty, hence the doubled markers.
  EXPECT_EQ(cgMoveGenerator::EmulateRookAt(56),
            (std::vector<int>{48, 40, 32, 24, 16, 8, 0, -1, -1, 57, 58, 59, 60, 61, 62, 63, -1, -1}));
  // Pushes come first and captures follow the -2. From e2 (52) there are two pushes, 44 and 36;
  // from e3 (44) only 36.
  EXPECT_EQ(cgMoveGenerator::EmulatePawnAt(52, true), (std::vector<int>{44, 36, -1, -2, 45, 43}));
  EXPECT_EQ(cgMoveGenerator::EmulatePawnAt(44, true), (std::vector<int>{36, -2, 37, 35}));
  EXPECT_EQ(cgMoveGenerator::EmulateKnightAt(56), (std::vector<int>{41, 50}));
  EXPECT_EQ(cgMoveGenerator::EmulateKnightAt(7), (std::vector<int>{13, 22}));
  // Nothing is asked of this board itself; it is built before the static move tables are read.
  cgBoard b;
  ASSERT_NE(cgBoard::allHypotheticalMoves, nullptr);
  // Seven sets per square: the six kinds of piece, plus a separate one for black pawns, which move
  // the other way. That is why -1 keeps its sign below while -5 gives type 5.
  EXPECT_EQ(cgBoard::allHypotheticalMoves->size(), 7u * 64u);
  EXPECT_EQ(cgBoard::_findMoveSetFor(-1, 12)->type, -1);
  EXPECT_EQ(cgBoard::_findMoveSetFor(-5, 3)->type, 5);
  // The values run parallel to the pattern 44, 36, -1, -2, 45, 43, with a 0 under each marker, so
  // an index into one list fits the other.
  EXPECT_EQ(cgBoard::_findMoveSetFor(1, 52)->positionalValues, (std::vector<std::int8_t>{15, 22, 0, 0, 15, 15}));
}

TEST(LegalMoves, StartPositionWeightsAndOrder) {
  cgBoard b;
  const cgMoveList list = b.findLegalMoves(true);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(cgGlobal::MoveToString(list[0]), "e2->e4");
  EXPECT_EQ(list[0]->positionalVal, 22);
  // Equal weights keep the generation order: the b-knight before the g-knight.
  EXPECT_EQ(cgGlobal::MoveToString(list[1]), "b1->c3");
  EXPECT_EQ(cgGlobal::MoveToString(list[2]), "g1->f3");
  EXPECT_EQ(list[1]->positionalVal, 20);
  EXPECT_EQ(list[3]->positionalVal, 15);
  // The comparison is strict, so equal neighbours pass and only a rising weight fails.
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                             [](const cgMoveRef& a, const cgMoveRef& c) { return a->positionalVal > c->positionalVal; }));
  // These three share weight 0, so they are compared as a set, whatever their order.
  const cgMoveList last(list.end() - 3, list.end());
  EXPECT_EQ(Names(last), (std::set<std::string>{"a2->a4", "b2->b4", "h2->h4"}));
  for (const auto& m : last) EXPECT_EQ(m->positionalVal, 0);
  EXPECT_EQ(b.findStrictLegalMoves(true).size(), 20u);
}

TEST(LegalMoves, PawnsPushOnlyOntoEmptySquaresAndNeverCaptureAhead) {
  cgBoard b = FromFen("4k3/8/8/8/8/3n4/3P4/4K3 w - -");
  EXPECT_TRUE(FromSquare(b.findLegalMoves(true), "d2").empty());
  // The pawn on d3 blocks both the single and the double step, while those on c3 and e3 can be
  // taken.
  cgBoard c = FromFen("4k3/8/8/8/8/2pbp3/3P4/4K3 w - -");
  EXPECT_EQ(FromSquare(c.findLegalMoves(true), "d2"), (std::set<std::string>{"c3", "e3"}));
}

TEST(LegalMoves, EnPassantOnlyRightAfterTheDoubleStep) {
  cgBoard b = FromFen("4k3/4p3/8/3P4/8/8/8/4K3 b - -");
  b.move(Move("e7", "e5"));
  cgMoveList list = b.findLegalMoves(true);
  cgMoveRef ep = FindMove(list, "d5", "e6");
  ASSERT_NE(ep, nullptr);
  ASSERT_NE(ep->AsEnPassant(), nullptr);
  // The captured pawn stands on e5 (28), not on the destination e6 (20), so the move has to carry
  // that square separately.
  EXPECT_EQ(ep->AsEnPassant()->attackingSquare, 28);
  EXPECT_EQ(ep->positionalVal, 127);
  EXPECT_EQ(b._enPassantSquare, 20);
  // One quiet move by each side makes it White's turn again with the pawns unmoved. Only the
  // timing has changed, and that alone must remove the capture.
  b.move(Move("e1", "f1"));
  b.move(Move("e8", "f8"));
  EXPECT_EQ(FindMove(b.findLegalMoves(true), "d5", "e6"), nullptr);
}

// Squares are plain numbers, so a step can run over the edge: from a1 (56), two ranks up and one
// file left would give 39, which is h4.
TEST(LegalMoves, KnightsDoNotWrapAcrossFiles) {
  cgBoard b = FromFen("7N/8/8/8/8/8/8/N3K2k w - -");
  const cgMoveList list = b.findLegalMoves(true);
  EXPECT_EQ(FromSquare(list, "a1"), (std::set<std::string>{"b3", "c2"}));
  EXPECT_EQ(FromSquare(list, "h8"), (std::set<std::string>{"g6", "f7"}));
}

TEST(LegalMoves, CastlingNeedsFreeUnattackedSquares) {
  struct Case {
    const char* fen;
    bool shortOk, longOk;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},
      {"4k3/8/8/8/8/8/5b2/R3K2R w KQ -", false, false},  // bishop on f2 checks e1
      {"4k3/8/8/8/8/8/3b4/R3K2R w KQ -", false, false},  // bishop on d2 checks e1
      {"4k3/8/8/8/8/8/1b6/R3K2R w KQ -", true, false},   // bishop reaching c1 only
      {"4k3/8/8/8/8/8/8/RN2K1NR w KQ -", false, false},  // occupied squares
      {"4k3/8/8/8/8/8/8/R3K2R w - -", false, false},     // rooks have moved
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ -", true, true},    // b1 attacked does not count
  };
  for (const auto& c : cases) {
    cgBoard b = FromFen(c.fen);
    const cgMoveList list = b.findLegalMoves(true);
    // A castling move is looked up by the king's two squares and is null when it is not listed, so
    // the details below are checked only if it was found.
    const cgMoveRef s = FindMove(list, "e1", "g1");
    const cgMoveRef l = FindMove(list, "e1", "c1");
    EXPECT_EQ(s != nullptr, c.shortOk) << c.fen;
    EXPECT_EQ(l != nullptr, c.longOk) << c.fen;
    if (s) {
      ASSERT_NE(s->AsCastling(), nullptr);
      EXPECT_EQ(s->positionalVal, 30);
      // The rook's part of the move: from h1 (63) to f1 (61), and for long castling to d1 (59).
      EXPECT_EQ(s->AsCastling()->secondFrom, 63);
      EXPECT_EQ(s->AsCastling()->secondTo, 61);
    }
    if (l) {
      EXPECT_EQ(l->AsCastling()->secondTo, 59);
    }
  }
}

TEST(LegalMoves, CastlingIsGoneOnceTheCornerRookWasCaptured) {
  cgBoard b = FromFen("4k3/8/8/8/7R/6n1/8/4K2R b K -");
  ASSERT_TRUE(b.shortCastlingRights(true));
  b.move(Move("g3", "h1"));  // the knight takes the corner rook
  b.move(Move("h4", "h1"));  // another rook arrives on the corner
  b.move(Move("e8", "d8"));
  // King and rook again stand on their castling squares, so looking at the pieces would not be
  // enough: the capture on the corner has to be remembered.
  EXPECT_FALSE(b.shortCastlingRights(true));
  EXPECT_EQ(FindMove(b.findLegalMoves(true), "e1", "g1"), nullptr);
  // Three reverts undo the three moves, and the right must come back along with the pieces.
  b.revert();
  b.revert();
  b.revert();
  EXPECT_TRUE(b.shortCastlingRights(true));
}

TEST(LegalMoves, PinnedPiecesStayOnThePinLine) {
  cgBoard bishop = FromFen("4r2k/8/8/4B3/8/8/8/4K3 w - -");
  // The pin runs along the e-file and a bishop has no move on it, so nothing is left.
  EXPECT_TRUE(FromSquare(bishop.findLegalMoves(true), "e5").empty());
  cgBoard rook = FromFen("4r2k/8/8/4R3/8/8/8/4K3 w - -");
  // A pinned rook may slide between its king and the attacker, and may also take the attacker on
  // e8.
  EXPECT_EQ(FromSquare(rook.findLegalMoves(true), "e5"), (std::set<std::string>{"e2", "e3", "e4", "e6", "e7", "e8"}));
}

TEST(LegalMoves, AttackersOwnPieceOnTheRayMeansNoPin) {
  // The black pawn on e7 shields the bishop from the rook: the bishop moves freely.
  cgBoard b = FromFen("4r2k/4p3/8/4B3/8/8/8/4K3 w - -");
  // Three squares on each of three diagonals and four towards a1 make 13, which includes h8, where
  // the black king stands.
  EXPECT_EQ(FromSquare(b.findStrictLegalMoves(true), "e5").size(), 13u);
  // Two white pieces between: neither is pinned.
  cgBoard two = FromFen("4r2k/8/4N3/4B3/8/8/8/4K3 w - -");
  EXPECT_FALSE(FromSquare(two.findLegalMoves(true), "e5").empty());
  EXPECT_FALSE(FromSquare(two.findLegalMoves(true), "e6").empty());
}

TEST(LegalMoves, KingMayNotStepAlongTheCheckingLineInTheStrictList) {
  cgBoard b = FromFen("4r2k/8/8/8/4K3/8/8/8 w - -");
  // The king itself shields e3 from the rook, so the plain list still offers the step. The strict
  // list drops it, because the rook reaches e3 once the king has left e4.
  EXPECT_NE(FindMove(b.findLegalMoves(true), "e4", "e3"), nullptr);
  const cgMoveList strict = b.findStrictLegalMoves(true);
  EXPECT_EQ(FindMove(strict, "e4", "e3"), nullptr);
  EXPECT_EQ(FromSquare(strict, "e4"), (std::set<std::string>{"d3", "d4", "d5", "f3", "f4", "f5"}));
  EXPECT_TRUE(b.isChecked(true));
  EXPECT_FALSE(b.isChecked(false));
}

TEST(LegalMoves, SingleCheckIsBlockedOrCaptured) {
  cgBoard b = FromFen("4r2k/8/8/8/8/8/1B4N1/4K3 w - -");
  const cgMoveList list = b.findStrictLegalMoves(true);
  // Both pieces have other moves, but only a square on the e-file between e1 and e8 stops the
  // check.
  EXPECT_EQ(FromSquare(list, "b2"), (std::set<std::string>{"e5"}));
  EXPECT_EQ(FromSquare(list, "g2"), (std::set<std::string>{"e3"}));
}

TEST(LegalMoves, DoubleCheckLeavesOnlyKingMoves) {
  // The rook and the knight both give check. The bishop could block on e5, but the knight's check
  // would remain.
  cgBoard b = FromFen("4r2k/8/8/8/8/3n4/1B6/4K3 w - -");
  const cgMoveList list = b.findLegalMoves(true);
  for (const auto& m : list) EXPECT_EQ(m->from, Sq("e1")) << cgGlobal::MoveToString(m);
  EXPECT_FALSE(list.empty());
}

TEST(LegalMoves, NoLegalMoveGivesTheMarkerOrAnEmptyStrictList) {
  // The first position is stalemate and the second is mate. The lists look alike for both, so a
  // caller has to ask isChecked to tell them apart.
  for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - -", "7k/6Q1/6K1/8/8/8/8/8 b - -"}) {
    cgBoard b = FromFen(fen);
    const cgMoveList list = b.findLegalMoves(false);
    // The plain list is not empty when there is no move: it holds a single marker, which a caller
    // must recognise before playing it.
    ASSERT_EQ(list.size(), 1u) << fen;
    EXPECT_TRUE(list[0]->IsNoMove());
    EXPECT_EQ(list[0]->positionalVal, 0);
    EXPECT_FALSE(b.verifyLegality(list[0]));
    EXPECT_TRUE(b.findStrictLegalMoves(false).empty());
  }
}

TEST(LegalMoves, NoCapturesDuringTheHandicap) {
  cgBoard b = FromFen("4k3/8/8/8/8/3q4/4P3/4K3 w - -");
  b.handiTurn = 2;
  const cgMoveList list = b.findLegalMoves(true);
  EXPECT_EQ(FindMove(list, "e2", "d3"), nullptr);
  EXPECT_FALSE(b.isChecked(true));
  // The same board lists the capture as soon as the handicap is gone, so handiTurn is read at each
  // listing.
  b.handiTurn = 0;
  EXPECT_NE(FindMove(b.findLegalMoves(true), "e2", "d3"), nullptr);
}

TEST(LegalMoves, EnPassantThatExposesTheKingIsRefused) {
  // Taking en passant clears two squares at once. In the first case both pawns leave the rank
  // between king and rook, though neither was pinned alone; in the second the captured pawn was
  // the one that blocked the bishop.
  struct Case {
    const char* fen;
    const char* from;
  } cases[] = {
      {"8/8/8/K2pP2r/8/8/8/7k w - d6", "e5"},  // along the rank
      {"8/5b2/8/3pP3/8/8/K7/7k w - d6", "e5"},  // along the diagonal through d5
  };
  for (const auto& c : cases) {
    cgBoard b = FromFen(c.fen);
    const cgMoveRef ep = FindMove(b.findLegalMoves(true), c.from, "d6");
    // The plain list still offers the capture; verifyLegality refuses it, and the strict list
    // leaves it out.
    ASSERT_NE(ep, nullptr) << c.fen;
    EXPECT_FALSE(b.verifyLegality(ep)) << c.fen;
    EXPECT_EQ(FindMove(b.findStrictLegalMoves(true), c.from, "d6"), nullptr) << c.fen;
  }
  // With no rook or bishop behind the pawns the same capture stays, so the strict list does not
  // refuse en passant as such.
  cgBoard safe = FromFen("8/8/8/3pP3/8/8/K7/7k w - d6");
  EXPECT_NE(FindMove(safe.findStrictLegalMoves(true), "e5", "d6"), nullptr);
}

TEST(LegalMoves, KingMayNotApproachTheOtherKingEvenWhenDefended) {
  cgBoard b = FromFen("8/8/8/2k5/8/2K1R3/8/8 w - -");
  const cgMoveList strict = b.findStrictLegalMoves(true);
  // The squares c4 and d4 both touch the black king on c5, while c2 is out of its reach.
  EXPECT_EQ(FindMove(strict, "c3", "c4"), nullptr);
  EXPECT_EQ(FindMove(strict, "c3", "d4"), nullptr);
  EXPECT_NE(FindMove(strict, "c3", "c2"), nullptr);
}

TEST(LegalMoves, VerifyAcceptsNonKingMovesAsTheyCome) {
  cgBoard b;
  EXPECT_TRUE(b.verifyLegality(Move("e2", "e4")));
  EXPECT_FALSE(b.verifyLegality(cgNoMove()));
  // A real starting square does not help: a move whose destination is cgNoMoveSquare is refused
  // just like the default cgNoMove.
  auto marker = std::make_shared<cgSimpleMove>(12, cgNoMoveSquare, std::int8_t{0});
  EXPECT_FALSE(b.verifyLegality(marker));
}

TEST(LegalMoves, RayHelpers) {
  cgBoard b = FromFen("3k4/8/8/8/8/8/8/3QK3 b - -");
  const cgMoveSet& queen = *cgBoard::_findMoveSetFor(5, 59);
  // The ray towards d8 (3) leaves out the target itself and begins with 255, which is what -1
  // becomes in an unsigned byte.
  EXPECT_EQ(b._getRayIn(queen, 3), (cgByteList{255, 51, 43, 35, 27, 19, 11}));
  // Asked for d4 (35), this one runs on past it to the edge of the board and has no marker.
  EXPECT_EQ(b._getFullRayFor(queen, 35), (cgByteList{51, 43, 35, 27, 19, 11, 3}));
  cgSimpleMove check(59, 3, 127);
  // The squares that answer a check are the checking piece's own, 59, followed by the ray up to
  // the king but not the king's square.
  EXPECT_EQ(b._getBlockAttackSquares(check), (cgByteList{59, 255, 51, 43, 35, 27, 19, 11}));
  // The argument comes to -4, which is no square, and the result is an empty ray.
  EXPECT_TRUE(b._getRayIn(queen, 60 - 64).empty());
}

}  // namespace
