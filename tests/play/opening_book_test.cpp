/*
 * Checks the opening book's lines and the place the book is read from. The first tests split book
 * text into lines, turn plies into moves and look them up among the engine board's legal moves.
 * The rest run the game on a temporary asset folder, which has to be in place before Boot.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chess/cg_board.h"
#include "play/kifu_notation.h"
#include "play/piece_manager.h"
#include "play/trace_holder.h"
#include "tests/play/game_fixture.h"
#include "tests/support/log_capture.h"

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
      // Only the from and to squares are compared, and the board is then given its own move
      // object. No match leaves legal null, which fails the ply.
      for (const auto& m : board.findStrictLegalMoves(white)) {
        if (m->from == move->from && m->to == move->to) legal = m;
      }
      ASSERT_TRUE(legal) << text;
      board.move(legal);
      white = !white;
    }
  }
}

// The carriage return goes with the newline, and the final line end adds no empty third line.
TEST(OpeningBook, LinesReadWithCarriageReturns) {
  auto lines = TraceHolder::SplitLines("Pe2_Pe4 Pe7_Pe5\r\nPd2_Pd4 Pd7_Pd5\r\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"Pe2_Pe4 Pe7_Pe5", "Pd2_Pd4 Pd7_Pd5"}));
}

namespace {

// A build moved away from where it was made: its assets under another root, named by
// CHESS_ASSETS_DIR, every asset but the book shared with the build's own folder.
class MovedAssets : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("chess-moved-assets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The bare name is the build's macro; the quoted one below is the environment variable.
    // Leaving out book keeps WriteBook from writing through a link into the build's own book.
    for (const auto& entry : std::filesystem::directory_iterator(CHESS_ASSETS_DIR))
      if (entry.path().filename() != "book") std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
    ::setenv("CHESS_ASSETS_DIR", root.c_str(), 1);
  }
  void TearDown() override {
    GameTest::TearDown();
    ::unsetenv("CHESS_ASSETS_DIR");
    // Links are removed, not followed, so the build's assets stay.
    std::filesystem::remove_all(root);
  }
  void WriteBook(const std::string& text) {
    std::filesystem::create_directories(root / "book");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Boot.
    std::ofstream(root / TraceHolder::kBookAsset, std::ios::binary) << text;
  }

  std::filesystem::path root;
};

TEST_F(MovedAssets, TheBookIsReadFromTheAssetRootInUse) {
  WriteBook("Pe2_Pe4 Pe7_Pe5 Ng1_Nf3 Nb8_Nc6\n");
  Boot();
  auto lines = pm->GetTraceData();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 4u);
}

// WriteBook is not called, so the root has no book. The capture starts before Boot to catch
// whatever is logged from then on.
TEST_F(MovedAssets, ABookThatCannotBeReadIsLoggedAndTheGameGoesOn) {
  test_support::LogCapture log;
  Boot();
  EXPECT_TRUE(pm->GetTraceData().empty());
  EXPECT_TRUE(log.Contains(TraceHolder::kBookAsset));
  TapPlay(4, 1, 4, 3);  // e4
  EXPECT_EQ(pm->nante, 1);
}

}  // namespace
