/*
 * Two players joined to one room send game commands to the hub, and the tests compare what the
 * sender is told with what the other player is pushed. Act returns whether the hub took the
 * command, while the receiver's pushes list shows what was relayed and under which seat. Playing
 * hands back a game already begun, so entry 0 of both lists is GameStart and relayed commands
 * count from entry 1. Pushes arrive on their own time: a test waits for the expected count before
 * it reads an entry, and sleeps briefly before it checks that nothing more came.
 */
#include "tests/hub/hub_fixture.h"

namespace hub_test {
namespace {

using Chess::CommandType;

// The claimed seat 1 is ignored: the relayed move carries seat 0, the one the sender really holds.
// The first number of a move is held to the range 0 to 3000, so 5000 arrives as 3000 and -5 as 0,
// while the remaining six pass unchanged.
TEST_F(HubTest, MovesAreStampedWithTheSendersSeatAndRelayedToTheOtherOnly) {
  auto [a, b] = Playing();
  EXPECT_TRUE(a->Act(CommandType::Move, {5000, 4, 1, 4, 3, 0, 0}, /*claimedPlayer=*/1));
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->commands.size() == 2; }));
  const Chess::Command& move = b->pushes->commands[1];
  EXPECT_EQ(move.type, CommandType::Move);
  EXPECT_EQ(move.playerId, 0);
  EXPECT_EQ(move.data, (std::vector<int32_t>{3000, 4, 1, 4, 3, 0, 0}));

  EXPECT_TRUE(b->Act(CommandType::Move, {-5, 4, 6, 4, 4, 0, 0}));
  ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->commands.size() == 2; }));
  EXPECT_EQ(a->pushes->commands[1].playerId, 1);
  EXPECT_EQ(a->pushes->commands[1].data, (std::vector<int32_t>{0, 4, 6, 4, 4, 0, 0}));
  // There is no event to wait for when nothing should come, so the test gives a stray push 50 ms
  // to arrive. If the hub echoed a move to its sender, b would hold three commands here:
  // GameStart, a's move and its own.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(b->pushes->CommandCount(), 2u);
}

// One command the hub must refuse from a seated player in a running game. The name becomes part of
// the test's name, so it must be unique and made of letters and digits.
struct Forged {
  const char* name;
  CommandType type;
  std::vector<int32_t> data;
};

class ForgedCommandTest : public HubTest, public testing::WithParamInterface<Forged> {};

TEST_P(ForgedCommandTest, IsRefusedAndNotRelayed) {
  auto [a, b] = Playing();
  EXPECT_FALSE(a->Act(GetParam().type, GetParam().data));
  std::this_thread::sleep_for(50ms);
  // The one command is the GameStart from Playing, so the refused command left no trace at the
  // peer.
  EXPECT_EQ(b->pushes->CommandCount(), 1u);
}

// The bad moves are white's opening {100, 4, 1, 4, 3, 0, 0} spoiled in a single respect, such as
// column 8 on a board numbered 0 to 7. Seat 0 is on turn when it sends them, so turn order cannot
// be what refuses them. GameStart and Disconnect are kinds the hub itself pushes, and a player may
// not send them.
INSTANTIATE_TEST_SUITE_P(
    Commands, ForgedCommandTest,
    testing::Values(Forged{"MoveOffTheBoard", CommandType::Move, {100, 8, 1, 4, 3, 0, 0}},
                    Forged{"MoveNegativeSquare", CommandType::Move, {100, 4, 1, -1, 3, 0, 0}},
                    Forged{"MoveShort", CommandType::Move, {100, 4, 1, 4}},
                    Forged{"MoveLong", CommandType::Move, {100, 4, 1, 4, 3, 0, 0, 0}},
                    Forged{"MoveFlagNotZeroOrOne", CommandType::Move, {100, 4, 1, 4, 3, 2, 0}},
                    Forged{"PromotionToKing", CommandType::Promotion, {100, 5}},
                    Forged{"PromotionToPawn", CommandType::Promotion, {100, 0}},
                    Forged{"PromotionShort", CommandType::Promotion, {100}},
                    Forged{"RetryTwo", CommandType::Retry, {2}},
                    Forged{"RetryEmpty", CommandType::Retry, {}},
                    Forged{"GameStartFromAPlayer", CommandType::GameStart, {}},
                    Forged{"DisconnectFromAPlayer", CommandType::Disconnect, {}},
                    Forged{"UnknownKind", static_cast<CommandType>(42), {}}),
    [](const testing::TestParamInfo<Forged>& info) { return std::string(info.param.name); });

