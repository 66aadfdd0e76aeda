// The in-game exchange fed by hand through the Room's subjects: the handshake, what the
// opponent's commands may do to the board, and the move clock.
#include <gtest/gtest.h>

#include "frame/debug.h"
#include "frame/localization.h"
#include "platform/engine/rect_transform.h"
#include "tests/online/online_game_fixture.h"
#include "tests/support/log_capture.h"

namespace online_game_test {
namespace {

using ConnectType = NetworkManagerCustom::ConnectType;
using ResultType = PieceManager::ResultType;

// The log capture is a member, so it is in place before SetUp runs and also hears what the scene
// writes while it boots.
class ExchangeTest : public LocalExchangeTest {
 protected:
  void SetUp() override {
    Debug::SetIsDebugBuild(true);
    LocalExchangeTest::SetUp();
  }
  test_support::LogCapture log;
};

TEST_F(ExchangeTest, OverlayHoldsTheBoardUntilThePackAndPushesWaitForIt) {
  side->Enter(true);
  EXPECT_TRUE(side->Shown("OnlineInitFilter"));
  EXPECT_EQ(harness.TextOf("OnlineInitText"), Localization::GetText("net14"));
  // Taking back a move is not offered in an online match; the offline test below finds this button
  // shown.
  EXPECT_FALSE(side->Shown("PrevTwoButton"));
  // A push that comes before the pack is held, then handled in order after it.
  Push({Cmd(CommandType::GameStart, {}, -1)});
  // Thirty frames are far more than a push needs to be handled, so the flag staying down shows
  // that the command is being held and is not just slow.
  harness.Step(30);
  EXPECT_FALSE(side->exchange->isNetPlayStart);
  Pack(0);
  EXPECT_FALSE(side->Shown("OnlineInitFilter"));
  ASSERT_TRUE(harness.StepUntil([&] { return side->exchange->isNetPlayStart; }, 30));
  EXPECT_TRUE(side->network->isReady);
  // A second pack in the same scene changes nothing.
  OnlineGameManager::PlayerId = 7;
  room()->readySubject.OnNext(ServiceDefinition::GamePack());
  harness.Step(3);
  EXPECT_EQ(OnlineGameManager::PlayerId, 7);
}

TEST_F(ExchangeTest, OneCommandIsHandledPerFrameAndNullElementsAreLogged) {
  Started();
  // White must move first, or the black move that follows would arrive on the wrong turn.
  side->TapMove(4, 1, 4, 3);
  // Published directly and not through Push, whose three frames could run past the moment when the
  // move is on the board and the resignation is still queued.
  room()->onActSubject.OnNext(ServiceDefinition::ActResponse(
      std::vector<ServiceDefinition::RoomMember>{},
      std::vector<std::optional<Command>>{std::nullopt, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0, 0}),
                                          Cmd(CommandType::Resign, {})}));
  ASSERT_TRUE(harness.StepUntil([&] { return side->At(4, 4) == -1; }, 10));
  // The resignation behind the move waits for a later frame.
  EXPECT_FALSE(side->pm->netResign || side->pm->gameSet);
  EXPECT_TRUE(log.Contains("r.CommandList[i] != null 0"));
  ASSERT_TRUE(harness.StepUntil([&] { return side->pm->gameSet; }, 10));
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::WIN);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::Resign);
}

// The opponent's commands that must not touch the board, and one that may.
struct RemoteCase {
  // A single command sent to a started match, and whether the board may change. An empty logged
  // text means that no message is looked for.
  const char* name;
  bool localMovedFirst;  // white (local) has played e2-e4, so it is black's turn
  Command command;
  bool applied;
  const char* logged;
};

