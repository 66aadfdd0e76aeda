/*
 * Plays whole games through the controller, computer against a simulated person or against itself,
 * under several settings. Each frame either lets the computer think or, when the person is to
 * move, plays a seeded random move by touches. After each ply has landed the boards are compared,
 * and the game runs until it ends or reaches the case's ply limit.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "tests/play/game_fixture.h"

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct ComputerCase {
  const char* name;
  bool fellow;   // the computer plays both sides
  int level;
  bool white;    // the person's colour
  int drop;
  int handicap;
  bool anime;
  // Reaching this limit counts as a pass, which keeps the slow high level down to 14 plies.
  int maxPlies;
};

// A failing case names itself and its settings.
void PrintTo(const ComputerCase& c, std::ostream* os) {
  *os << c.name << " (level " << c.level << (c.fellow ? ", computer on both sides" : "")
      << (c.white ? ", person white" : ", person black") << ", drop " << c.drop << ", handicap " << c.handicap
      << (c.anime ? ", animated" : "") << ")";
}

class ComputerGame : public GameTest, public ::testing::WithParamInterface<ComputerCase> {
 protected:
  // The person's move: a seeded pick among the targets the controller offers, by touches.
  void PersonMove(std::mt19937& rng) {
    std::vector<std::pair<Piece*, Point>> moves;
    for (Piece* p : pm->whiteTurn ? pm->piecePlayerList : pm->pieceEnemyList) {
      // Captured pieces stay in the lists, so they have to be skipped here.
      if (p->isDead) continue;
      for (const auto& t : pm->TargetsOf(p)) moves.push_back({p, t});
    }
    // Also guards the remainder below, which would divide by zero on an empty list.
    ASSERT_FALSE(moves.empty());
    auto [piece, target] = moves[rng() % moves.size()];
    Play(piece->x, piece->y, target.x, target.y);
    // A pawn on the last rank holds the turn until a piece is chosen; the simulated person takes a
    // queen.
    if (pm->stopTurn) pm->PromotionQueen();
  }
};

}  // namespace

TEST_P(ComputerGame, PlaysToItsEndWithBothBoardsInStep) {
  const ComputerCase& c = GetParam();
  SaveData::SetCPU(true);
  SaveData::SetCPUFellow(c.fellow);
  SaveData::SetCPULevel(c.level);
  SaveData::SetCPU2Level(c.level);
  SaveData::SetWhite(c.white);
  SaveData::SetDrop(c.drop);
  SaveData::SetHandicap(c.handicap);
  SaveData::SetChessAnime(c.anime);
  Boot();
  std::mt19937 rng(7);
  int lastPly = 0;
  // The frame limit ends a game that has stalled; the check after the loop then fails and prints
  // the moves so far.
  for (int frame = 0; frame < 40000 && !pm->gameSet && pm->nante < c.maxPlies; ++frame) {
    if (!pm->CheckCPUTurn() && !pm->AnimationNow() && !pm->isAIThinking) PersonMove(rng);
    harness->Step(1);
    // While a piece is still moving lastPly stays as it was, so the comparison is put off to a
    // later frame and not skipped.
    if (pm->nante != lastPly && !pm->AnimationNow()) {
      lastPly = pm->nante;
      ExpectInStep();
    }
  }
  EXPECT_TRUE(pm->gameSet || pm->nante >= c.maxPlies) << pm->kifu;
  // The loop may stop at the ply limit with a piece still on its way.
  Settle();
  ExpectInStep();
  if (c.handicap == 1) {
    auto plies = KifuNotation::Plies(pm->kifu);
    ASSERT_GE(plies.size(), 3u);
    // White's first two plies, then black.
    EXPECT_NE(plies[1].find("2_"), std::string::npos);
  }
  if (pm->gameSet) {
    EXPECT_EQ(SaveData::PlayCount(), 1);
    EXPECT_EQ(uploader->form[5].second, std::to_string(c.level));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ComputerGame,
    ::testing::Values(ComputerCase{"LowLevelBlack", false, 1, false, 0, 0, false, 400},
                      ComputerCase{"LowLevelAnimated", false, 3, true, 7, 0, true, 400},
                      ComputerCase{"HighLevel", false, 10, true, 0, 1, false, 14},
                      ComputerCase{"ComputerVsComputer", true, 4, true, 0, 0, false, 400},
                      ComputerCase{"ComputerVsComputerAnimated", true, 2, true, 2, 0, true, 120}),
    [](const auto& info) { return std::string(info.param.name); });