// Both seats are taken but neither player has called Ready, so no game is running yet and even a
// well-formed opening move is refused.
TEST_F(HubTest, MovesBeforeTheGameStartsAreRefused) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  a.Join();
  b.Join();
  EXPECT_FALSE(a.Act(CommandType::Move, {100, 4, 1, 4, 3, 0, 0}));
  // Nor may a player outside the room act in it.
  Player& c = NewPlayer("carol");
  // The room id is copied without a Join, so the request names an existing room while its sender
  // holds no seat there.
  c.roomId = a.roomId;
  EXPECT_FALSE(c.Act(CommandType::Resign, {}));
}

TEST_F(HubTest, ResignIsRelayedWithAnEmptyListAndEndsTheGame) {
  auto [a, b] = Playing();
  // The numbers sent along with the Resign are dropped, and the peer gets an empty list in their
  // place.
  EXPECT_TRUE(a->Act(CommandType::Resign, {7, 7}));
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->commands.size() == 2; }));
  EXPECT_EQ(b->pushes->commands[1].type, CommandType::Resign);
  // A missing list and an empty one are different on the receiving side. This check must come
  // before the dereference below.
  ASSERT_TRUE(b->pushes->commands[1].data);
  EXPECT_TRUE(b->pushes->commands[1].data->empty());
  EXPECT_FALSE(b->Act(CommandType::Move, {100, 4, 6, 4, 4, 0, 0}));
}

// A finished game goes through three stages before the next one: one Retry, which the hub accepts
// but holds back, the second Retry, which releases both to the opposite players, and then Ready
// from both, which brings a new GameStart.
TEST_F(HubTest, ARematchStartsOnlyWhenBothAskAndThenNeedsBothReadyAgain) {
  auto [a, b] = Playing();
  a->Act(CommandType::Resign, {});
  EXPECT_TRUE(a->Act(CommandType::Retry, {1}));
  std::this_thread::sleep_for(50ms);
  // A lone rematch request is not relayed.
  EXPECT_EQ(b->pushes->CommandCount(), 2u);
  EXPECT_TRUE(b->Act(CommandType::Retry, {1}));
  // The counts differ because senders get no echo of their own commands. Player a holds GameStart
  // and b's Retry, while b holds GameStart, a's Resign and a's Retry.
  ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->commands.size() == 2; }));
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->commands.size() == 3; }));
  EXPECT_EQ(a->pushes->commands[1].type, CommandType::Retry);
  EXPECT_EQ(a->pushes->commands[1].playerId, 1);
  EXPECT_EQ(b->pushes->commands[2].type, CommandType::Retry);
  EXPECT_EQ(b->pushes->commands[2].playerId, 0);

  // Agreeing to a rematch does not start it. Until both players are ready again, moves are refused
  // as they were before the first game.
  EXPECT_FALSE(a->Act(CommandType::Move, {100, 4, 1, 4, 3, 0, 0}));
  a->Ready();
  b->Ready();
  ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->commands.size() == 3; }));
  EXPECT_EQ(a->pushes->commands[2].type, CommandType::GameStart);
  // The colours swapped: seat 1 plays white now and moves first.
  EXPECT_FALSE(a->Act(CommandType::Move, {100, 4, 6, 4, 4, 0, 0}));
  // Seats stay the same across the rematch and only the colours change, so the row 1 to row 3 pawn
  // move that belonged to seat 0 is now carried for seat 1.
  EXPECT_TRUE(b->Act(CommandType::Move, {100, 4, 1, 4, 3, 0, 0}));
  EXPECT_TRUE(a->Act(CommandType::Move, {100, 4, 6, 4, 4, 0, 0}));
}

// One game's commands in order, each with whether the hub carries it. Seat 0 plays white.
struct TurnStep {
  // Index into the pair from Playing: 0 is a, 1 is b.
  int seat;
  CommandType type;
  std::vector<int32_t> data;
  // Both the result expected from Act and whether the other seat's push count goes up by one.
  bool carried;
};
// A whole game played in one room, so a step depends on the position and turn left by the carried
// steps before it.
struct TurnCase {
  const char* name;
  std::vector<TurnStep> steps;
};

