// A whole online match against the real hub on a loopback port: the game's "Game" scene on one
// side, a bare hub client playing the opponent on the other.
#include <gtest/gtest.h>

#include "frame/debug.h"
#include "frame/localization.h"
#include "tests/hub/hub_fixture.h"
#include "tests/online/online_game_fixture.h"
#include "tests/online/room_fixture.h"

namespace online_game_test {
namespace {

using ConnectType = NetworkManagerCustom::ConnectType;
using ResultType = PieceManager::ResultType;

class HubMatchTest : public hub_test::HubTest {
 protected:
  void SetUp() override {
    Debug::SetIsDebugBuild(true);
    HubTest::SetUp();
    f.PointAt(port_);
    // The game side started from a clean store, which took the user id with it.
    Tarvo::User::SetGenerateId("0123456789abcdef0123456789abcdef");
  }

  // Both players seated; the local one has entered "Game" and received the game pack.
  // The local player joins first and so holds white.
  void Seated() {
    peer = &NewPlayer("bob");
    f.Joined(false);
    peer->Join();
    const int32_t seat = f.room->user->roomMember.PlayerId;
    ASSERT_EQ(seat, 0);
    side.Enter(true);
    ASSERT_TRUE(f.StepUntil([&] { return !side.exchange->initLoading; }));
    EXPECT_EQ(OnlineGameManager::PlayerId, seat);
  }
  // ... and the opponent is ready too: the hub starts the game.
  void Playing() {
    Seated();
    ASSERT_TRUE(peer->Ready());
    ASSERT_TRUE(f.StepUntil([&] { return side.pm->initNetTime; }));
    f.harness.Step();
  }
  // The commands the opponent has received so far.
  std::vector<Command> PeerGot() {
    std::lock_guard lock(peer->pushes->mutex_);
    return peer->pushes->commands;
  }
  bool PeerGets(CommandType type) {
    return f.StepUntil([&] {
      for (const Command& c : PeerGot())
        if (c.type == type) return true;
      return false;
    });
  }
  std::optional<Command> PeerLast(CommandType type) {
    std::vector<Command> got = PeerGot();
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->type == type) return *it;
    return std::nullopt;
  }

  room_test::RoomFixture f;
  GameSide side{f.harness};
  hub_test::Player* peer = nullptr;
};

TEST_F(HubMatchTest, MovesTravelBothWaysOnceBothAreReady) {
  Seated();
  EXPECT_FALSE(side.Shown("OnlineInitFilter"));
  EXPECT_FALSE(side.Shown("PrevTwoButton"));
  // Seated but not started: the board takes no touch.
  side.TapMove(4, 1, 4, 3);
  EXPECT_EQ(side.At(4, 3), 0);

  ASSERT_TRUE(peer->Ready());
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->initNetTime; }));
  EXPECT_TRUE(side.exchange->isNetPlayStart);
  side.TapMove(4, 1, 4, 3);
  ASSERT_EQ(side.At(4, 3), 1);
  ASSERT_TRUE(PeerGets(CommandType::Move));
  std::optional<Command> sent = PeerLast(CommandType::Move);
  ASSERT_TRUE(sent && sent->data && sent->data->size() == 7u);
  const std::vector<int32_t>& d = *sent->data;
  EXPECT_EQ(sent->playerId, 0);
  EXPECT_GT(d[0], 2900);
  EXPECT_LE(d[0], 3000);
  EXPECT_EQ(std::vector<int32_t>(d.begin() + 1, d.end()), (std::vector<int32_t>{4, 1, 4, 3, 0, 0}));

  ASSERT_TRUE(peer->Act(CommandType::Move, {2500, 4, 6, 4, 4, 0, 0}));
  ASSERT_TRUE(f.StepUntil([&] { return side.At(4, 4) == -1; }));
  EXPECT_TRUE(side.pm->whiteTurn);
  // A second move on the local player's turn is refused by the hub, whoever the command claims
  // to be, and never reaches the game.
  ASSERT_FALSE(peer->Act(CommandType::Move, {2500, 3, 6, 3, 4, 0, 0}, 0));
  f.harness.Step(5);
  EXPECT_EQ(side.At(3, 6), -1);
  EXPECT_TRUE(side.pm->whiteTurn);
  EXPECT_FALSE(side.pm->gameSet);
}

struct ResignCase {
  const char* name;
  bool local;  // the local player resigns, else the opponent
  int result;
};

class ResignTest : public HubMatchTest, public ::testing::WithParamInterface<ResignCase> {};