class RemoteCommandTest : public ExchangeTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteCommandTest, OnlyALegalMoveOfTheOpponentIsPlayed) {
  const RemoteCase& c = GetParam();
  Started();
  if (c.localMovedFirst) side->TapMove(4, 1, 4, 3);
  // Read after the local move, so a difference later on can come only from the pushed command.
  const bool turnBefore = side->pm->whiteTurn;
  log.Clear();
  Push({c.command});
  harness.Step(2);
  // The first square shows black's e7-e5, the second white's d2-d4. The second is there for
  // LocalPlayersPiece, where a wrongly accepted command would move a white pawn.
  EXPECT_EQ(side->At(4, 4) == -1 || side->At(3, 3) == 1, c.applied);
  EXPECT_EQ(side->pm->whiteTurn != turnBefore, c.applied);
  if (c.logged[0]) {
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  }
  EXPECT_FALSE(side->pm->gameSet);
}

// A move's seven values are the sender's remaining time in hundredths, from x and y, to x and y,
// then the en passant and castling flags. So 2900, 4, 6, 4, 4, 0, 0 is e7-e5 with 29 s left. Cmd
// sends as seat 1, the opponent, unless told otherwise; SentAsTheLocalSeat passes 0, the seat that
// Started gives the local player.
const RemoteCase kRemoteCases[] = {
    {"PawnTwoSteps", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0, 0}), true, ""},
    {"ShortData", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0}), false, "a move needs 7 values, got 6"},
    {"NullData", true, Command(1, 0, std::nullopt, CommandType::Move), false, "a move needs 7 values, got 0"},
    {"OnTheLocalTurn", false, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0, 0}), false, "not the opponent's turn"},
    {"LocalPlayersPiece", true, Cmd(CommandType::Move, {2900, 3, 1, 3, 3, 0, 0}), false, "not one of the side"},
    {"EmptyOrigin", true, Cmd(CommandType::Move, {2900, 4, 4, 4, 3, 0, 0}), false, "no piece stands"},
    {"IllegalTarget", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 3, 0, 0}), false, "do not offer"},
    {"OffTheBoard", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 9, 0, 0}), false, "off the board"},
    {"FalseEnPassant", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 1, 0}), false, "flag is wrong"},
    {"FalseCastling", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0, 1}), false, "flag is wrong"},
    {"SentAsTheLocalSeat", true, Cmd(CommandType::Move, {2900, 4, 6, 4, 4, 0, 0}, 0), false, ""},
    {"ShortPromotion", true, Cmd(CommandType::Promotion, {2900}), false, "a promotion needs 2 values, got 1"},
    {"PromotionWithNoneWaiting", true, Cmd(CommandType::Promotion, {2900, 4}), false, "no promotion is waiting"},
};

INSTANTIATE_TEST_SUITE_P(Commands, RemoteCommandTest, ::testing::ValuesIn(kRemoteCases),
                         [](const ::testing::TestParamInfo<RemoteCase>& info) { return info.param.name; });

// The opponent's reported time shifts the local player's clock, within one move's time and by
// no more than a network delay's allowance.
struct ClockCase {
  // The shift is the reported time less what the local clock still gives the opponent, held
  // between 0 and 2 s and taken off the local player's 30. A report of 24.00 against 23.25 gives
  // 0.75, so 29.25 is left.
  const char* name;
  int32_t reportedHundredths;
  float expectedRest;  // the local clock right after the move
  float opponentUsed = 6.75f;  // seconds the opponent's move took by the local clock
};

class ReportedTimeTest : public ExchangeTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ReportedTimeTest, LocalClockStartsFromTheOpponentsReport) {
  const ClockCase& c = GetParam();
  Started();
  side->TapMove(4, 1, 4, 3);
  // Delivery takes a few frames of its own; with 6.75 s used the opponent has 23.25 s left when
  // the move lands.
  harness.StepSeconds(c.opponentUsed - 3 * harness.frameTime());
  Push({Cmd(CommandType::Move, {c.reportedHundredths, 4, 6, 4, 4, 0, 0})});
  // White's turn again proves that the move was accepted; without that the clock read next would
  // not be a fresh one.
  ASSERT_TRUE(side->pm->whiteTurn);
  EXPECT_NEAR(side->pm->GetRestTime(), c.expectedRest, 0.1f);
}