class TurnTest : public HubTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, OnlyTheSeatToMoveIsCarried) {
  auto [a, b] = Playing();
  Player* seats[2] = {a, b};
  size_t relayed[2] = {1, 1};  // GameStart
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const TurnStep& step = GetParam().steps[i];
    // Steps run strictly one after another. A failed expectation does not stop the loop, so the
    // step number in the message tells which command of the game went wrong.
    EXPECT_EQ(seats[step.seat]->Act(step.type, step.data), step.carried) << "step " << i;
    // The push goes to the opposite seat: a carried step from seat 0 raises relayed[1], and a
    // refused step raises neither.
    if (step.carried) ++relayed[1 - step.seat];
  }
  for (int s = 0; s < 2; ++s) {
    Player* p = seats[s];
    // Waiting for at least the expected count lets a surplus push through to the exact comparison
    // after the sleep, where it shows as a wrong number.
    ASSERT_TRUE(p->pushes->WaitFor([&] { return p->pushes->commands.size() >= relayed[s]; }));
  }
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(a->pushes->CommandCount(), relayed[0]);
  EXPECT_EQ(b->pushes->CommandCount(), relayed[1]);
}

using CT = CommandType;
// After its first number a move gives from column, from row, to column and to row, counted from 0,
// so 4, 1, 4, 3 is e2 to e4. The next number is 1 where a pawn takes en passant. A refused step
// must leave the turn as it was: in TwoWhiteMovesInARow white's second move fails and black's
// reply is still carried. In the last case the black pawn goes from h4 to g3, h2 and g1, and white
// stays blocked until black's Promotion is carried.
INSTANTIATE_TEST_SUITE_P(
    Games, TurnTest,
    testing::Values(
        TurnCase{"BlackBeforeWhitesFirstMove", {{1, CT::Move, {3000, 4, 6, 4, 4, 0, 0}, false},
                                               {0, CT::Move, {3000, 4, 1, 4, 3, 0, 0}, true}}},
        TurnCase{"TwoWhiteMovesInARow", {{0, CT::Move, {3000, 4, 1, 4, 3, 0, 0}, true},
                                        {0, CT::Move, {3000, 3, 1, 3, 3, 0, 0}, false},
                                        {1, CT::Move, {3000, 4, 6, 4, 4, 0, 0}, true},
                                        {1, CT::Move, {3000, 3, 6, 3, 4, 0, 0}, false},
                                        {0, CT::Move, {3000, 3, 1, 3, 3, 0, 0}, true}}},
        TurnCase{"APromotionWithoutAPawnOnTheLastRank", {{0, CT::Move, {3000, 4, 1, 4, 3, 0, 0}, true},
                                                         {0, CT::Promotion, {3000, 4}, false},
                                                         {1, CT::Promotion, {3000, 4}, false}}},
        // White's a-pawn takes its way up to b8; the turn passes only with the Promotion.
        TurnCase{"APawnOnTheLastRankWaitsForItsPromotion",
                 {{0, CT::Move, {3000, 0, 1, 0, 3, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 6, 7, 5, 0, 0}, true},
                  {0, CT::Move, {3000, 0, 3, 0, 4, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 5, 7, 4, 0, 0}, true},
                  {0, CT::Move, {3000, 0, 4, 0, 5, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 4, 7, 3, 0, 0}, true},
                  {0, CT::Move, {3000, 0, 5, 1, 6, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 3, 7, 2, 0, 0}, true},
                  {0, CT::Move, {3000, 1, 6, 0, 7, 0, 0}, true},
                  {1, CT::Move, {3000, 6, 6, 6, 5, 0, 0}, false},
                  {0, CT::Move, {3000, 0, 7, 0, 6, 0, 0}, false},
                  {1, CT::Promotion, {3000, 4}, false},
                  {0, CT::Promotion, {3000, 2}, true},
                  {0, CT::Promotion, {3000, 2}, false},
                  {1, CT::Move, {3000, 6, 6, 6, 5, 0, 0}, true}}},
        // A rook reaching the last rank is no promotion.
        TurnCase{"OnlyAPawnPromotes", {{0, CT::Move, {3000, 7, 1, 7, 3, 0, 0}, true},
                                      {1, CT::Move, {3000, 0, 6, 0, 5, 0, 0}, true},
                                      {0, CT::Move, {3000, 7, 0, 7, 2, 0, 0}, true},
                                      {1, CT::Move, {3000, 0, 5, 0, 4, 0, 0}, true},
                                      {0, CT::Move, {3000, 7, 2, 6, 2, 0, 0}, true},
                                      {1, CT::Move, {3000, 0, 4, 0, 3, 0, 0}, true},
                                      {0, CT::Move, {3000, 6, 2, 6, 6, 0, 0}, true},
                                      {1, CT::Move, {3000, 0, 3, 0, 2, 0, 0}, true},
                                      {0, CT::Move, {3000, 6, 6, 6, 7, 0, 0}, true},
                                      {0, CT::Promotion, {3000, 4}, false},
                                      {1, CT::Move, {3000, 2, 6, 2, 5, 0, 0}, true}}},
        // Black's pawn promotes on the first rank; en passant removes the pawn it takes.
        TurnCase{"BlackPromotesOnTheFirstRank",
                 {{0, CT::Move, {3000, 6, 0, 5, 2, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 6, 7, 4, 0, 0}, true},
                  {0, CT::Move, {3000, 5, 2, 6, 0, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 4, 7, 3, 0, 0}, true},
                  {0, CT::Move, {3000, 6, 1, 6, 3, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 3, 6, 2, 1, 0}, true},
                  {0, CT::Move, {3000, 6, 0, 5, 2, 0, 0}, true},
                  {1, CT::Move, {3000, 6, 2, 7, 1, 0, 0}, true},
                  {0, CT::Move, {3000, 5, 2, 6, 0, 0, 0}, true},
                  {1, CT::Move, {3000, 7, 1, 6, 0, 0, 0}, true},
                  {0, CT::Move, {3000, 4, 1, 4, 2, 0, 0}, false},
                  {1, CT::Promotion, {3000, 4}, true},
                  {0, CT::Move, {3000, 4, 1, 4, 2, 0, 0}, true}}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(HubTest, MovesAfterTheGameEndedAreRefused) {
  auto [a, b] = Playing();
  EXPECT_TRUE(a->Act(CommandType::Move, {3000, 4, 1, 4, 3, 0, 0}));
  EXPECT_TRUE(b->Act(CommandType::Resign, {}));
  EXPECT_FALSE(a->Act(CommandType::Move, {3000, 3, 1, 3, 3, 0, 0}));
  // It would be black's turn after white's single move, so here the ended game alone is the reason
  // for the refusal.
  EXPECT_FALSE(b->Act(CommandType::Move, {3000, 4, 6, 4, 4, 0, 0}));
}

// Retry with 0 means leaving, and it is accepted even while a game is running. The peer sees it as
// a Disconnect bearing the leaver's seat, not as a Retry.
TEST_F(HubTest, RetryZeroRemovesTheSenderAndTellsThePeer) {
  auto [a, b] = Playing();
  EXPECT_TRUE(a->Act(CommandType::Retry, {0}));
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->commands.size() == 2; }));
  EXPECT_EQ(b->pushes->commands[1].type, CommandType::Disconnect);
  EXPECT_EQ(b->pushes->commands[1].playerId, 0);
  // The sender lost its place with the first Retry, so it can no longer ask for a rematch in that
  // room.
  EXPECT_FALSE(a->Act(CommandType::Retry, {1}));
  EXPECT_TRUE(b->Act(CommandType::Retry, {0}));
  // The room goes away when its last member leaves.
  EXPECT_EQ(server_->Rooms().RoomCount(), 0u);
}