TEST_P(ResignTest, TheResignationEndsBothGames) {
  const ResignCase& c = GetParam();
  Playing();
  if (c.local) {
    ASSERT_TRUE(f.harness.ClickButton("ResignButton"));
    ASSERT_TRUE(f.harness.ClickButton("ResignYes"));
    ASSERT_TRUE(PeerGets(CommandType::Resign));
    std::optional<Command> sent = PeerLast(CommandType::Resign);
    ASSERT_TRUE(sent && sent->data);
    EXPECT_TRUE(sent->data->empty());
  } else {
    ASSERT_TRUE(peer->Act(CommandType::Resign, {}));
  }
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->gameSet; }));
  EXPECT_EQ(side.ShownResult(), c.result);
  EXPECT_EQ(side.pm->ResultReason(), ResultType::Resign);
}

INSTANTIATE_TEST_SUITE_P(Sides, ResignTest,
                         ::testing::Values(ResignCase{"LocalPlayer", true, TaikyokuLogData::LOSE},
                                           ResignCase{"Opponent", false, TaikyokuLogData::WIN}),
                         [](const ::testing::TestParamInfo<ResignCase>& info) { return info.param.name; });

TEST_F(HubMatchTest, ARematchBothAskedForReloadsTheGameWithColoursSwapped) {
  Playing();
  ASSERT_TRUE(peer->Act(CommandType::Resign, {}));
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->gameSet; }));
  ASSERT_TRUE(f.harness.ClickButton("RetryButton"));
  EXPECT_FALSE(side.network->isWhite);
  EXPECT_EQ(f.harness.TextOf("RetryDialogText"), Localization::GetText("net5"));

  ASSERT_TRUE(peer->Act(CommandType::Retry, {1}));
  ASSERT_TRUE(side.Reloaded([&] {
    return f.StepUntil([&] {
      return OnlineGameManager::Instance && OnlineGameManager::Instance != side.exchange &&
             f.harness.FindComponent<PieceManager>("PieceManager") != side.pm;
    });
  }));
  EXPECT_EQ(side.network->connectType, ConnectType::Matching);
  EXPECT_FALSE(side.pm->White());
  // A new handshake: the new game starts once both are ready again.
  ASSERT_TRUE(f.StepUntil([&] { return !side.exchange->initLoading; }));
  EXPECT_FALSE(side.exchange->isNetPlayStart);
  ASSERT_TRUE(peer->Ready());
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->initNetTime; }));
  EXPECT_TRUE(side.pm->whiteTurn);  // white, the opponent now, moves first
}

TEST_F(HubMatchTest, LeavingAfterTheGameTellsTheOpponent) {
  Playing();
  ASSERT_TRUE(peer->Act(CommandType::Resign, {}));
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->gameSet; }));
  ASSERT_TRUE(f.harness.ClickButton("TitleButton"));
  EXPECT_EQ(side.network->connectType, ConnectType::None);
  ASSERT_TRUE(PeerGets(CommandType::Disconnect));
  EXPECT_EQ(PeerLast(CommandType::Disconnect)->playerId, 0);
}

// The opponent gone, by its answer or with its connection: the local player is told.
struct GoneCase {
  const char* name;
  bool killed;
};

class OpponentGoneTest : public HubMatchTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(OpponentGoneTest, TheMatchEndsAsADisconnection) {
  Playing();
  if (GetParam().killed) {
    peer->client->DisposeAsync();
  } else {
    ASSERT_TRUE(peer->Act(CommandType::Retry, {0}));
  }
  ASSERT_TRUE(f.StepUntil([&] { return side.network->connectType == ConnectType::None; }));
  EXPECT_TRUE(side.network->isReady);
  ASSERT_TRUE(f.StepUntil([&] { return side.pm->gameSet; }));
  EXPECT_EQ(side.ShownResult(), TaikyokuLogData::WIN);
  EXPECT_EQ(side.pm->ResultReason(), PieceManager::ResultType::Disconnect);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpponentGoneTest,
                         ::testing::Values(GoneCase{"LeavesWithRetryZero", false}, GoneCase{"StreamKilled", true}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

TEST_F(HubMatchTest, AnOpponentThatNeverGetsReadyEndsTheMatchAfterTenSeconds) {
  Seated();
  f.harness.StepSeconds(9);
  EXPECT_FALSE(side.network->isReady);
  ASSERT_TRUE(f.StepUntil([&] { return side.network->isReady; }));
  EXPECT_FALSE(side.exchange->isNetPlayStart);
  EXPECT_EQ(side.network->connectType, ConnectType::None);
}

}  // namespace
}  // namespace online_game_test
