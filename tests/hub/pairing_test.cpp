// Random pairing under a client that joins over and over: joins are rate-limited per stream
// and per user, and a player whose partner leaves before the start waits for the next one
// instead of losing its match.
#include <algorithm>

#include "tests/hub/hub_fixture.h"

namespace hub_test {
namespace {

using Chess::CommandType;

// A join that may be refused: the status code of its error, 0 when it was taken.
int32_t TryJoin(Player& p) {
  auto call = p.client->Join(p.id, 0, std::string("1.0"), std::string(""));
  EXPECT_TRUE(call->WaitFor(5s));
  if (call->Succeeded()) {
    p.Seated(call->Result());
    return 0;
  }
  return call->Error().statusCode;
}

// The checks read the recorder's lists; under WaitFor its lock is held already.
bool Has(const Recorder& r, CommandType type) {
  return std::any_of(r.commands.begin(), r.commands.end(), [&](const Chess::Command& c) { return c.type == type; });
}
bool HasBothSeats(const Recorder& r) {
  return std::any_of(r.joins.begin(), r.joins.end(),
                     [](const auto& jr) { return jr && jr->Members() && jr->Members()->size() == 2; });
}
bool Got(Player& p, CommandType type) {
  std::lock_guard lock(p.pushes->mutex_);
  return Has(*p.pushes, type);
}
// Whether a member list with both seats has reached the player.
bool SawBothSeats(Player& p) {
  std::lock_guard lock(p.pushes->mutex_);
  return HasBothSeats(*p.pushes);
}
// Waits for a command or a member list to reach the player.
bool WaitForCommand(Player& p, CommandType type) {
  return p.pushes->WaitFor([&] { return Has(*p.pushes, type); });
}
bool WaitForBothSeats(Player& p) {
  return p.pushes->WaitFor([&] { return HasBothSeats(*p.pushes); });
}

class PairingTest : public HubTest {
 protected:
  void Tune(hub::HubOptions& options) override {
    options.joinBurst = 3;
    options.joinInterval = 3s;
    options.readyWait = 10s;
    options.repairMinLeft = 5s;
  }
  // Every push the hub queued for these players before now has reached them: a reply on the
  // same stream comes after it.
  void Settle(std::initializer_list<Player*> players) {
    for (Player* p : players) p->CheckAlive();
  }
};

TEST_F(PairingTest, JoinsAreLimitedPerStreamAndPerUser) {
  Player& a = NewPlayer("alice");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TryJoin(a), 0) << i;
  EXPECT_EQ(TryJoin(a), ServiceDefinition::HubStatus::ResourceExhausted);
  Advance(3s);
  EXPECT_EQ(TryJoin(a), 0);
  EXPECT_EQ(TryJoin(a), ServiceDefinition::HubStatus::ResourceExhausted);

  // The same user on new streams draws on the same count.
  Player* streams[4];
  for (int i = 0; i < 4; ++i) streams[i] = &NewPlayer("bob");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TryJoin(*streams[i]), 0) << i;
  EXPECT_EQ(TryJoin(*streams[3]), ServiceDefinition::HubStatus::ResourceExhausted);
  // A refused join leaves the stream where it was.
  EXPECT_FALSE(a.roomId.empty());
  EXPECT_TRUE(a.CheckAlive());
}

enum class Leaving { ByLeave, ByJoiningAgain, ByEndingItsStream };

class PartnerLeavesTest : public PairingTest, public testing::WithParamInterface<Leaving> {};

TEST_P(PartnerLeavesTest, BeforeTheStartTheOneLeftWaitsForTheNextOpponent) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  a.Join();
  b.Join();
  ASSERT_TRUE(a.Ready());
  switch (GetParam()) {
    case Leaving::ByLeave: EXPECT_TRUE(b.Leave()); break;
    case Leaving::ByJoiningAgain:
      b.Join();
      EXPECT_NE(b.roomId, a.roomId);  // not back into the room it left
      break;
    case Leaving::ByEndingItsStream:
      ASSERT_TRUE(b.client->DisposeAsync()->WaitFor(5s));
      // The hub hears of the stream's end in its own time; carol comes once it has.
      for (int i = 0; i < 500 && server_->Rooms().MemberCount() > 1; ++i) std::this_thread::sleep_for(10ms);
      ASSERT_EQ(server_->Rooms().MemberCount(), 1u);
      break;
  }
  Player& c = NewPlayer("carol");
  auto seated = c.Join();
  EXPECT_EQ(c.roomId, a.roomId);
  EXPECT_EQ(seated.RoomMember.PlayerId, 1);
  ASSERT_TRUE(WaitForBothSeats(c));
  ASSERT_TRUE(c.Ready());
  for (Player* p : {&a, &c}) ASSERT_TRUE(WaitForCommand(*p, CommandType::GameStart));
  EXPECT_FALSE(Got(a, CommandType::Disconnect));
  EXPECT_TRUE(a.Act(CommandType::Move, {3000, 4, 1, 4, 3, 0, 0}));
  ASSERT_TRUE(WaitForCommand(c, CommandType::Move));
}

INSTANTIATE_TEST_SUITE_P(Ways, PartnerLeavesTest,
                         testing::Values(Leaving::ByLeave, Leaving::ByJoiningAgain, Leaving::ByEndingItsStream),
                         [](const testing::TestParamInfo<Leaving>& info) {
                           switch (info.param) {
                             case Leaving::ByLeave: return std::string("ByLeave");
                             case Leaving::ByJoiningAgain: return std::string("ByJoiningAgain");
                             case Leaving::ByEndingItsStream: break;
                           }
                           return std::string("ByEndingItsStream");
                         });

