/*
 * Checks the opening book at two levels. The whole asset is split into lines, and each line's
 * plies are turned into from and to squares, matched with the engine board's strictly legal moves
 * and played with the colours alternating. A second test feeds the splitter carriage returns
 * directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chess/cg_board.h"
#include "play/kifu_notation.h"
#include "play/piece_manager.h"
#include "play/trace_holder.h"

namespace {

std::string BookText() {
  std::ifstream in(TraceHolder::DefaultAssetPath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Every book line is a real line: it replays legally on the engine board from the start.
TEST(OpeningBook, EveryLineReplaysLegally) {
  auto lines = TraceHolder::SplitLines(BookText());
  ASSERT_GE(lines.size(), 100u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    auto plies = KifuNotation::Plies(line);
    EXPECT_GE(plies.size(), 8u);
    EXPECT_LE(plies.size(), 20u);
    cgBoard board;
    bool white = true;
    for (const std::string& text : plies) {
      PieceManager::KifuData ply = KifuNotation::ConvertKifuData(text);
      ASSERT_FALSE(ply.failure) << text;
      cgMoveRef move = PieceManager::ConvertCgSimpleMove(ply, white);
      cgMoveRef legal;
      // The parsed move serves just to name the two squares; the board plays its own matching
      // move. Without a match, legal stays null and the test stops at that ply.
      for (const auto& m : board.findStrictLegalMoves(white)) {
        if (m->from == move->from && m->to == move->to) legal = m;
      }
      ASSERT_TRUE(legal) << text;
      board.move(legal);
      white = !white;
    }
  }
}

TEST(OpeningBook, LinesReadWithCarriageReturns) {
  auto lines = TraceHolder::SplitLines("Pe2_Pe4 Pe7_Pe5\r\nPd2_Pd4 Pd7_Pd5\r\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"Pe2_Pe4 Pe7_Pe5", "Pd2_Pd4 Pd7_Pd5"}));
}
