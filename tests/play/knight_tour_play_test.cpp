// A knight's-tour stage played by taps: the clear with its report and progress, running out of
// moves, the take-back, the hint and the answer bought with a video.
#include <unistd.h>

#include <filesystem>

#include "platform/engine/sprite_renderer.h"
#include "tests/play/knight_tour_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using BT = KnightTourManager::BoardType;

// Squares are zero-based, file then rank, so h8 is (7,7) and f7 is (5,6). Targets and blocked
// squares both have markers, told apart by moveNg; a plain square such as h8 has a null one.
TEST_F(KnightTourTest, FirstStageLaysOutTheKnightTargetsAndBlocks) {
  Boot();
  ASSERT_NE(pm->GetKnightPiece(), nullptr);
  EXPECT_EQ(pm->GetKnightPiece()->x, 7);
  EXPECT_EQ(pm->GetKnightPiece()->y, 7);
  EXPECT_EQ(pm->pieceList.size(), 1u);
  ASSERT_NE(Marker("f8"), nullptr);
  EXPECT_FALSE(Marker("f8")->moveNg);
  EXPECT_EQ(Marker("f8")->spriteRenderer->sprite(), pm->knightEffectOriginal->colorMassSprite);
  ASSERT_NE(Marker("f7"), nullptr);
  EXPECT_TRUE(Marker("f7")->moveNg);
  EXPECT_EQ(Marker("f7")->spriteRenderer->sprite(), pm->knightEffectOriginal->moveNgMassSprite);
  EXPECT_EQ(Marker("h8"), nullptr);
  EXPECT_EQ(Marker("f7")->gameObject()->name(), "KnightEffect_X5_Y6");
  // The blocked f7 is never offered to the knight.
  for (const Point& p : pm->TargetsOf(pm->GetKnightPiece())) EXPECT_FALSE(p.x == 5 && p.y == 6);
  harness->Step(1);
  EXPECT_EQ(harness->TextOf("KnightStageNoText"), "cha14 1");
  EXPECT_EQ(harness->TextOf("KnightRestMoveText"), "cha63");
  EXPECT_FALSE(pm->playerNameTag->gameObject()->activeSelf());
}

// h8-g6-f8-d7 lands on both targets with the third and last move. Landing on f8 hides its marker
// but leaves the stage open; d7 ends it.
TEST_F(KnightTourTest, ClearingStageOneInThreeMovesReportsAndRecordsIt) {
  Boot();
  TapPly("Nh8_Ng6");
  TapPly("Ng6_Nf8");
  EXPECT_FALSE(Marker("f8")->spriteRenderer->enabled());
  EXPECT_FALSE(pm->knightGameSet);
  TapPly("Nf8_Nd7");
  ASSERT_TRUE(pm->knightGameSet);
  EXPECT_EQ(uploader->posts, 1);
  EXPECT_EQ(uploader->action, "InsertHstKnightTour");
  std::vector<std::string> names;
  for (const auto& f : uploader->form) names.push_back(f.first);
  EXPECT_EQ(names, (std::vector<std::string>{"generate_id", "stage_no", "total_move", "move", "matta", "hint",
                                             "result", "play_time", "app_ver"}));
  EXPECT_EQ(Field("stage_no"), "1");
  EXPECT_EQ(Field("total_move"), "3");
  EXPECT_EQ(Field("move"), "3");
  EXPECT_EQ(Field("matta"), "0");
  EXPECT_EQ(Field("hint"), "0");
  EXPECT_EQ(Field("result"), "0");
  EXPECT_EQ(Field("app_ver"), "51");
  EXPECT_EQ(KnightTourManager::Move3(), 1);
  EXPECT_EQ(KnightTourManager::StageNo, 2);
  EXPECT_EQ(pm->changeResultUI->retryText->key, "t88");
  EXPECT_TRUE(harness->Find("RetryButtonKnight"));
  EXPECT_FALSE(harness->Find("RetryButton"));
  // A resignation after the clear posts and shows nothing more.
  pm->Resign();
  EXPECT_EQ(uploader->posts, 1);
  // Next stage: the retry button loads stage 2.
  ASSERT_TRUE(harness->ClickButton("RetryButtonKnight"));
  // A manager equal to pm belongs to the stage just cleared, so the wait goes on until another one
  // with an open game is found.
  ASSERT_TRUE(harness->StepUntil([&] {
    auto* next = harness->FindComponent<PieceManager>("PieceManager");
    return next && next != pm && !next->knightGameSet;
  }));
}