// A report above 30 s is no better than a full clock: 30 less 23.25 is 6.75, cut to 2, which
// leaves 28. In the last case 21.25 s used leaves 8.75, and the claimed 10.25 is 1.5 more, within
// the limit, so 28.5 is left.
const ClockCase kClockCases[] = {
    {"ReportedAheadOfTheLocalView", 2400, 29.25f},
    {"ReportedBehindCountsAsNoShift", 1000, 30.0f},
    {"ReportedPastOneMovesTime", 999999, 28.0f},
    {"ReportedNegative", -500, 30.0f},
    // A peer that waits 22 s and then claims its whole clock takes at most the allowance.
    {"AFullClockClaimedAfterALongWait", 3000, 28.0f, 22.0f},
    {"AClaimWithinTheAllowance", 1025, 28.5f, 21.25f},
};

INSTANTIATE_TEST_SUITE_P(Reports, ReportedTimeTest, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST_F(ExchangeTest, TheOpponentLosesOnTimeHalfASecondLateAndTheTagShowsTheSeconds) {
  Started();
  EXPECT_EQ(harness.TextOf("PlayerNameText"), "30");
  side->TapMove(4, 1, 4, 3);
  // With about 0.3 s to go the tag still reads 1, so the seconds are rounded up, and the tag of
  // the player not on move is blank.
  harness.StepSeconds(29.7f);
  EXPECT_EQ(harness.TextOf("EnemyNameText"), "1");
  EXPECT_EQ(harness.TextOf("PlayerNameText"), "");
  // This brings the opponent to about 30.3 s, past the limit but inside the extra half second; the
  // next step reaches 30.6 and ends the game.
  harness.StepSeconds(0.6f);
  EXPECT_FALSE(side->pm->gameSet);
  harness.StepSeconds(0.3f);
  EXPECT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::WIN);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::TimeUp);
}

// The online layout moves the rematch and leave buttons 30 towards the save button between
// them: all three stay apart.
TEST_F(ExchangeTest, TheOnlineResultPanelKeepsItsThreeButtonsApart) {
  Started();
  side->TapMove(4, 1, 4, 3);
  // Long enough to pass the opponent's 30 s and the half second on top, which brings up the result
  // panel.
  harness.StepSeconds(31);
  ASSERT_TRUE(side->pm->gameSet);
  harness.Step(5);
  std::vector<engine::Rect> rects;
  for (const char* name : {"RetryButton", "KifuSaveButton", "TitleButton"}) {
    engine::GameObject* button = harness.Find(name);
    ASSERT_TRUE(button && button->activeInHierarchy()) << name;
    rects.push_back(button->GetComponent<engine::RectTransform>()->screenRect());
  }
  // The gap asked for is a tenth of the first button's height, so the check follows the size at
  // which the panel is drawn.
  const float clear = rects[0].height * 0.1f;
  for (size_t i = 0; i + 1 < rects.size(); ++i) {
    const engine::Rect upper = rects[i], lower = rects[i + 1];
    // Of the two differences, the larger is the gap whichever way the y axis runs; it is negative
    // when the buttons overlap.
    EXPECT_GE(std::max(upper.yMin() - lower.yMax(), lower.yMin() - upper.yMax()), clear) << i;
  }
}

TEST_F(ExchangeTest, TheLocalPlayerLosesAtOnceWhenTheirThirtySecondsAreOver) {
  Started();
  harness.StepSeconds(29.9f);
  EXPECT_FALSE(side->pm->gameSet);
  // About 30.1 s in all: the local player gets no extra half second, unlike the opponent.
  harness.StepSeconds(0.2f);
  EXPECT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::LOSE);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::TimeUp);
}

