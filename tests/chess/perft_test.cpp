// Move counts from public positions through the strict generator, played and taken back on one
// board. The engine board always promotes to a queen, so where a tree holds promotions the
// expected count comes from the test-only reference generator with queens only; that generator
// is first checked against the published count with every promotion piece.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/chess/position_reader.h"
#include "tests/chess/reference_perft.h"
#include "tests/chess/strict_perft.h"

namespace {

struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
  std::uint64_t published;  // every promotion piece counted
  bool promotes;            // the tree holds promotions
};

void PrintTo(const PerftCase& c, std::ostream* os) { *os << c.name << " (" << c.fen << ", depth " << c.depth << ")"; }

class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, CountsMatchReference) {
  const PerftCase& c = GetParam();
  std::uint64_t expected = c.published;
  if (c.promotes) {
    const chess_test::ReferenceBoard ref(c.fen);
    ASSERT_EQ(ref.Perft(c.depth, false), c.published) << "reference generator is off";
    expected = ref.Perft(c.depth, true);
  }
  cgBoard b = chess_test::FromFen(c.fen);
  const cgBoard::Squares before = b.squares;
  const std::size_t history = b.moves.size();
  EXPECT_EQ(chess_test::StrictPerft(b, c.depth), expected);
  EXPECT_EQ(b.squares, before);
  EXPECT_EQ(b.moves.size(), history);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PerftTest,
    ::testing::Values(
        PerftCase{"Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 4, 197281, false},
        PerftCase{"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862, false},
        PerftCase{"EndgameRankPins", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624, false},
        PerftCase{"MiddlegameBothCastled", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3,
                  89890, false},
        PerftCase{"PromotionsEverywhere", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 3, 9467,
                  true},
        PerftCase{"PromotionCaptureInCheck", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3, 62379, true},
        PerftCase{"EnPassantExposesKingOnRank", "3k4/3p4/8/K1P4r/8/8/8/8 b - -", 6, 1134888, true},
        PerftCase{"EnPassantExposesKingOnDiagonal", "8/8/4k3/8/2p5/8/B2P2K1/8 w - -", 6, 1015133, true},
        PerftCase{"EnPassantGivesCheck", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3", 6, 1440467, true},
        PerftCase{"ShortCastlingGivesCheck", "5k2/8/8/8/8/8/8/4K2R w K -", 6, 661072, false},
        PerftCase{"LongCastlingGivesCheck", "3k4/8/8/8/8/8/8/R3K3 w Q -", 6, 803711, false},
        PerftCase{"CastlingRights", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -", 4, 1274206, false},
        PerftCase{"CastlingPrevented", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq -", 4, 1720476, false},
        PerftCase{"UnderPromotionCheck", "8/P1k5/K7/8/8/8/8/8 w - -", 6, 92683, true},
        PerftCase{"SelfStalemate", "K1k5/8/P7/8/8/8/8/8 w - -", 6, 2217, true},
        PerftCase{"DoubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - -", 4, 23527, false}),
    [](const ::testing::TestParamInfo<PerftCase>& info) { return std::string(info.param.name); });

}  // namespace
