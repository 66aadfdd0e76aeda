/*
 * Runs players against a live hub server and checks who is seated with whom, when rooms and friend
 * codes are given back, and what starts or ends a game. A test makes its players through the
 * fixture, calls the hub through them, and then checks the direct reply, the pushes recorded for
 * each player, or the server's own room counts. Replies are there at once, but pushes arrive
 * later, so a test waits on a condition before it reads them. Timeouts are reached by advancing
 * the fixture's clock and then ticking the server by hand.
 */
#include <regex>

#include "tests/hub/hub_fixture.h"

namespace hub_test {
namespace {

using Chess::CommandType;

TEST_F(HubTest, RandomPairingSeatsTwoPlayersAndTellsBoth) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  auto host = a.Join();
  EXPECT_TRUE(host.IsHost);
  EXPECT_EQ(host.RoomMember.PlayerId, 0);
  EXPECT_TRUE(std::regex_match(a.roomId, std::regex("[0-9a-f]{32}")));

  auto guest = b.Join();
  EXPECT_FALSE(guest.IsHost);
  EXPECT_EQ(guest.RoomMember.PlayerId, 1);
  EXPECT_EQ(b.roomId, a.roomId);
  EXPECT_EQ(guest.HostName, "ゲスト 0");

  // The host is told of the join as well as the guest, and the list comes in seat order. The size
  // is asserted first because the elements are indexed straight after.
  for (Player* p : {&a, &b}) {
    ASSERT_TRUE(p->pushes->WaitFor([&] { return p->pushes->joins.size() == 1; }));
    const auto& members = p->pushes->joins[0]->Members();
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2u);
    EXPECT_EQ((*members)[0].PlayerId, 0);
    EXPECT_EQ((*members)[1].PlayerId, 1);
  }
  // A third player waits in a room of its own.
  Player& c = NewPlayer("carol");
  EXPECT_TRUE(c.Join().IsHost);
  EXPECT_NE(c.roomId, a.roomId);
}

TEST_F(HubTest, APlayerIsNeverPairedWithItself) {
  Player& first = NewPlayer("same-user");
  Player& second = NewPlayer("same-user");
  EXPECT_TRUE(first.Join().IsHost);
  EXPECT_TRUE(second.Join().IsHost);
  EXPECT_NE(first.roomId, second.roomId);
  Player& other = NewPlayer("other-user");
  EXPECT_FALSE(other.Join().IsHost);
  // Two rooms are waiting by now, and the newcomer is seated in the one opened first.
  EXPECT_EQ(other.roomId, first.roomId);
}

TEST_F(HubTest, FriendRoomsMeetByTheirCode) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  Player& c = NewPlayer("carol");

  auto notFound = b.Friend(false, "abc123");
  EXPECT_EQ(notFound.RoomMember.RoomId, "");
  EXPECT_EQ(notFound.RoomMember.PlayerId, -1);
  EXPECT_FALSE(notFound.IsSamePassword);

  auto created = a.Friend(true, "abc123");
  EXPECT_TRUE(created.IsHost);
  EXPECT_FALSE(a.roomId.empty());

  // A refused create and a failed join both give an empty room id. IsSamePassword is what
  // separates them: true here because the code is in use, false for an unknown code or a full
  // room.
  auto taken = c.Friend(true, "abc123");
  EXPECT_EQ(taken.RoomMember.RoomId, "");
  EXPECT_EQ(taken.RoomMember.Name, "ゲスト -1");
  EXPECT_TRUE(taken.IsSamePassword);

  auto joined = b.Friend(false, "abc123");
  EXPECT_EQ(joined.RoomMember.PlayerId, 1);
  EXPECT_EQ(b.roomId, a.roomId);
  ASSERT_TRUE(a.pushes->WaitFor([&] { return a.pushes->joins.size() == 1; }));

  auto full = c.Friend(false, "abc123");
  EXPECT_EQ(full.RoomMember.RoomId, "");
  EXPECT_FALSE(full.IsSamePassword);
  // A random join never lands in a friend room.
  EXPECT_TRUE(c.Join().IsHost);
}