TEST_F(PairingTest, APlayerLeftBehindMeetsOneWhoAlreadyWaits) {
  Player& m = NewPlayer("mallory");
  Player& h1 = NewPlayer("h1");
  Player& h2 = NewPlayer("h2");
  m.Join();
  h1.Join();  // black, in mallory's room
  ASSERT_TRUE(h1.Ready());
  h2.Join();  // white, in a room of its own
  ASSERT_NE(h2.roomId, h1.roomId);
  EXPECT_TRUE(m.Leave());
  // h2 is moved to h1's room and keeps using the room id it was given.
  ASSERT_TRUE(WaitForBothSeats(h2));
  EXPECT_EQ(server_->Rooms().RoomCount(), 1u);
  ASSERT_TRUE(h2.Ready());
  for (Player* p : {&h1, &h2}) ASSERT_TRUE(WaitForCommand(*p, CommandType::GameStart));
  EXPECT_TRUE(h2.Act(CommandType::Move, {3000, 4, 1, 4, 3, 0, 0}));
  ASSERT_TRUE(WaitForCommand(h1, CommandType::Move));
  EXPECT_TRUE(h1.Act(CommandType::Move, {3000, 4, 6, 4, 4, 0, 0}));
  EXPECT_TRUE(h2.Leave());
}

TEST_F(PairingTest, NobodyIsSeatedWhereTheWaitIsNearlyOver) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  a.Join();
  b.Join();
  ASSERT_TRUE(a.Ready());
  Advance(6s);
  EXPECT_TRUE(b.Leave());
  Player& c = NewPlayer("carol");
  c.Join();
  EXPECT_NE(c.roomId, a.roomId);
  Advance(4100ms);
  server_->Tick();
  ASSERT_TRUE(WaitForCommand(a, CommandType::Disconnect));
  EXPECT_FALSE(Got(c, CommandType::Disconnect));
}

TEST_F(PairingTest, AfterARematchAPartnerWhoLeavesEndsTheMatch) {
  auto [a, b] = Playing();
  EXPECT_TRUE(a->Act(CommandType::Resign, {}));
  EXPECT_TRUE(a->Act(CommandType::Retry, {1}));
  EXPECT_TRUE(b->Act(CommandType::Retry, {1}));
  ASSERT_TRUE(WaitForCommand(*b, CommandType::Retry));
  // The colours no longer follow the seats, so nobody new can take a's seat.
  ASSERT_TRUE(b->Ready());
  EXPECT_TRUE(a->Leave());
  ASSERT_TRUE(WaitForCommand(*b, CommandType::Disconnect));
}

// One honest game as the hub sees it: the guest readies a second after its join reply, the
// host two seconds after the member list shows its opponent; a game that hears no GameStart
// within 10 s of its Ready gives up, as the game does.
struct Honest {
  Honest(Player& player, int64_t at) : p(&player), joinAt(at) {}
  Player* p;
  int64_t joinAt;
  bool joined = false;
  int64_t readyDue = -1;   // -1: not yet known
  int64_t readySent = -1;  // -1: not yet sent
  bool started = false;
  bool failed = false;

  void Step(int64_t now) {
    if (failed || started) return;
    if (!joined && now >= joinAt) {
      auto seated = p->Join();
      joined = true;
      if (!seated.IsHost) readyDue = now + 1000;
    }
    if (!joined) return;
    if (readyDue < 0 && SawBothSeats(*p)) readyDue = now + 2000;
    if (readyDue >= 0 && readySent < 0 && now >= readyDue) {
      p->Ready();
      readySent = now;
    }
    started = Got(*p, CommandType::GameStart);
    if (Got(*p, CommandType::Disconnect) || (readySent >= 0 && now - readySent > 10000 && !started)) failed = true;
  }
};

TEST_F(PairingTest, AJoinEveryThirdOfASecondCannotKeepTwoPlayersApart) {
  Player& mallory = NewPlayer("mallory");
  int64_t nextFlood = nowMs_;
  int refused = 0;
  int met = 0;
  int64_t slowest = 0;
  for (int round = 0; round < 10; ++round) {
    Honest first(NewPlayer("h1-" + std::to_string(round)), 0);
    Honest second(NewPlayer("h2-" + std::to_string(round)), 1000);
    const int64_t start = nowMs_;
    for (int64_t now = 0; now <= 15000 && !(first.started && second.started); now += 100) {
      while (nowMs_ >= nextFlood) {
        refused += TryJoin(mallory) != 0;
        nextFlood += 300;
      }
      first.Step(now);
      second.Step(now);
      Advance(100ms);
      server_->Tick();
      Settle({first.p, second.p});
    }
    const bool together = first.started && second.started && !first.failed && !second.failed;
    met += together;
    if (together) slowest = std::max(slowest, nowMs_ - start);
    EXPECT_TRUE(together) << "round " << round << " after " << (nowMs_ - start) << " ms";
    for (Player* p : {first.p, second.p}) ASSERT_TRUE(p->client->DisposeAsync()->WaitFor(5s));
  }
  std::printf("random pairing under a join every 0.3 s: %d of 10 rounds met, the slowest in %.1f s\n", met,
              static_cast<double>(slowest) / 1000.0);
  EXPECT_GE(met, 9);
  EXPECT_GT(refused, 0);
  // Mallory never got to play anyone.
  EXPECT_FALSE(Got(mallory, CommandType::GameStart));
}

}  // namespace
}  // namespace hub_test
