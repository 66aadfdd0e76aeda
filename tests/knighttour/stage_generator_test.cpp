// The generator: one seed, one output; what it makes keeps the rules and the asked counts; dead
// ends and repeats make an attempt fail instead of looping or adding a stage twice.
#include <gtest/gtest.h>

#include <set>

#include "knighttour/knight_stage_generator.h"
#include "tests/knighttour/stage_rules.h"

namespace {

using knighttour::KnightStageGenerator;
using knighttour::StageParams;

TEST(StageGeneratorTest, SameSeedSameStages) {
  KnightStageGenerator a(42), b(42), c(43);
  // The fields are moves, targets, blocked squares and the fewest blocked squares in the centre.
  StageParams p{9, 4, 15, 4};
  auto sa = a.CreateSet(p, 50).stages;
  EXPECT_EQ(sa, b.CreateSet(p, 50).stages);
  EXPECT_NE(sa, c.CreateSet(p, 50).stages);
}

struct SetCase {
  const char* name;
  StageParams params;
};

class GeneratedSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(GeneratedSetTest, EveryStageKeepsTheRulesAndCounts) {
  const StageParams& p = GetParam().params;
  KnightStageGenerator generator(7);
  auto set = generator.CreateSet(p);
  // No count is passed to CreateSet, so its default of 100 stages applies. The attempts are
  // printed to show whether a short set came from too many failed tries.
  ASSERT_EQ(set.stages.size(), 100u) << "in " << set.attempts << " attempts";
  std::set<std::string> boards;
  for (const std::string& s : set.stages) {
    ASSERT_EQ(stage_rules::Broken(s, p.moveNum), "") << s;
    std::string board = stage_rules::SplitOn(s, '&')[1];
    EXPECT_TRUE(boards.insert(board).second);
    stage_rules::Counts c = stage_rules::CountOf(board);
    EXPECT_EQ(c.targets, p.colorNum) << s;
    EXPECT_EQ(c.blocked, p.moveNgNum) << s;
    EXPECT_GE(c.centreBlocked, p.centerNgNum) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, GeneratedSetTest,
                         ::testing::Values(SetCase{"Nine_FourTargets", {9, 4, 15, 4}},
                                           SetCase{"Nine_TwentyOneBlocked", {9, 3, 21, 5}},
                                           SetCase{"Six_ThreeTargets", {6, 3, 18, 5}},
                                           SetCase{"Three_TwentyBlocked", {3, 2, 20, 5}}),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(StageGeneratorTest, KnightTargetsInWalkOrderOffBoardIncluded) {
  // From the corner only (1, 2) and (2, 1) are on the board, yet eight points come back. Whoever
  // uses the list has to drop those outside 0 to 7.
  auto list = KnightStageGenerator::GetKnightMovePointList(0, 0);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].x, -2);
  EXPECT_EQ(list[0].y, 1);
  EXPECT_EQ(list[7].x, 1);
  EXPECT_EQ(list[7].y, -2);
  auto centre = KnightStageGenerator::GetCenterPointList();
  ASSERT_EQ(centre.size(), 16u);
  // The second point is (2, 3), so y advances before x in the list of the 4 x 4 centre.
  EXPECT_EQ(centre[1].x, 2);
  EXPECT_EQ(centre[1].y, 3);
}

// In the first case three moves leave only two landings that may be targets, because the first
// landing must be unmarked, so four targets cannot fit.
TEST(StageGeneratorTest, ImpossibleCountsFailTheAttemptInsteadOfLooping) {
  KnightStageGenerator generator(1);
  // More targets than earlier landings, and more blocks than free squares.
  EXPECT_FALSE(generator.Attempt({3, 4, 6, 2}).has_value());
  // The start and nine separate landings take 10 squares, which leaves 54 for the 60 blocks asked.
  // The set stays empty and the tries end at LoopLimit.
  auto set = generator.CreateSet({9, 2, 60, 4}, 1);
  EXPECT_TRUE(set.stages.empty());
  EXPECT_EQ(set.attempts, KnightStageGenerator::LoopLimit);
}

TEST(StageGeneratorTest, ABoardAlreadyMadeIsRefused) {
  KnightStageGenerator first(5), second(5);
  auto stage = first.Attempt({9, 2, 15, 4});
  ASSERT_TRUE(stage.has_value());
  // With the same seed the second generator would make the very stage the first one made. Entering
  // its board as seen turns that attempt into a failure.
  second.seenBoards().insert(stage_rules::SplitOn(*stage, '&')[1]);
  EXPECT_FALSE(second.Attempt({9, 2, 15, 4}).has_value());
}

TEST(StageGeneratorTest, BatchMakesTwentyFullSets) {
  std::vector<int> attempts, made;
  // The two vectors are filled with one entry per set, so a set that came out short shows up in
  // made.
  std::string source = knighttour::CreateBatchSource(11, &attempts, &made);
  ASSERT_EQ(made.size(), 20u);
  for (int n : made) EXPECT_EQ(n, 100);
  // The text is a run of quoted, comma-ended rows ready to paste into source code, and it opens
  // with a nine-move stage.
  EXPECT_EQ(source.substr(0, 3), "\"9&");
  EXPECT_EQ(source.substr(source.size() - 3), "\",\n");
}

}  // namespace
