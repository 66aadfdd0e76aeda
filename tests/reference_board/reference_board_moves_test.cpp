// Moves by drag and drop on the reference board, the layouts after take-backs, and the end of
// a game.
#include <algorithm>

#include "tests/reference_board/reference_board_fixture.h"

namespace {

const engine::Color kMagenta{1, 0, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

TEST_F(ReferenceBoardTest, PressedPieceFollowsThePointerAndALegalDropPlaysIt) {
  cgChessPieceScript* pawn = Board()->_getPieceOn("e2");
  ASSERT_NE(pawn, nullptr);
  const engine::Vector2 from = ScreenOf("e2"), to = ScreenOf("e4");
  const engine::Vector2 halfway{(from.x + to.x) / 2, (from.y + to.y) / 2 + 7};
  input->Press(from);
  harness->Step(1);
  input->Move(halfway);
  harness->Step(1);
  const engine::Vector3 expected =
      engine::Camera::main()->ScreenToWorldPoint({halfway.x, halfway.y, 10});
  EXPECT_NEAR(pawn->transform()->position().x, expected.x, 1e-3f);
  EXPECT_NEAR(pawn->transform()->position().y, expected.y, 1e-3f);
  // Dropped a little off the target's centre: the nearest square counts.
  input->Move({to.x + 9, to.y - 9});
  harness->Step(1);
  input->Release();
  harness->Step(1);

  EXPECT_EQ(Board()->_abstractBoard->squares[static_cast<std::size_t>(cgGlobal::IndexFromCellName("e4"))], 1);
  EXPECT_EQ(Board()->_getPieceOn("e4"), pawn);
  EXPECT_EQ(Board()->movesMade, 1);
  EXPECT_FALSE(Board()->whiteTurnToMove);
  EXPECT_EQ(Played().front(), "chess_piece_plastic_3");
  EXPECT_EQ(ColorOf("e4"), kRed) << "the last move is highlighted";
  harness->StepSeconds(cgSquareScript::HighlightSeconds + 0.1f);
  EXPECT_EQ(ColorOf("e4"), Board()->_getSquare("e4")->startColor);
}

TEST_F(ReferenceBoardTest, ADropOnASquareThePieceCannotReachPutsItBack) {
  for (const char* target : {"e5", "d3", "e2", "a8"}) {
    SCOPED_TRACE(target);
    Drag("e2", target);
    EXPECT_EQ(Board()->movesMade, 0);
    EXPECT_TRUE(Board()->whiteTurnToMove);
    EXPECT_FALSE(Board()->engineThinking());
    ExpectViewMatchesBoard();
  }
  // Black's pieces are the engine's.
  Drag("e7", "e5");
  EXPECT_EQ(Board()->movesMade, 0);
  ExpectViewMatchesBoard();
}

TEST_F(ReferenceBoardTest, LegalTargetsAreColouredWhilePressedAndClearedOnRelease) {
  for (bool highlightLastMove : {true, false}) {
    SCOPED_TRACE(highlightLastMove);
    Board()->highlightLastMove = highlightLastMove;
    input->Press(ScreenOf("g1"));
    harness->Step(1);
    std::vector<std::string> tinted = TintedSquares();
    std::sort(tinted.begin(), tinted.end());
    EXPECT_EQ(tinted, (std::vector<std::string>{"f3", "h3"}));
    EXPECT_EQ(ColorOf("f3"), kMagenta);
    input->Release();
    harness->Step(1);
    EXPECT_TRUE(TintedSquares().empty());
    ExpectViewMatchesBoard();
  }
  // With a move made, only its own highlight stays.
  Board()->highlightLastMove = true;
  Drag("g1", "f3");
  EXPECT_EQ(TintedSquares(), std::vector<std::string>{"f3"});
}

TEST_F(ReferenceBoardTest, TakingBackACaptureLaysThePiecesOutAgain) {
  ChooseMode("PlayerVsPlayerButton");
  test_support::LogCapture log;
  Play({{"e2", "e4"}, {"d7", "d5"}, {"e4", "d5"}});
  EXPECT_EQ(DeadTypes(), std::vector<int>{-1});
  const engine::Vector3 captured = Board()->_deadPieces.front()->transform()->position();
  EXPECT_NEAR(captured.x, 3.0f, 1e-4f);
  EXPECT_NEAR(captured.y, -2.0f, 1e-4f);
  ExpectViewMatchesBoard();

  ASSERT_TRUE(Click("TakeBackButton"));
  EXPECT_TRUE(log.Contains("reverting"));
  EXPECT_EQ(ShownOn("d5"), -1);
  EXPECT_EQ(ShownOn("e4"), 1);
  EXPECT_TRUE(DeadTypes().empty());
  EXPECT_EQ(Board()->movesMade, 2);
  EXPECT_TRUE(Board()->whiteTurnToMove);
  ExpectViewMatchesBoard();
}

TEST_F(ReferenceBoardTest, AnEnPassantCaptureSendsThePassedPawnToTheCapturedPieces) {
  ChooseMode("PlayerVsPlayerButton");
  Play({{"e2", "e4"}, {"a7", "a6"}, {"e4", "e5"}, {"d7", "d5"}, {"e5", "d6"}});
  EXPECT_EQ(ShownOn("d6"), 1);
  EXPECT_EQ(ShownOn("d5"), 0);
  EXPECT_EQ(DeadTypes(), std::vector<int>{-1});
  ExpectViewMatchesBoard();
}

TEST_F(ReferenceBoardTest, CastlingMovesTheRookToo) {
  ChooseMode("PlayerVsPlayerButton");
  Play({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}, {"f1", "c4"}, {"g8", "f6"}, {"e1", "g1"}});
  EXPECT_EQ(ShownOn("g1"), 6);
  EXPECT_EQ(ShownOn("f1"), 2);
  EXPECT_EQ(ShownOn("h1"), 0);
  ExpectViewMatchesBoard();
}

// A promotion, then a take-back of the move after it: the layout shows the queen where the pawn
// promoted, and no white pawn among the captured pieces for the pawn that became it.
TEST_F(ReferenceBoardTest, ALayoutAfterAPromotionShowsTheQueenAndNoCapturedPawnForIt) {
  ChooseMode("PlayerVsPlayerButton");
  cgBoard::Squares squares{};
  auto put = [&](const char* name, int code) { squares[static_cast<std::size_t>(cgGlobal::IndexFromCellName(name))] = static_cast<std::int8_t>(code); };
  put("e1", 6);
  put("e8", -6);
  put("b7", 1);
  put("h2", 1);
  Board()->_setBoardTo(std::make_shared<cgBoard>(squares));
  ExpectViewMatchesBoard();
  Drag("b7", "b8");
  EXPECT_EQ(ShownOn("b8"), 5);
  Drag("e8", "d7");
  EXPECT_EQ(ShownOn("d7"), -6);

  ASSERT_TRUE(Click("TakeBackButton"));
  EXPECT_EQ(ShownOn("b8"), 5);
  EXPECT_EQ(ShownOn("e8"), -6);
  ExpectViewMatchesBoard();
  const std::vector<int> dead = DeadTypes();
  // Six white pawns were never on this board (h2 and the promoted b-pawn account for two).
  EXPECT_EQ(std::count(dead.begin(), dead.end(), 1), 6);
  EXPECT_EQ(std::count(dead.begin(), dead.end(), 5), 0);
  EXPECT_EQ(std::count(dead.begin(), dead.end(), -1), 8);
  // The pieces with no place in either list are hidden, not left where they stood.
  int shown = 0;
  for (cgChessPieceScript* p : Board()->GetComponentsInChildren<cgChessPieceScript>(true))
    if (p->gameObject()->activeSelf()) ++shown;
  EXPECT_EQ(shown, static_cast<int>(Board()->_livePieces.size() + Board()->_deadPieces.size()));
}

TEST_F(ReferenceBoardTest, CheckSoundsAndMateShowsTheGameOverScreenUntilANewGame) {
  ChooseMode("PlayerVsPlayerButton");
  if (auto* audio = engine::Audio::headless()) audio->Clear();
  Play({{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}});
  EXPECT_FALSE(GameOverShown());
  Drag("d8", "h4");
  ASSERT_TRUE(GameOverShown());
  EXPECT_EQ(Board()->outcome, cgChessBoardScript::Outcome::BlackWins);
  EXPECT_EQ(harness->TextOf("Canvas/GameOver(Clone)/Window/Result"), "Black wins");
  // A mate in a game between two players always sounds as a win.
  EXPECT_EQ(Played().back(), "result2");

  test_support::LogCapture log;
  ASSERT_TRUE(Click("GameOverResetButton"));
  harness->Step(1);
  EXPECT_FALSE(GameOverShown());
  EXPECT_TRUE(log.Contains("reset"));
  EXPECT_TRUE(log.Contains("destroying:GameOver(Clone)"));
  EXPECT_EQ(Board()->movesMade, 0);
  EXPECT_EQ(Board()->Mode, Mode::PlayerVsPlayer);
  ExpectViewMatchesBoard();

  Play({{"e2", "e4"}, {"f7", "f5"}, {"d1", "h5"}});
  EXPECT_EQ(Played().back(), "put2") << "check";
  EXPECT_FALSE(GameOverShown());
}

}  // namespace