TEST_F(ExchangeTest, AMoveInTheSecondAfterAResumeIsStillPlayed) {
  Started();
  side->TapMove(4, 1, 4, 3);
  harness.engine().SetPaused(true);
  harness.AdvanceClock(40);  // away longer than the opponent's whole move time
  harness.engine().SetPaused(false);
  // By the clock the opponent is long past 30.5 s, yet the loss must not be declared this soon
  // after the resume, as a move sent meanwhile may still be on its way.
  harness.StepSeconds(0.5f);
  EXPECT_FALSE(side->pm->gameSet);
  Push({Cmd(CommandType::Move, {100, 4, 6, 4, 4, 0, 0})});
  EXPECT_FALSE(side->pm->gameSet);
  EXPECT_EQ(side->At(4, 4), -1);
  EXPECT_TRUE(side->pm->whiteTurn);
}

TEST_F(ExchangeTest, APauseInTheOwnTurnDoesNotStopTheClock) {
  Started();
  harness.engine().SetPaused(true);
  harness.AdvanceClock(31);
  harness.engine().SetPaused(false);
  // One frame is enough: the 31 s spent away count in full against the local player, with no delay
  // after the resume.
  harness.Step();
  EXPECT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::LOSE);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::TimeUp);
}

TEST_F(ExchangeTest, ThePlayersOwnDisconnectIsIgnoredAndTheOpponentsEndsTheMatch) {
  Started();
  // Seat 0 is the local player's own, so this command must leave the match standing; the same
  // command from seat 1 ends it.
  Push({Cmd(CommandType::Disconnect, {}, 0)});
  EXPECT_EQ(side->network->connectType, ConnectType::Matching);
  Push({Cmd(CommandType::Disconnect, {}, 1)});
  EXPECT_EQ(side->network->connectType, ConnectType::None);
  // The connection state changes first, and the controller turns it into a result in the frames
  // after.
  harness.Step(2);
  ASSERT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::WIN);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::Disconnect);
}

TEST_F(ExchangeTest, WithoutGameStartTheMatchEndsAfterTenSecondsWithTheReadyFlagUp) {
  // Started is not used here because it would send the GameStart whose absence is being tested.
  side->Enter(true);
  Pack(0);
  harness.StepSeconds(9.8f);
  EXPECT_EQ(side->network->connectType, ConnectType::Matching);
  EXPECT_FALSE(side->network->isReady);
  // This carries the wait from 9.8 s to just over ten. The ready flag has to go up along with the
  // disconnect, or the controller would not take the lost connection as a result.
  harness.StepSeconds(0.3f);
  EXPECT_TRUE(side->network->isReady);
  EXPECT_EQ(side->network->connectType, ConnectType::None);
  harness.Step(2);
  ASSERT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::WIN);  // the network is reachable in tests
  EXPECT_EQ(side->pm->ResultReason(), ResultType::Disconnect);
  // A GameStart after the timeout still sets both flags.
  Push({Cmd(CommandType::GameStart, {}, -1)});
  EXPECT_TRUE(side->exchange->isNetPlayStart);
}

TEST_F(ExchangeTest, TheStartTimerLeavesAMatchAlone) {
  // Left before the game began: the timer finds no match to judge.
  side->Enter(true);
  Pack(0);
  // With the match already left, the timer must not raise the ready flag when it runs out; the
  // flag still being down at 10.5 s shows that it did nothing.
  side->network->Disconnect();
  harness.StepSeconds(10.5f);
  EXPECT_FALSE(side->network->isReady);
  EXPECT_EQ(side->network->connectType, ConnectType::None);
}

