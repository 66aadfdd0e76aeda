// The Room against the real hub: a second player on a bare hub client meets it, and the two play.
#include <gtest/gtest.h>

#include "tests/hub/hub_fixture.h"
#include "tests/online/room_fixture.h"

using Chess::CommandType;
using room_test::RoomFixture;
using DisconnectType = Room::DisconnectType;
using namespace std::chrono_literals;

namespace {

// Pairs one Room, driven by the fixture's fake-clock frames, with a real hub. The hub base class
// is constructed before f and destroyed after it, so the Room goes first when a test ends.
class RoomHubTest : public hub_test::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // The port comes from the hub base class, so its SetUp runs before the Room is pointed
    // anywhere.
    f.PointAt(port_);
  }
  // Searches everything recorded since the fixture was built, so a type seen once stays found. The
  // command list and its entries can each be null, and both are checked before use.
  bool HasCommand(const room_test::Published& p, CommandType type) {
    for (auto& act : p.acts)
      if (act.CommandList())
        for (auto& c : *act.CommandList())
          if (c && c->type == type) return true;
    return false;
  }
  RoomFixture f;
};

TEST_F(RoomHubTest, RandomMatchSeatsBothReadiesAndRelaysMovesBothWays) {
  f.Joined(false);
  ASSERT_EQ(f.published.joins.size(), 1u);
  const std::string roomId = f.room->user->roomMember.RoomId.value_or("");
  EXPECT_FALSE(roomId.empty());
  EXPECT_TRUE(f.log.Contains("JoinSuccess\n"));
  EXPECT_TRUE(f.log.Contains("user.roomMember.RoomId = " + roomId));

  hub_test::Player& bob = NewPlayer("bob");
  bob.Join();
  EXPECT_EQ(bob.roomId, roomId);
  // Looks through all member lists so far, because a list with only the first player may have been
  // published before it.
  ASSERT_TRUE(f.StepUntil([&] {
    for (auto& jr : f.published.memberLists)
      if (jr.Members()->size() == 2) return true;
    return false;
  }));

  ASSERT_TRUE(f.Finish(f.room->Ready(true)));
  // The pack reaches the main-thread subscriber a frame after the call is done, so without this
  // step packs could still be empty.
  f.harness.Step();
  ASSERT_EQ(f.published.packs.size(), 1u);
  EXPECT_EQ(Room::GetPlayerId(f.published.packs[0].Members()), f.room->user->roomMember.PlayerId);
  ASSERT_TRUE(bob.Ready());
  ASSERT_TRUE(f.StepUntil([&] { return HasCommand(f.published, CommandType::GameStart); }));

  // The Room's move reaches the opponent, and the opponent's answer reaches the Room's subject.
  const size_t before = bob.pushes->CommandCount();
  ASSERT_TRUE(f.Finish(f.room->Act(Chess::Command(0, 0, std::vector<int32_t>{2000, 4, 1, 4, 3, 0, 0}, CommandType::Move))));
  // Bob already holds earlier commands, so the wait is for growth past the count taken before the
  // move, not for a non-empty list.
  ASSERT_TRUE(f.StepUntil([&] { return bob.pushes->CommandCount() > before; }));
  {
    std::lock_guard lock(bob.pushes->mutex_);
    EXPECT_EQ(bob.pushes->commands.back().type, CommandType::Move);
  }
  ASSERT_TRUE(bob.Act(CommandType::Move, {2500, 4, 6, 4, 4, 0, 0}));
  ASSERT_TRUE(f.StepUntil([&] { return HasCommand(f.published, CommandType::Move); }));
  EXPECT_FALSE(f.published.offMainThread);
  EXPECT_TRUE(f.published.disconnects.empty());
}

TEST_F(RoomHubTest, FriendRoomIsFoundByItsCode) {
  f.Joined(true, true, "QWE123");
  ASSERT_EQ(f.published.joins.size(), 1u);
  EXPECT_TRUE(f.log.Contains("JoinSuccess\n"));
  // A friend match leaves the room id line out of the log, while the random match above expects
  // it.
  EXPECT_FALSE(f.log.Contains("user.roomMember.RoomId = "));

  hub_test::Player& bob = NewPlayer("bob");
  bob.Friend(false, "QWE123");
  // The "?" fallback keeps a missing id from matching an empty roomId on Bob's side.
  EXPECT_EQ(bob.roomId, f.room->user->roomMember.RoomId.value_or("?"));
  EXPECT_TRUE(f.StepUntil([&] {
    for (auto& jr : f.published.memberLists)
      if (jr.Members()->size() == 2) return true;
    return false;
  }));
}

TEST_F(RoomHubTest, PingsAreAnsweredAndALostHubIsReportedAfterTheSilence) {
  f.Joined(false);
  Advance(3s);
  server_->Tick();
  // The watch on silence needs a first answered ping, so the hub is stopped only after this date
  // is set.
  ASSERT_TRUE(f.StepUntil([&] { return f.room->LastCheckAliveDate().has_value(); }));
  EXPECT_TRUE(f.log.Contains("CheckAlive = true"));

  server_->Stop();
  // The fixture sets the limit to 10 s. Nine seconds stay below it, and 2.5 more make 11.5, which
  // is past it.
  f.harness.StepSeconds(9);
  EXPECT_EQ(f.published.Count(DisconnectType::CheckAliveDelay), 0);
  f.harness.StepSeconds(2.5f);
  EXPECT_GE(f.published.Count(DisconnectType::CheckAliveDelay), 1);
  EXPECT_EQ(f.published.Count(DisconnectType::Error), 0);
}

TEST_F(RoomHubTest, CallsAfterLeavingEndQuietly) {
  f.Joined(false);
  ASSERT_TRUE(f.Finish(f.room->RunLeave()));
  EXPECT_TRUE(f.room->user->roomMember.RoomId.value_or("").empty());
  EXPECT_EQ(f.room->user->roomMember.PlayerId, -1);

  // Both calls are started before either is waited for. With the seat given up they must still
  // finish, without a fault, a pack or an error line.
  auto act = f.room->Act(Chess::Command(0, 0, std::vector<int32_t>{0}, CommandType::Resign));
  auto ready = f.room->Ready(true);
  ASSERT_TRUE(f.Finish(act));
  ASSERT_TRUE(f.Finish(ready));
  EXPECT_FALSE(act.isFaulted());
  EXPECT_FALSE(ready.isFaulted());
  f.harness.Step(3);
  EXPECT_TRUE(f.published.packs.empty());
  EXPECT_EQ(f.log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
