// The Room's transport life cycle without a working hub: host choice, a hub that is down, a
// shutdown while connecting, reachability changes, teardown and the log queue.
#include <gtest/gtest.h>

#include <thread>

#include "online/room_text.h"
#include "tests/servicekit/loopback.h"
#include "tests/online/room_fixture.h"
#include "tests/online/scripted_hub.h"

using room_test::RoomFixture;
using DisconnectType = Room::DisconnectType;
using engine::NetworkReachability;

namespace {

// A loopback port that nothing listens on: a hub that is down.
int ClosedPort() {
  // The hub binds port 0, so the system picks a free port. The number is copied into the return
  // value before the hub is destroyed, and by the time the caller has it the listener is shut
  // down.
  hub_test::ScriptedHub gone(nullptr);
  return gone.port();
}

// One row of the host choice. The two server numbers matter only when haveReply is true, an empty
// isFriend means no kind was chosen, and hubExists is the result expected from SetIsFriend.
struct HostCase {
  const char* name;
  bool haveReply;
  int32_t serverNo;
  int32_t friendServerNo;
  std::optional<bool> isFriend;
  bool hubExists;
};

class RoomHostTest : public testing::TestWithParam<HostCase> {
 protected:
  RoomFixture f;
};

TEST_P(RoomHostTest, AHubExistsOnlyForAKnownServerOfTheChosenKind) {
  const HostCase& c = GetParam();
  Tarvo::Url::UseHub("127.0.0.1");
  // Without a reply the row's numbers are never stored, so NoOnlineReply expects no hub even
  // though both of its numbers are 1.
  if (c.haveReply) {
    OnlineJson servers;
    servers.serverNo = c.serverNo;
    servers.friendServerNo = c.friendServerNo;
    NetworkManagerCustom::OnlineJsonData = servers;
  }
  EXPECT_EQ(f.room->SetIsFriend(c.isFriend), c.hubExists);
  // Rows with a hub end here. The others go on to show that Connect still completes when there is
  // no host, leaving a log line and no channel.
  if (c.hubExists) return;
  ASSERT_TRUE(f.Finish(f.room->Connect()));
  f.harness.Step();
  EXPECT_EQ(f.room->channel, nullptr);
  EXPECT_TRUE(f.log.Contains("string.IsNullOrEmpty(hostUrl)"));
}

// Only the number of the chosen kind counts, and zero means no server. RandomServerZero has friend
// server 3 but asks for a random room, so its serverNo of 0 decides and no hub exists.
INSTANTIATE_TEST_SUITE_P(Hosts, RoomHostTest,
                         testing::Values(HostCase{"NoOnlineReply", false, 1, 1, false, false},
                                         HostCase{"NoKindChosen", true, 1, 1, std::nullopt, false},
                                         HostCase{"RandomServerZero", true, 0, 3, false, false},
                                         HostCase{"FriendServerZero", true, 3, 0, true, false},
                                         HostCase{"RandomServerOne", true, 1, 0, false, true},
                                         HostCase{"FriendServerThree", true, 0, 3, true, true}),
                         [](const testing::TestParamInfo<HostCase>& info) { return info.param.name; });

TEST(RoomHostPort, AHostMayNameItsPortAndOtherwiseGetsTheHubPort) {
  struct Case {
    std::string text, host;
    int32_t port;
  };
  // A port is split off only when it is a usable number: "host:notaport" and "host:0" stay whole
  // and get 50051. Brackets are dropped from an IPv6 host, and a bare "::1" is not cut at its
  // colons.
  for (const Case& c : {Case{"hub3.example.com", "hub3.example.com", 50051}, Case{"127.0.0.1:7000", "127.0.0.1", 7000},
                        Case{"[::1]:7001", "::1", 7001}, Case{"[::1]", "::1", 50051}, Case{"::1", "::1", 50051},
                        Case{"host:notaport", "host:notaport", 50051}, Case{"host:0", "host:0", 50051}}) {
    RoomText::HostPort hp = RoomText::SplitHostPort(c.text, Room::Port);
    EXPECT_EQ(hp.host, c.host) << c.text;
    EXPECT_EQ(hp.port, c.port) << c.text;
  }
}

TEST(RoomLifeCycle, TheFriendHubIsAddressedOnTheHubPort) {
  RoomFixture f;
  Tarvo::Url::UseHub("127.0.0.1");
  OnlineJson servers;
  servers.friendServerNo = 3;
  NetworkManagerCustom::OnlineJsonData = servers;
  ASSERT_TRUE(f.room->SetIsFriend(true));
  auto connecting = f.room->Connect();
  f.harness.Step(2);
  EXPECT_TRUE(f.log.Contains(Tarvo::Url::Hub(3) + ":50051"));
  EXPECT_EQ(f.room->hostUrl, Tarvo::Url::Hub(3));
  // Ends the pending connect, so the test can finish the task without depending on a hub at that
  // address.
  auto shutdown = Room::Shutdown(true);
  EXPECT_TRUE(f.Finish(connecting));
}

TEST(RoomLifeCycle, AHubThatIsDownEndsTheConnectAtItsDeadlineAndTheJoinInError) {
  RoomFixture f;
  f.PointAt(ClosedPort());
  ASSERT_TRUE(f.room->SetIsFriend(false));
  const double start = f.harness.clock().Now();
  auto setUp = f.room->SetUp();
  ASSERT_TRUE(f.harness.StepUntilWithWorkers([&] { return setUp.isDone(); }, 20));
  // The half second on top of the deadline leaves room for the frame in which the end is noticed.
  EXPECT_LE(f.harness.clock().Now() - start, Room::ConnectDeadline + 0.5);
  // Lines from Room::Log are queued and reach the debug log on a frame, so one more step is needed
  // before looking for them.
  f.harness.Step();
  EXPECT_TRUE(f.log.Contains("Connect failed"));

  auto join = f.room->RunJoin(false, false, false, "", 0);
  ASSERT_TRUE(f.harness.StepUntilWithWorkers([&] { return join.isDone(); }, 30));
  f.harness.Step();
  // The join makes several attempts, but the player is told of the failure once.
  EXPECT_EQ(f.published.Count(DisconnectType::Error), 1);
  EXPECT_TRUE(f.published.joins.empty());
  // A refused connection fails each attempt at once: the player hears of it within seconds.
  EXPECT_LT(f.harness.clock().Now() - start, 3 * Room::ConnectDeadline);
  EXPECT_NE(OnlineLog::GetLogText().find("channel not ready"), std::string::npos);
}

TEST(RoomLifeCycle, ShutdownWhileConnectingEndsTheWaitAndReleasesTheChannel) {
  // A closed port refuses at once and may end the connect before the shutdown; a listener
  // that never answers keeps the channel connecting until its deadline.
  rest_test::LoopbackListener silent;
  // Declared after the listener and so destroyed before it: the port stays open for as long as the
  // Room exists.
  RoomFixture f;
  f.PointAt(silent.port());
  ASSERT_TRUE(f.room->SetIsFriend(false));
  auto setUp = f.room->SetUp();
  f.harness.Step(3);
  // Guards the test itself: if the connect had already ended, the shutdown would have no wait to
  // interrupt.
  ASSERT_FALSE(setUp.isDone());
  auto shutdown = Room::Shutdown(true);
  f.harness.Step(2);
  // The interrupted SetUp must end as a normal completion. A fault here would reach whoever awaits
  // it.
  EXPECT_TRUE(setUp.isDone());
  EXPECT_FALSE(setUp.isFaulted());
  EXPECT_EQ(f.room->channel, nullptr);
  f.harness.Step();
  EXPECT_TRUE(f.log.Contains("released while connecting"));
  EXPECT_TRUE(f.log.Contains("channel == null"));
}

TEST(RoomLifeCycle, LosingTheNetworkIsReportedOnceAndRegainingItIsNot) {
  // Reachability is global state, so it is set before the Room exists to give the watch a known
  // starting value.
  engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  RoomFixture f;
  auto setUp = f.room->SetUp();  // no hub: only the watch is installed
  f.harness.Step(2);
  engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
  // The frames between the two changes let the loss be seen by itself before the network comes
  // back.
  f.harness.Step(3);
  engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  f.harness.Step(3);
  EXPECT_EQ(f.published.Count(DisconnectType::NetworkChange), 1);

  // Shutdown(true) removes the watch.
  auto shutdown = Room::Shutdown(true);
  f.harness.Step(2);
  // This is a real change of network, but the watch is gone, so the count stays at the 1 from
  // before.
  engine::Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  f.harness.Step(3);
  EXPECT_EQ(f.published.Count(DisconnectType::NetworkChange), 1);
}

TEST(RoomLifeCycle, ADestroyedRoomIsNotRemadeAndShutdownThenDoesNothing) {
  RoomFixture f;
  engine::Destroy(f.room->gameObject());
  f.harness.Step(2);
  EXPECT_TRUE(Room::IsQuit);
  EXPECT_EQ(Room::Instance(), nullptr);
  auto shutdown = Room::Shutdown(true);
  f.harness.Step();
  EXPECT_TRUE(shutdown.isDone());
  // IsQuit is static and would outlast this test. While it is set, Instance() gives null, so it is
  // cleared for the tests that follow.
  Room::IsQuit = false;
}

TEST(RoomLifeCycle, LinesLoggedOnAnyThreadReachTheDebugLogAtTheNextFrame) {
  RoomFixture f;
  std::thread worker([] { Room::Log("from a worker"); });
  // Joining the worker before the main loop logs fixes the order of the two lines, which the
  // comparison below relies on.
  worker.join();
  Room::Log("from the main loop");
  EXPECT_FALSE(f.log.Contains("from a worker"));
  f.harness.Step();
  // Only lines that start with "from " are compared, so whatever else the Room logs does not
  // disturb the result.
  auto entries = f.log.entries();
  std::vector<std::string> lines;
  for (auto& e : entries)
    if (e.text.rfind("from ", 0) == 0) lines.push_back(e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"from a worker", "from the main loop"}));
}

