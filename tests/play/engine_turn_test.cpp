// The computer's turn never hangs, and never plays into a game that has ended.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "chess/cg_engine_base.h"
#include "platform/engine/routine.h"
#include "tests/play/game_fixture.h"

namespace {

// Hands back only a move the engine board refuses.
class RefusedEngine : public cgEngineBase {
 public:
  engine::Routine StartAnalysis() override {
    co_await engine::NextFrame{};
    // Squares 0 and 63 are opposite corners of the 64, a diagonal that the rook standing in the
    // corner at this point cannot travel.
    Moves = {std::make_shared<cgSimpleMove>(uint8_t{0}, uint8_t{63}, 0)};
    AnalysisComplete();
  }
};

// Finds nothing at all.
class SilentEngine : public cgEngineBase {
 public:
  engine::Routine StartAnalysis() override {
    co_await engine::NextFrame{};
    Moves.clear();
    AnalysisComplete();
  }
};

// Answers after a few frames with black's e7-e5.
class SlowEngine : public cgEngineBase {
 public:
  engine::Routine StartAnalysis() override {
    // The wait has to outlast the settling after white's move, so that a test can step in while
    // the search is still running.
    for (int i = 0; i < 5; ++i) co_await engine::NextFrame{};
    Moves = {std::make_shared<cgSimpleMove>(uint8_t{12}, uint8_t{28}, 0)};
    AnalysisComplete();
  }
};

// Plays the next move of a script shared by both sides' engines.
class ScriptedEngine : public cgEngineBase {
 public:
  std::shared_ptr<std::deque<cgMoveRef>> script;
  engine::Routine StartAnalysis() override {
    // Past its end the script keeps the side thinking, so the game stands where it ended.
    co_await engine::NextFrame{};
    while (script->empty()) co_await engine::NextFrame{};
    Moves = {script->front()};
    script->pop_front();
    AnalysisComplete();
  }
};

std::uint8_t Sq(int x, int y) { return static_cast<std::uint8_t>(x - 8 * y + 56); }
cgMoveRef Step(int fx, int fy, int tx, int ty) { return std::make_shared<cgSimpleMove>(Sq(fx, fy), Sq(tx, ty), 0); }

class EngineTurn : public GameTest {
 protected:
  template <class E>
  void BootAgainst() {
    SaveData::SetCPU(true);
    Boot();
    ASSERT_EQ(pm->vsMode, PieceManager::VSMode::PlayerVsEngine);
    // The swap needs the controller that Boot finds, and must come before white's first move,
    // which sets the computer searching.
    pm->aiEngine = pm->gameObject()->AddComponent<E>();
  }
};

}  // namespace

TEST_F(EngineTurn, RefusedCandidatesFallBackToTheControllersOwnMove) {
  BootAgainst<RefusedEngine>();
  Play(4, 1, 4, 3);
  // The 30-frame limit turns a hang into a failure of the count below, since the result of
  // StepUntil itself is not checked.
  harness->StepUntil([this] { return pm->nante == 2; }, 30);
  EXPECT_EQ(pm->nante, 2);
  EXPECT_TRUE(pm->whiteTurn);
  EXPECT_FALSE(pm->isAIThinking);
  ExpectInStep();
}

TEST_F(EngineTurn, AnEngineThatFindsNothingDoesNotHangTheGame) {
  BootAgainst<SilentEngine>();
  Play(4, 1, 4, 3);
  harness->StepUntil([this] { return pm->nante == 2; }, 30);
  EXPECT_EQ(pm->nante, 2);
  EXPECT_FALSE(pm->isAIThinking);
  ExpectInStep();
}

TEST_F(EngineTurn, AnAnswerAfterTheEndPlaysNothing) {
  BootAgainst<SlowEngine>();
  Play(4, 1, 4, 3);
  ASSERT_TRUE(pm->isAIThinking);
  pm->SetResult(TaikyokuLogData::DRAW);
  // Ten frames run past the engine's five, so its answer does arrive, but after the result is set.
  harness->Step(10);
  EXPECT_EQ(pm->nante, 1);
  EXPECT_EQ(pm->kifu, "Pe2_Pe4");
  EXPECT_FALSE(pm->isAIThinking);
}

// Between two computers the side named as the player's castles and promotes in its counters,
// but a computer's en passant is never the player's.
TEST_F(EngineTurn, AComputersEnPassantIsNotCountedAsThePlayers) {
  SaveData::SetCPU(true);
  SaveData::SetCPUFellow(true);
  SaveData::SetCPULevel(3);
  SaveData::SetCPU2Level(3);
  SaveData::SetWhite(true);
  Boot();
  ASSERT_EQ(pm->vsMode, PieceManager::VSMode::EngineVsEngine);
  pm->StopComputer();
  // e4 a6 e5 d5 exd6 e.p. a5 Nf3 a4 Be2 a3 O-O axb2 dxc7 bxa1=Q cxb8=Q
  auto script = std::make_shared<std::deque<cgMoveRef>>(std::deque<cgMoveRef>{
      Step(4, 1, 4, 3), Step(0, 6, 0, 5), Step(4, 3, 4, 4), Step(3, 6, 3, 4),
      std::make_shared<cgEnPassantMove>(Sq(4, 4), Sq(3, 5), 0, Sq(3, 4)), Step(0, 5, 0, 4), Step(6, 0, 5, 2),
      Step(0, 4, 0, 3), Step(5, 0, 4, 1), Step(0, 3, 0, 2),
      std::make_shared<cgCastlingMove>(Sq(4, 0), Sq(6, 0), 0, Sq(7, 0), Sq(5, 0)), Step(0, 2, 1, 1),
      Step(3, 5, 2, 6), Step(1, 1, 0, 0), Step(2, 6, 1, 7)});
  for (cgEngineBase** slot : {&pm->aiEngine, &pm->aiEngine2}) {
    auto* scripted = pm->gameObject()->AddComponent<ScriptedEngine>();
    scripted->script = script;
    *slot = scripted;
  }
  pm->StartComputerTurn();
  harness->StepUntil([&] { return script->empty() && !pm->AnimationNow(); }, 400);
  auto plies = KifuNotation::Plies(pm->kifu);
  ASSERT_EQ(plies.size(), 15u) << pm->kifu;
  ASSERT_EQ(plies[4], "Pe5_Pd6_Pd5");
  ASSERT_EQ(plies[14], "Pc7_Pb8_Nb8=Q");
  ExpectInStep();
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Enpassant, true), 0);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Castling, true), 1);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Promotion, true), 1);
}