// The stage allows three moves. One to g6 and two on unmarked squares use them up, so it ends as a
// failure: result 1, progress still 0, StageNo still 1.
TEST_F(KnightTourTest, TheLastMoveWithoutEveryTargetFails) {
  Boot();
  TapPly("Nh8_Ng6");
  // Two more moves that keep off the targets f8 and d7.
  for (int i = 0; i < 2; ++i) {
    Piece* knight = pm->GetKnightPiece();
    bool moved = false;
    for (const Point& p : pm->TargetsOf(knight)) {
      // The marker grid is indexed rank first, [y][x]. Skipping marked squares keeps the walk off
      // the targets: from g6, f8 is passed over while e5 may be taken.
      if (pm->knightEffectList[p.y][p.x]) continue;
      TapPlay(knight->x, knight->y, p.x, p.y);
      moved = true;
      break;
    }
    ASSERT_TRUE(moved) << "no plain square to go to";
  }
  ASSERT_TRUE(pm->knightGameSet);
  EXPECT_EQ(Field("result"), "1");
  EXPECT_EQ(KnightTourManager::Move3(), 0);
  EXPECT_EQ(KnightTourManager::StageNo, 1);
  EXPECT_EQ(pm->changeResultUI->retryText->key, "t33");
}

// isDead marks a visited target. The take-back must undo it together with the knight's move, or f8
// would count as visited with the knight back on g6.
TEST_F(KnightTourTest, TakeBackFromATargetShowsItAgainAndGivesTheMoveBack) {
  Boot();
  harness->ClickButton("PrevTwoButton");
  EXPECT_EQ(pm->matta, 0);  // nothing to take back yet
  TapPly("Nh8_Ng6");
  TapPly("Ng6_Nf8");
  ASSERT_TRUE(Marker("f8")->isDead);
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  Settle();
  EXPECT_FALSE(Marker("f8")->isDead);
  EXPECT_TRUE(Marker("f8")->spriteRenderer->enabled());
  EXPECT_EQ(pm->matta, 1);
  EXPECT_EQ(pm->GetKnightPiece()->x, 6);
  // The last digit is the number of moves left: 3 at the start, 1 after two moves, 2 once one is
  // taken back.
  EXPECT_EQ(harness->TextOf("KnightRestMoveText"), "cha62");
  TapPly("Ng6_Nf8");
  TapPly("Nf8_Nd7");
  ASSERT_TRUE(pm->knightGameSet);
  EXPECT_EQ(Field("matta"), "1");
  EXPECT_EQ(Field("result"), "0");
}

// a7 is landed on at plies 5 and 7. Taking back ply 7 must leave the visit of ply 5 standing, so a
// target reopens only when no earlier ply landed there.
TEST_F(KnightTourTest, ATargetLandedOnTwiceStaysVisitedWhenTheSecondLandingGoes) {
  // Move9 stage 1: from b1, its walk reaches the target a7 on the sixth move.
  Stage(BT::Move9, 1);
  Boot();
  for (const char* ply : {"Nb1_Nd2", "Nd2_Nb3", "Nb3_Nd4", "Nd4_Nb5", "Nb5_Na7", "Na7_Nc6", "Nc6_Na7"}) TapPly(ply);
  ASSERT_EQ(pm->nante, 7);
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  Settle();
  EXPECT_EQ(pm->nante, 6);
  EXPECT_EQ(pm->matta, 1);
  EXPECT_TRUE(Marker("a7")->isDead);
  EXPECT_FALSE(Marker("a7")->spriteRenderer->enabled());
  EXPECT_FALSE(Marker("a3")->isDead);
}

// After a take-back the hint plays the removed move again, so the knight returns to g6, which is
// (6,5).
TEST_F(KnightTourTest, HintReplaysTheMoveTakenBack) {
  Boot();
  TapPly("Nh8_Ng6");
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  Settle();
  ASSERT_EQ(pm->nante, 0);
  pm->KnightHint();
  Settle();
  EXPECT_EQ(pm->nante, 1);
  EXPECT_EQ(pm->GetKnightPiece()->x, 6);
  EXPECT_EQ(pm->GetKnightPiece()->y, 5);
  EXPECT_EQ(pm->hintNum, 0);
}

// Pressing Yes only shows the video; the charge and the moves wait for the reward. Grant plays the
// first move at once and leaves two in hintNum for the following frames, 1 + 2 = 3.
TEST_F(KnightTourTest, AnswerBoughtInANineMoveStagePlaysThreeMovesOnePerFrame) {
  Stage(BT::Move9, 1);
  SaveData::SetVideoNum(5);
  Boot();
  harness->Step(1);
  ASSERT_TRUE(harness->ClickButton("KnightAnswerButton"));
  ASSERT_TRUE(harness->ClickButton("KnightAnswerYes"));
  EXPECT_EQ(video->shown, 1);
  EXPECT_EQ(pm->nante, 0);
  video->Grant();
  EXPECT_EQ(pm->nante, 1);
  EXPECT_EQ(pm->hintNum, 2);
  EXPECT_EQ(SaveData::VideoNum(), 4);
  Settle();
  harness->Step(3);
  EXPECT_EQ(pm->nante, 3);
  EXPECT_EQ(pm->hintNum, 0);
  // Bought once: the button goes.
  EXPECT_FALSE(harness->Find("KnightAnswerButton"));
  const std::string answer = pm->knightAnswerKifu;
  // A ply takes 7 characters and a space, so the fourth starts at 3 * 8 = 24. The taps play plies
  // four to nine from where the answer stopped.
  for (size_t i = 3 * 8; i < answer.size(); i += 8) TapPly(answer.substr(i, 7));
  ASSERT_TRUE(pm->knightGameSet);
  EXPECT_EQ(Field("hint"), "1");
  EXPECT_EQ(Field("result"), "0");
  EXPECT_EQ(Field("move"), "9");
}

