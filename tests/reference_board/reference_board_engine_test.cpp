// The engine behind the reference board: its replies, suggestions, and what take-back, reset,
// a new game and the main menu do to a search that is running.
#include "platform/engine/sprite_renderer.h"
#include "tests/reference_board/reference_board_fixture.h"

namespace {

const engine::Color kSuggestion{0, 0.5f, 0, 1};

TEST_F(ReferenceBoardTest, TheEngineRepliesAsBlackToALegalDrop) {
  Drag("e2", "e4");
  EXPECT_TRUE(Board()->engineThinking());
  EXPECT_FALSE(Board()->playerCanMove());
  ASSERT_TRUE(WaitForEngine());
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), 2u);
  EXPECT_TRUE(Board()->whiteTurnToMove);
  EXPECT_EQ(Board()->movesMade, 2);
  ExpectViewMatchesBoard();
  // The player may move again.
  Drag("d2", "d4");
  EXPECT_EQ(Board()->movesMade, 3);
}

TEST_F(ReferenceBoardTest, ASuggestionHighlightsAMoveAndHoldsDropsWhileItIsSearched) {
  ASSERT_TRUE(Click("SuggestButton"));
  ASSERT_TRUE(Board()->suggestionRunning());
  // The engine searches the board itself meanwhile: a drop must not change it.
  Drag("e2", "e4");
  ASSERT_TRUE(Board()->suggestionRunning());
  EXPECT_EQ(Board()->movesMade, 0);
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), 0u);
  EXPECT_EQ(ShownOn("e2"), 1);
  ExpectViewMatchesBoard();
  ASSERT_TRUE(WaitForEngine());
  EXPECT_EQ(Board()->movesMade, 0) << "a suggestion is only shown";
  const std::vector<std::string> tinted = TintedSquares();
  ASSERT_EQ(tinted.size(), 2u);
  for (const std::string& s : tinted) EXPECT_EQ(ColorOf(s), kSuggestion) << s;
  // The two squares are the ends of one of white's legal moves.
  const int a = cgGlobal::IndexFromCellName(tinted[0]), b = cgGlobal::IndexFromCellName(tinted[1]);
  bool legal = false;
  for (const cgMoveRef& m : Board()->_abstractBoard->findStrictLegalMoves(true))
    legal = legal || (m->from == a && m->to == b) || (m->from == b && m->to == a);
  EXPECT_TRUE(legal) << tinted[0] << " " << tinted[1];
  harness->StepSeconds(cgSquareScript::HighlightSeconds + 0.1f);
  EXPECT_TRUE(TintedSquares().empty());
  ExpectViewMatchesBoard();
  // Moves are taken again once the search is over.
  Drag("e2", "e4");
  EXPECT_EQ(Board()->movesMade, 1);
}

TEST_F(ReferenceBoardTest, ASuggestionOnTheEnginesTurnDoesNothing) {
  Drag("e2", "e4");
  ASSERT_TRUE(Board()->engineThinking());
  ASSERT_TRUE(Click("SuggestButton"));
  EXPECT_FALSE(Board()->suggestionRunning());
  EXPECT_TRUE(Board()->engineThinking());
  ASSERT_TRUE(WaitForEngine());
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), 2u);
  // Only the reply's own highlight: no suggestion squares.
  for (const std::string& s : TintedSquares()) EXPECT_NE(ColorOf(s), kSuggestion) << s;
}

