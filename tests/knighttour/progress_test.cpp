// Stored progress, the stage cursor and the stage-string parser.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "knighttour/knight_tour_manager.h"
#include "platform/store/prefs.h"

namespace {

using KTM = KnightTourManager;
using BT = KnightTourManager::BoardType;

// Progress sits in the preferences, and the board type and stage number are statics, so all three
// outlive a test. They are reset on both sides of each test to keep results independent of the
// order of runs.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    KTM::BoardTypeStatic = BT::Move3;
    KTM::StageNo = 1;
  }
  void TearDown() override {
    store::Prefs::DeleteAll();
    KTM::BoardTypeStatic = BT::Move3;
    KTM::StageNo = 1;
  }
};

TEST_F(ProgressTest, ClearRaisesOnlyItsOwnTypeAndNeverLowers) {
  KTM::BoardTypeStatic = BT::Move6;
  KTM::StageNo = 12;
  KTM::StageClear();
  // Stage 5 is cleared after stage 12, so the stored value has to stay at the higher of the two.
  KTM::StageNo = 5;
  KTM::StageClear();
  EXPECT_EQ(KTM::Move6(), 12);
  EXPECT_EQ(KTM::Move3(), 0);
  EXPECT_EQ(KTM::Move9(), 0);
  EXPECT_EQ(store::Prefs::GetInt("SaveData.Move6Key"), 12);
}

TEST_F(ProgressTest, HelpIsStoredAsOneOrZero) {
  EXPECT_FALSE(KTM::Help());
  KTM::SetHelp(true);
  EXPECT_EQ(store::Prefs::GetInt("SaveData.KnightTourHelpKey"), 1);
  EXPECT_TRUE(KTM::Help());
  // Only an exact 1 reads as true; 2 is non-zero and still reads as false.
  store::Prefs::SetInt("SaveData.KnightTourHelpKey", 2);
  EXPECT_FALSE(KTM::Help());
}

TEST_F(ProgressTest, StageCursorStopsAtBothEnds) {
  KTM::StageNo = 2000;
  EXPECT_FALSE(KTM::SetNextStage());
  EXPECT_EQ(KTM::StageNo, 2000);
  KTM::StageNo = 1;
  EXPECT_FALSE(KTM::SetPrevStage());
  EXPECT_EQ(KTM::StageNo, 1);
  EXPECT_TRUE(KTM::SetNextStage());
  EXPECT_EQ(KTM::StageNo, 2);
}

TEST_F(ProgressTest, StageOutsideTheListGivesEmptyBoardAndKeepsTheReferences) {
  // These are the nearest numbers outside 1 to 2000. The board comes back as 64 zeros, and the two
  // reference arguments keep what the caller put in them.
  for (int stage : {0, 2001}) {
    KTM::StageNo = stage;
    int turn = 7;
    std::string answer = "kept";
    std::vector<int> board = KTM::GetBoardInfo(turn, answer);
    EXPECT_EQ(board, std::vector<int>(64, 0)) << stage;
    EXPECT_EQ(turn, 7);
    EXPECT_EQ(answer, "kept");
  }
  KTM::BoardTypeStatic = static_cast<BT>(5);
  EXPECT_TRUE(KTM::GetBoardInfoList().empty());
  EXPECT_EQ(KTM::GetStageMax(), 0);
}

TEST_F(ProgressTest, ABadSquareStaysPlainAndTheOthersKeepTheirPlaces) {
  std::string digits(64, '2');
  digits[10] = 'x';
  std::vector<int> board(64, 0);
  // One unreadable square does not fail the conversion: it is left at 0 and the squares after it
  // do not shift. An empty string, tested last, does fail.
  EXPECT_TRUE(KTM::ConvertBoard(board, digits));
  EXPECT_EQ(board[10], 0);
  EXPECT_EQ(board[9], 2);
  EXPECT_EQ(board[11], 2);
  EXPECT_EQ(board[63], 2);
  EXPECT_FALSE(KTM::ConvertBoard(board, ""));
}

}  // namespace

namespace {

// Returns the stage file's text unchanged; binary mode prevents line-end translation. It is used
// to put the real lists back after a test has loaded its own.
std::string ShippedFile() {
  std::ifstream in(std::string(CHESS_ASSETS_DIR) + "/" + KTM::StageFile, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(ProgressTest, AMoveCountThatDoesNotParseIsAnEmptyStage) {
  // LoadLists replaces lists shared by the whole test program. Row one has a move count with a
  // stray letter and row two has no answer field, and both must read as an empty stage.
  KTM::LoadLists("3x&0000000300000000000000000000000000000000000000000000000000000001&Nh8_Ng6\n"
                 "3&00000003000000000000000000000000000000000000000000000000000000\n");
  int turn = 4;
  std::string answer = "kept";
  EXPECT_EQ(KTM::GetBoardInfo(turn, answer), std::vector<int>(64, 0));
  EXPECT_EQ(turn, 4);
  KTM::StageNo = 2;  // two fields only
  EXPECT_EQ(KTM::GetBoardInfo(turn, answer), std::vector<int>(64, 0));
  KTM::StageNo = 3;  // past the short file's end
  EXPECT_EQ(KTM::GetBoardInfo(turn, answer), std::vector<int>(64, 0));
  EXPECT_EQ(answer, "kept");
  // The checks above are EXPECTs, which do not stop the test, so this restore is reached even when
  // one of them fails. Reading 3 moves for stage 1 confirms it.
  KTM::LoadLists(ShippedFile());
  KTM::StageNo = 1;
  KTM::GetBoardInfo(turn, answer);
  EXPECT_EQ(turn, 3);
}

}  // namespace