TEST(RoomLifeCycle, ThePumpRunsActionsOnTheMainLoopAndSkipsEmptyOnes) {
  RoomFixture f;
  bool ranOnMain = false;
  std::thread worker([&] {
    // The empty action goes in first, so the second one runs only if the pump gets past it.
    f.room->objectSubject.OnNext(nullptr);
    // The flag stays false both when the action never runs and when it runs on the worker, so one
    // check covers both.
    f.room->objectSubject.OnNext([&] { ranOnMain = engine::MainThread::IsMainThread(); });
  });
  worker.join();
  f.harness.Step();
  EXPECT_TRUE(ranOnMain);
}

}  // namespace

namespace {

TEST(RoomLifeCycle, AShutdownAskedForOnAWorkerRunsOnTheMainLoop) {
  RoomFixture f;
  // A hub with no script answers no frame, which is enough here: SetUp needs a connected channel,
  // not a reply.
  hub_test::ScriptedHub hub(nullptr);
  f.PointAt(hub.port());
  ASSERT_TRUE(f.room->SetIsFriend(false));
  ASSERT_TRUE(f.Finish(f.room->SetUp()));
  ASSERT_NE(f.room->channel, nullptr);
  std::thread worker([] { Room::Shutdown(true).Forget(); });
  worker.join();
  // The worker has finished but no frame has run since, so the channel must still be there. The
  // frames stepped next carry out the release.
  EXPECT_NE(f.room->channel, nullptr);  // nothing touched off the main loop
  ASSERT_TRUE(f.StepUntil([&] { return f.room->channel == nullptr; }));
  f.harness.Step();
  EXPECT_TRUE(f.log.Contains("Shutdown"));
}

}  // namespace