TEST_F(ExchangeTest, ATransportFailureBeforeGameStartEndsTheMatchAtOnce) {
  side->Enter(true);
  Pack(0);
  // A transport error counts against the local player, so the result is a loss, while the start
  // timer running out on a reachable network gives a win.
  room()->disconnectedSubject.OnNext(Room::DisconnectType::Error);
  harness.Step(3);
  EXPECT_TRUE(side->network->isReady);  // so the controller takes the lost connection
  EXPECT_EQ(side->network->connectType, ConnectType::None);
  harness.Step(2);
  ASSERT_TRUE(side->pm->gameSet);
  EXPECT_EQ(side->ShownResult(), TaikyokuLogData::LOSE);
  EXPECT_EQ(side->pm->ResultReason(), ResultType::Disconnect);
}

TEST_F(ExchangeTest, AfterGameStartTransportFailuresAreLeftToMatchmaking) {
  Started();
  room()->disconnectedSubject.OnNext(Room::DisconnectType::CheckAliveDelay);
  harness.Step(3);
  // The matchmaking object sits on an inactive holder in this fixture and does not react itself,
  // so an unchanged state shows that the exchange left the failure alone.
  EXPECT_EQ(side->network->connectType, ConnectType::Matching);
}

TEST_F(ExchangeTest, OfflineTheExchangeStaysInertAndTakeBackIsOffered) {
  side->Enter(true);
  // Enter always sets up a made match, so the state is changed afterwards and the scene loaded
  // again. Bind must follow, because the controller and exchange pointers still belong to the
  // scene before.
  side->network->connectType = ConnectType::None;
  ASSERT_TRUE(harness.LoadScene("Game"));
  harness.Step(2);
  side->Bind();
  EXPECT_FALSE(side->pm->netPlay);
  EXPECT_FALSE(harness.Find("OnlineGameManager"));
  EXPECT_FALSE(side->Shown("OnlineInitFilter"));
  EXPECT_TRUE(side->Shown("PrevTwoButton"));
}

TEST_F(ExchangeTest, AWaitingHostPlaysTheComputerAndCanLeaveTheWait) {
  side->Enter(true);
  side->network->connectType = ConnectType::WaitMatching;
  ASSERT_TRUE(harness.LoadScene("Game"));
  harness.Step(2);
  side->Bind();
  EXPECT_TRUE(side->pm->netWaiting);
  EXPECT_EQ(harness.TextOf("WaitingText"), Localization::GetText("net2"));
  // The waiting dialog is closed first so that the taps reach the board; the move shows that play
  // goes on while the host waits.
  ASSERT_TRUE(harness.ClickButton("WaitingClose"));
  side->TapMove(4, 1, 4, 3);
  EXPECT_EQ(side->At(4, 3), 1);
  side->pm->OpenWaitingDialog();
  harness.Step();
  ASSERT_TRUE(harness.ClickButton("WaitingLeave"));
  EXPECT_EQ(side->network->connectType, ConnectType::None);
}

TEST_F(ExchangeTest, ALostConnectionShowsItsMessageAndTheWayOut) {
  Started();
  // Called on the panel directly, so this covers the message and the button without a real
  // connection loss.
  side->pm->changeResultUI->Disconnect();
  harness.Step();
  EXPECT_EQ(harness.TextOf("RetryDialogText"), Localization::GetText("net7"));
  EXPECT_EQ(harness.TextOf("RetryDialogButton"), Localization::GetText("net3"));
  EXPECT_FALSE(side->Shown("RetryButton"));
  ASSERT_TRUE(harness.ClickButton("RetryDialogButton"));
  EXPECT_EQ(side->network->connectType, ConnectType::None);
}

TEST_F(ExchangeTest, HandleLogWritesEveryEntryButPlainMessages) {
  side->Enter(true);
  // Drops what was logged during boot, so that both checks concern the two lines written here.
  log.Clear();
  engine::Log::Warning("w1");
  engine::Log::Info("i1");
  EXPECT_TRUE(log.Contains("HandleLog\nLogType:Warning\nLogString:w1\nStackTrace:"));
  // The search is for the handler's own prefix, not for i1 alone, since the plain message may well
  // be in the log.
  EXPECT_FALSE(log.Contains("LogString:i1"));
}

}  // namespace
}  // namespace online_game_test
