// The computer's turn never hangs, and never plays into a game that has ended.
#include <gtest/gtest.h>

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