// The tap falls between the showing of the video and its reward. The late reward must play nothing
// and leave the video count at 2.
TEST_F(KnightTourTest, ARewardThatComesAfterAMoveIsIgnoredAndCostsNothing) {
  SaveData::SetVideoNum(2);
  Boot();
  harness->Step(1);
  ASSERT_TRUE(harness->ClickButton("KnightAnswerButton"));
  ASSERT_TRUE(harness->ClickButton("KnightAnswerYes"));
  TapPly("Nh8_Ng6");
  video->Grant();
  harness->Step(3);
  EXPECT_EQ(pm->nante, 1);
  EXPECT_FALSE(pm->showVideo);
  EXPECT_EQ(SaveData::VideoNum(), 2);
}

// The offer follows the video count and readiness while the stage runs: one frame after a change
// is enough, without a new Boot.
TEST_F(KnightTourTest, NoAnswerOfferWithoutVideosLeftOrAVideoReady) {
  SaveData::SetVideoNum(0);
  Boot();
  harness->Step(1);
  EXPECT_FALSE(harness->Find("KnightAnswerButton"));
  SaveData::SetVideoNum(3);
  video->ready = false;
  harness->Step(1);
  EXPECT_FALSE(harness->Find("KnightAnswerButton"));
  video->ready = true;
  harness->Step(1);
  EXPECT_TRUE(harness->Find("KnightAnswerButton"));
}

// The first Boot opens the dialog and sets the Help flag; the second finds it set and keeps the
// dialog closed.
TEST_F(KnightTourTest, HelpOpensOnTheFirstStageOnly) {
  KnightTourManager::SetHelp(false);
  Boot();
  EXPECT_TRUE(pm->knightHelpDialog->activeSelf());
  EXPECT_TRUE(KnightTourManager::Help());
  ASSERT_TRUE(harness->ClickButton("KnightHelpClose"));
  EXPECT_FALSE(pm->knightHelpDialog->activeSelf());
  Boot();
  EXPECT_FALSE(pm->knightHelpDialog->activeSelf());
}

// 2500 is cut to 2000 before the answer is looked up, and that answer holds three plies, matching
// knightTurn.
TEST_F(KnightTourTest, AStageNumberOutOfRangeIsClampedBeforeLayout) {
  Stage(BT::Move3, 2500);
  Boot();
  EXPECT_EQ(KnightTourManager::StageNo, 2000);
  EXPECT_EQ(pm->knightTurn, 3);
  EXPECT_EQ(pm->knightAnswerKifu, "Ne5_Nd7 Nd7_Nf8 Nf8_Ne6");
}

TEST_F(KnightTourTest, ProgressSurvivesARestart) {
  test_support::TempDir dir("knight-progress");
  auto file = dir / "prefs.dat";
  store::Prefs::Open(file);
  // Set after Open so that the flag lands in this store; with Help unset, Boot would open the help
  // dialog.
  KnightTourManager::SetHelp(true);
  Boot();
  TapPly("Nh8_Ng6");
  TapPly("Ng6_Nf8");
  TapPly("Nf8_Nd7");
  ASSERT_TRUE(pm->knightGameSet);
  // The game is dropped before the store closes, so the progress read after reopening comes from
  // the file and not from a running game.
  harness.reset();
  store::Prefs::Close();
  store::Prefs::Open(file);
  EXPECT_EQ(KnightTourManager::Move3(), 1);
  store::Prefs::Close();
}

}  // namespace

namespace {

// The batch runs one move into a played stage and must not post, end the game, move the knight or
// mark targets. The animation setting is on beforehand, so a batch that left it off would show.
TEST_F(KnightTourTest, TheGeneratorBatchLeavesTheStageInPlayAlone) {
  SaveData::SetChessAnime(true);
  Boot();
  TapPly("Nh8_Ng6");
  Settle();
  pm->CreateKnightTourStage();
  size_t lines = 0;
  for (char c : pm->createKnightStage) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 2000u);
  EXPECT_EQ(pm->createKnightStage.substr(0, 3), "\"9&");
  EXPECT_EQ(uploader->posts, 0);
  EXPECT_FALSE(pm->knightGameSet);
  EXPECT_EQ(pm->nante, 1);
  EXPECT_EQ(pm->GetKnightPiece()->x, 6);
  EXPECT_FALSE(Marker("f8")->isDead);
  EXPECT_TRUE(SaveData::ChessAnime());
}

}  // namespace
