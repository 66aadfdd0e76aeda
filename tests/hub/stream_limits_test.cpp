// What one stream can make the hub hold: a stream that never reads its replies is held at the
// cap and ended, a stream whose writes hang is cancelled when it is dropped, streams without a
// room time out, and the hub serves a bounded number of streams.
#include "services/hub/hub_session.h"
#include "tests/hub/hub_fixture.h"
#include "tests/hub/raw_stream.h"
#include "tests/hub/unread_stream.h"

namespace hub_test {
namespace {

using namespace ServiceDefinition;

constexpr size_t kCap = 64 * 1024;

std::string CheckAliveFrame(int64_t i) {
  return HubFrame::Request(static_cast<int32_t>(i % 1000000 + 1), MethodId::CheckAlive,
                           CheckAliveArgs(std::string("u1"), 0));
}

// A connection whose client takes little into its transport before it stops the server's
// writes, so a flood stalls soon.
std::shared_ptr<grpc::Channel> NarrowChannel(int port) {
  grpc::ChannelArguments args;
  args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
  args.SetInt(GRPC_ARG_HTTP2_BDP_PROBE, 0);
  args.SetInt(GRPC_ARG_HTTP2_STREAM_LOOKAHEAD_BYTES, 16 * 1024);
  return grpc::CreateCustomChannel(net::GrpcTarget("127.0.0.1", port), grpc::InsecureChannelCredentials(), args);
}

class StreamLimitTest : public HubTest {
 protected:
  // Waits until the hub has stopped reading the flood.
  void WaitUntilPaused() {
    for (int i = 0; i < 6000 && server_->PausedStreams() == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server_->PausedStreams(), 1u);
  }
  size_t CountLines(const std::string& part) {
    size_t n = 0;
    for (const std::string& line : LogLines()) n += line.find(part) != std::string::npos;
    return n;
  }
  void Tune(hub::HubOptions& options) override {
    options.maxUnsentBytes = kCap;
    options.stalledLimit = 10s;
    options.closeGrace = 2s;
  }
};

TEST_F(StreamLimitTest, AStreamThatNeverReadsIsHeldAtTheCapAndEndedWhileRoomsPlayOn) {
  auto [a, b] = Playing();
  constexpr int64_t kFrames = 1000000;
  UnreadStream flood(NarrowChannel(port_), CheckAliveFrame, kFrames);
  WaitUntilPaused();
  EXPECT_LT(flood.Written(), kFrames);
  EXPECT_LE(server_->UnsentBytes(), 2 * kCap);
  EXPECT_EQ(server_->SessionCount(), 3u);

  // The rooms are not held up by it.
  EXPECT_TRUE(a->Act(Chess::CommandType::Move, {3000, 4, 1, 4, 3, 0, 0}));
  ASSERT_TRUE(b->pushes->WaitFor([&] { return b->pushes->commands.size() == 2; }));

  Advance(9s);
  server_->Tick();
  EXPECT_FALSE(flood.Done());
  Advance(2s);
  server_->Tick();
  for (int i = 0; i < 200 && server_->SessionCount() > 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(server_->SessionCount(), 2u);
  EXPECT_EQ(server_->UnsentBytes(), 0u);
  EXPECT_EQ(CountLines("left its replies unread too long"), 1u);
  EXPECT_TRUE(b->Act(Chess::CommandType::Move, {3000, 4, 6, 4, 4, 0, 0}));
  // The call was cancelled: the client learns it behind the replies it left in its transport.
  flood.Drain();
  ASSERT_TRUE(flood.WaitDone(20s));
  EXPECT_EQ(flood.status().error_code(), grpc::StatusCode::CANCELLED);
}

class DroppedStreamTest : public StreamLimitTest {
 protected:
  void Tune(hub::HubOptions& options) override {
    StreamLimitTest::Tune(options);
    options.stalledLimit = std::chrono::hours(1);  // only the pings drop it
  }
};

TEST_F(DroppedStreamTest, AMemberDroppedForMissedPingsIsCancelledWhenItsWritesHang) {
  UnreadStream flood(
      NarrowChannel(port_),
      [](int64_t i) {
        if (i == 0) return HubFrame::Request(1, MethodId::Join, JoinArgs(std::string("u1"), 0, std::string("1"), {}));
        return CheckAliveFrame(i);
      },
      1000000);
  WaitUntilPaused();
  ASSERT_EQ(server_->Rooms().RoomCount(), 1u);
  for (int ping = 0; ping <= 6; ++ping) {
    server_->Tick();
    Advance(2500ms);
  }
  // Dropped: its room is gone at once, but its last write hangs.
  EXPECT_EQ(server_->Rooms().RoomCount(), 0u);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server_->SessionCount(), 1u);
  Advance(2s);
  server_->Tick();
  for (int i = 0; i < 500 && server_->SessionCount() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(server_->SessionCount(), 0u);
  EXPECT_EQ(server_->UnsentBytes(), 0u);
}

TEST_F(HubTest, AStreamInNoRoomIsEndedAfterAMinute) {
  Player& idle = NewPlayer("idle");
  Player& seated = NewPlayer("seated");
  EXPECT_TRUE(idle.CheckAlive());
  seated.Join();
  Advance(59s);
  server_->Tick();
  EXPECT_TRUE(idle.CheckAlive());
  Advance(2s);
  server_->Tick();
  EXPECT_TRUE(idle.client->WaitForDisconnect()->WaitFor(5s));
  EXPECT_TRUE(seated.CheckAlive());
  // Leaving a room starts the minute again.
  EXPECT_TRUE(seated.Leave());
  Advance(59s);
  server_->Tick();
  EXPECT_TRUE(seated.CheckAlive());
  Advance(2s);
  server_->Tick();
  EXPECT_TRUE(seated.client->WaitForDisconnect()->WaitFor(5s));
}

// The hub's own cap, and the cap on one address, which all of the test's streams share
// (127.0.0.1).
struct CapCase {
  const char* name;
  size_t maxStreams;
  size_t perAddress;
  const char* refusal;
};

class StreamCapTest : public HubTest, public testing::WithParamInterface<CapCase> {
 protected:
  void Tune(hub::HubOptions& options) override {
    options.maxStreams = GetParam().maxStreams;
    options.maxStreamsPerAddress = GetParam().perAddress;
  }
};

TEST_P(StreamCapTest, AStreamPastTheCapIsRefusedWithAClearStatus) {
  Player& first = NewPlayer("first");
  Player& second = NewPlayer("second");
  EXPECT_TRUE(first.CheckAlive());
  EXPECT_TRUE(second.CheckAlive());
  {
    RawStream third(Channel());
    third.Send(CheckAliveFrame(0));
    ASSERT_TRUE(third.WaitDone());
    EXPECT_EQ(third.status().error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    EXPECT_EQ(third.status().error_message(), GetParam().refusal);
  }
  EXPECT_EQ(server_->SessionCount(), 2u);
  const std::string line = std::string("stream refused from ipv4:127.0.0.1: ") + GetParam().refusal;
  bool logged = false;
  for (const std::string& l : LogLines()) logged |= l.find(line) != std::string::npos;
  EXPECT_TRUE(logged) << line;
  // A stream that ends makes room again.
  ASSERT_TRUE(first.client->DisposeAsync()->WaitFor(5s));
  for (int i = 0; i < 200 && server_->SessionCount() > 1; ++i) std::this_thread::sleep_for(10ms);
  Player& fourth = NewPlayer("fourth");
  EXPECT_TRUE(fourth.CheckAlive());
}

INSTANTIATE_TEST_SUITE_P(Caps, StreamCapTest,
                         testing::Values(CapCase{"WholeHub", 2, 256, "the hub serves as many streams as it can"},
                                         CapCase{"OneAddress", 10, 2, "too many streams from one address"}),
                         [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

TEST(PeerAddressTest, ThePortIsLeftOutAndAnythingElseKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"ipv4:10.0.0.7:51234", "ipv4:10.0.0.7"},
      {"ipv6:[::1]:51234", "ipv6:[::1]"},
      {"ipv6:%5B::1%5D:51234", "ipv6:%5B::1%5D"},
      {"unix:/tmp/hub.sock", "unix:/tmp/hub.sock"},
      {"ipv4:10.0.0.7:", "ipv4:10.0.0.7:"},
      {"", ""},
  };
  for (const auto& [peer, address] : cases) EXPECT_EQ(hub::HubSession::PeerAddress(peer), address) << peer;
}

}  // namespace
}  // namespace hub_test