TEST_F(HubTest, LeavingAWaitingRoomFreesItAndItsCode) {
  Player& a = NewPlayer("alice");
  a.Friend(true, "room42");
  EXPECT_EQ(server_->Rooms().CodeCount(), 1u);
  EXPECT_TRUE(a.Leave());
  // The first call already took the player out, so a repeated Leave has nothing to do and answers
  // false.
  EXPECT_FALSE(a.Leave());
  EXPECT_EQ(server_->Rooms().RoomCount(), 0u);
  EXPECT_EQ(server_->Rooms().CodeCount(), 0u);
  Player& b = NewPlayer("bob");
  EXPECT_TRUE(b.Friend(true, "room42").IsHost);
}

TEST_F(HubTest, AStreamThatEndsFreesItsWaitingRoomAndCode) {
  Player& a = NewPlayer("alice");
  a.Friend(true, "gone00");
  Player& b = NewPlayer("bob");
  // A random room stands beside the friend room, so both kinds have to be freed when their streams
  // end.
  b.Join();
  EXPECT_EQ(server_->Rooms().RoomCount(), 2u);
  ASSERT_TRUE(a.client->DisposeAsync()->WaitFor(5s));
  ASSERT_TRUE(b.client->DisposeAsync()->WaitFor(5s));
  // The client's disposal can finish before the server has dropped the room, so the count is
  // polled for up to 100 x 10 ms, about a second.
  for (int i = 0; i < 100 && server_->Rooms().RoomCount() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(server_->Rooms().RoomCount(), 0u);
  EXPECT_EQ(server_->Rooms().CodeCount(), 0u);
}

TEST_F(HubTest, ReadyAnswersThePackAndStartsTheGameOnceBothAreReady) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  a.Join();
  b.Join();
  auto pack = a.Ready();
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->OnePlayTime(), 30.0f);
  ASSERT_TRUE(pack->Members());
  EXPECT_EQ(pack->Members()->size(), 2u);
  // A push that must not come cannot be waited for, so a wrongly early start gets 50 ms to show
  // up.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(a.pushes->CommandCount(), 0u);

  EXPECT_TRUE(b.Ready());
  for (Player* p : {&a, &b}) {
    ASSERT_TRUE(p->pushes->WaitFor([&] { return p->pushes->commands.size() == 1; }));
    EXPECT_EQ(p->pushes->commands[0].type, CommandType::GameStart);
  }
  // Not in that room: no pack.
  Player& c = NewPlayer("carol");
  // Carol only borrows the room id without joining, so Ready has to check membership and not just
  // that the room exists.
  c.roomId = a.roomId;
  EXPECT_FALSE(c.Ready());
}

TEST_F(HubTest, AMissingSecondReadyIsReportedAsTheAbsentPlayersDisconnect) {
  Player& a = NewPlayer("alice");
  Player& b = NewPlayer("bob");
  a.Join();
  b.Join();
  a.Ready();
  // The clock stands at 9.9 s for the first tick and 10.1 s for the second. The final count of one
  // shows that the two ticks together report the absence once.
  Advance(9900ms);
  server_->Tick();
  Advance(200ms);
  server_->Tick();
  ASSERT_TRUE(a.pushes->WaitFor([&] { return !a.pushes->commands.empty(); }));
  EXPECT_EQ(a.pushes->commands[0].type, CommandType::Disconnect);
  // The id names the absent player, seat 1, not the player who receives the push.
  EXPECT_EQ(a.pushes->commands[0].playerId, 1);
  EXPECT_EQ(a.pushes->commands.size(), 1u);
  // The late Ready finds no room any more.
  EXPECT_FALSE(b.Ready());
}

}  // namespace
}  // namespace hub_test

namespace hub_test {
namespace {

TEST_F(HubTest, ASecondHubCannotTakeAPortInUse) {
  hub::HubOptions options;
  options.autoTick = false;
  // The fixture's server already listens on this port, so Start has to throw instead of sharing
  // it.
  options.port = port_;
  options.log = [](std::string_view) {};
  hub::HubServer second(options);
  EXPECT_THROW(second.Start(), std::runtime_error);
}

}  // namespace
}  // namespace hub_test