// Every command that changes or replaces the board while the engine searches it stops the
// search first: nothing is played into the new position afterwards.
struct StopCase {
  const char* name;
  const char* button;
  std::size_t movesAfter;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class ReferenceBoardStopTest : public ReferenceBoardTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ReferenceBoardStopTest, TheRunningReplyIsStoppedAndNeverPlayed) {
  Drag("e2", "e4");
  harness->Step(2);
  ASSERT_TRUE(Board()->engineThinking());
  ASSERT_TRUE(Click(GetParam().button));
  EXPECT_FALSE(Board()->engineThinking());
  harness->Step(120);
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), GetParam().movesAfter);
  EXPECT_TRUE(Board()->whiteTurnToMove);
  EXPECT_TRUE(Board()->playerCanMove());
  ExpectViewMatchesBoard();
  Drag("d2", "d4");
  EXPECT_EQ(Board()->movesMade, static_cast<int>(GetParam().movesAfter) + 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, ReferenceBoardStopTest,
                         ::testing::Values(StopCase{"TakeBack", "TakeBackButton", 0}, StopCase{"Reset", "ResetButton", 0}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(ReferenceBoardTest, AResetDuringASuggestionStopsItAndTakesMovesAgain) {
  ASSERT_TRUE(Click("SuggestButton"));
  ASSERT_TRUE(Board()->suggestionRunning());
  ASSERT_TRUE(Click("ResetButton"));
  EXPECT_FALSE(Board()->suggestionRunning());
  harness->Step(60);
  EXPECT_TRUE(TintedSquares().empty());
  Drag("e2", "e4");
  EXPECT_EQ(Board()->movesMade, 1);
}

TEST_F(ReferenceBoardTest, ANewGameWhileTheEngineSearchesStartsOnAFreshBoardAlone) {
  Drag("e2", "e4");
  ASSERT_TRUE(Board()->engineThinking());
  const std::shared_ptr<cgBoard> old = Board()->_abstractBoard;
  Board()->StartEngineVsPlayer();
  EXPECT_NE(Board()->_abstractBoard, old);
  ASSERT_TRUE(WaitForEngine());
  // The engine played white once on the new board; the old board kept its one move.
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), 1u);
  EXPECT_EQ(old->moves.size(), 1u);
  EXPECT_FALSE(Board()->whiteTurnToMove);
  ExpectViewMatchesBoard();
}

TEST_F(ReferenceBoardTest, LayingOutAnotherBoardDuringASearchStopsIt) {
  Drag("e2", "e4");
  ASSERT_TRUE(Board()->engineThinking());
  std::weak_ptr<cgBoard> searched = Board()->_abstractBoard;
  Board()->_setBoardTo(std::make_shared<cgBoard>());
  EXPECT_FALSE(Board()->engineThinking());
  harness->Step(120);
  EXPECT_TRUE(Board()->_abstractBoard->moves.empty());
  EXPECT_TRUE(searched.expired()) << "nothing holds a board once its search is stopped";
  ExpectViewMatchesBoard();
}

TEST_F(ReferenceBoardTest, TheMainMenuDuringASearchReplacesTheBoardAndTheEngineOpensAsWhite) {
  Drag("e2", "e4");
  ASSERT_TRUE(Board()->engineThinking());
  ChooseMode("EngineVsPlayerButton");
  EXPECT_EQ(Board()->Mode, Mode::EngineVsPlayer);
  EXPECT_EQ(harness->Find("MainMenu(Clone)"), nullptr);
  ASSERT_TRUE(WaitForEngine());
  EXPECT_EQ(Board()->_abstractBoard->moves.size(), 1u);
  EXPECT_FALSE(Board()->whiteTurnToMove);
  ExpectViewMatchesBoard();
  // White's pieces are the engine's now.
  Drag("d2", "d4");
  EXPECT_EQ(Board()->movesMade, 1);
  Drag("b8", "c6");
  EXPECT_EQ(Board()->movesMade, 2);
  EXPECT_EQ(ShownOn("c6"), -3);
}

TEST_F(ReferenceBoardTest, FlippingTurnsTheViewAndDragsStillLandOnTheirSquares) {
  const engine::Vector2 e2Before = ScreenOf("e2");
  ASSERT_TRUE(Click("FlipButton"));
  EXPECT_TRUE(Board()->flipped());
  EXPECT_EQ(Board()->border->sprite(), Board()->borderFlipped);
  const engine::Vector2 e2After = ScreenOf("e2");
  EXPECT_GT(e2After.y, e2Before.y) << "white's side is at the top";
  // Pieces stay upright: the camera and the pieces have both turned half a circle.
  const float cameraZ = engine::Camera::main()->transform()->eulerAngles().z;
  const float pieceZ = Board()->_getPieceOn("e2")->transform()->eulerAngles().z;
  EXPECT_NEAR(std::fmod(cameraZ + 360.0f, 360.0f), 180.0f, 0.1f);
  EXPECT_NEAR(std::fmod(pieceZ + 360.0f, 360.0f), 180.0f, 0.1f);

  Drag("e2", "e4");
  EXPECT_EQ(ShownOn("e4"), 1);
  ASSERT_TRUE(Click("FlipButton"));
  EXPECT_EQ(Board()->border->sprite(), Board()->borderUnflipped);
  EXPECT_NEAR(ScreenOf("e2").y, e2Before.y, 0.5f);
}

}  // namespace