// Here b sends no command at all; the end of its stream is enough for the hub to tell a that seat
// 1 is gone.
TEST_F(HubTest, APeerWhoseStreamEndsIsReportedAsDisconnect) {
  auto [a, b] = Playing();
  ASSERT_TRUE(b->client->DisposeAsync()->WaitFor(5s));
  ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->commands.size() == 2; }));
  EXPECT_EQ(a->pushes->commands[1].type, CommandType::Disconnect);
  EXPECT_EQ(a->pushes->commands[1].playerId, 1);
}

// Tick is called by hand and Advance moves time on by 2500 ms a round, so six rounds stand for 15
// seconds. Player a answers each ping and stays, while b receives the same pings and never
// answers.
TEST_F(HubTest, MembersArePingedAndOneThatStopsAnsweringIsDropped) {
  auto [a, b] = Playing();
  Player& idle = NewPlayer("idle");  // in no room: never pinged
  idle.CheckAlive();
  for (int ping = 1; ping <= 6; ++ping) {
    server_->Tick();
    // The answer must follow the ping it belongs to, so the loop waits until this round's ping has
    // arrived.
    ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->pings == ping; }));
    EXPECT_TRUE(a->CheckAlive());
    Advance(2500ms);
  }
  // This shows that b was reached all six times, so what gets it dropped is its silence and not
  // lost pings.
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->pings == 6; }));
  server_->Tick();
  // Six pings went unanswered by bob: he is gone, and alice hears of it.
  ASSERT_TRUE(a->pushes->WaitFor([&] { return a->pushes->commands.size() == 2; }));
  EXPECT_EQ(a->pushes->commands[1].type, CommandType::Disconnect);
  EXPECT_EQ(a->pushes->commands[1].playerId, 1);
  // The hub also closes the dropped member's stream, besides telling the peer.
  EXPECT_TRUE(b->client->WaitForDisconnect()->WaitFor(5s));
  EXPECT_EQ(idle.pushes->pings, 0);
}

}  // namespace
}  // namespace hub_test
