// Every shipped stage: format, the rules of play, its block's counts, the kept rows at their
// places and no board twice in a list; and the shipped file is exactly what the generator makes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "knighttour/knight_stage_generator.h"
#include "knighttour/knight_tour_manager.h"
#include "tests/knighttour/stage_rules.h"

namespace {

using BT = KnightTourManager::BoardType;

// Maps the test parameter to a list: 0 for three moves, 1 for six, and any other value for nine.
const std::vector<std::string>& ListOf(int type) {
  switch (type) {
    case 0: return KnightTourManager::Move3BoardInfoList();
    case 1: return KnightTourManager::Move6BoardInfoList();
    default: return KnightTourManager::Move9BoardInfoList();
  }
}

class StageListTest : public ::testing::TestWithParam<int> {};

TEST_P(StageListTest, EveryRowKeepsTheRulesAndItsBlockCounts) {
  const int type = GetParam();
  const std::vector<std::string>& list = ListOf(type);
  ASSERT_EQ(list.size(), 2000u);
  // Types 0, 1 and 2 give 3, 6 and 9 moves.
  const int moves = 3 * (type + 1);
  std::set<std::string> boards;
  for (size_t i = 0; i < list.size(); ++i) {
    const int stageNo = static_cast<int>(i) + 1;
    ASSERT_EQ(stage_rules::Broken(list[i], moves), "") << "stage " << stageNo << ": " << list[i];
    // Only the board field is compared, so the same board with a different answer still counts as
    // a repeat.
    std::string board = stage_rules::SplitOn(list[i], '&')[1];
    EXPECT_TRUE(boards.insert(board).second) << "stage " << stageNo << " repeats a board";
    // Blocks hold 100 stages and are numbered from 1: stage 100 gives 99 / 100 + 1 = 1, and stage
    // 101 gives 2.
    knighttour::StageParams p = knighttour::BlockParams(type, (stageNo - 1) / 100 + 1);
    stage_rules::Counts c = stage_rules::CountOf(board);
    EXPECT_EQ(c.targets, p.colorNum) << "stage " << stageNo;
    EXPECT_EQ(c.blocked, p.moveNgNum) << "stage " << stageNo;
    // The centre count is a minimum, while the targets and blocked squares must match exactly.
    EXPECT_GE(c.centreBlocked, p.centerNgNum) << "stage " << stageNo;
    if (type == 0) {
      // Three moves: the second and third land on the two targets.
      auto plies = stage_rules::SplitOn(stage_rules::SplitOn(list[i], '&')[2], ' ');
      // In a ply such as Ng6_Nf8 the landing file is at position 5 and the rank at 6, here x = 5
      // and y = 7. The third landing needs no check, since Broken already requires the last ply to
      // end on a target.
      int second = knighttour::KnightStageGenerator::SquareIndex(plies[1][5] - 'a', plies[1][6] - '1');
      EXPECT_EQ(board[static_cast<size_t>(second)], '1') << "stage " << stageNo;
    }
  }
}

TEST_P(StageListTest, KeptRowsStandAtTheirPlaces) {
  const int type = GetParam();
  // Stage numbers start at 1 and list positions at 0, hence the subtraction.
  for (const knighttour::FixedStage& f : knighttour::FixedStages(type))
    EXPECT_EQ(ListOf(type)[static_cast<size_t>(f.stageNo - 1)], f.text) << "stage " << f.stageNo;
}

TEST_P(StageListTest, ShippedListIsWhatTheGeneratorMakes) {
  const int type = GetParam();
  // No seed is passed, so the generator must give the same rows on every run. A change to how it
  // draws or orders stages fails here until the shipped file is made again.
  EXPECT_EQ(knighttour::BuildStageList(type), ListOf(type));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, StageListTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "Move3" : info.param == 1 ? "Move6" : "Move9");
                         });

TEST(StageDataTest, QuotedRowsReadAsTheirBoards) {
  KnightTourManager::BoardTypeStatic = BT::Move3;
  KnightTourManager::StageNo = 1;
  int turn = 0;
  std::string answer;
  // Board positions run from a8 along each rank and then down, so d7 is 8 + 3 = 11.
  std::vector<int> board = KnightTourManager::GetBoardInfo(turn, answer);
  EXPECT_EQ(turn, 3);
  EXPECT_EQ(answer, "Nh8_Ng6 Ng6_Nf8 Nf8_Nd7");
  EXPECT_EQ(board[7], 3);   // h8
  EXPECT_EQ(board[5], 1);   // f8
  EXPECT_EQ(board[11], 1);  // d7
  EXPECT_EQ(board[8], 2);   // a7
}

}  // namespace
