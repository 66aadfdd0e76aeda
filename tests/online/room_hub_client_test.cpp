/*
 * Drives the streaming hub client over loopback gRPC against a scripted hub that records the
 * frames it gets and answers by a callback, or not at all when given null. Requests travel as
 * MessagePack arrays and are matched to replies by message id, while pushes go to the receiver by
 * method id. The tests cover both paths, the ways a call can fail, and how disposal or a lost
 * server settles the calls still waiting. Later ones check the registration and the argument
 * formatters the client's frames rely on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "online/hub_argument_resolver.h"
#include "online/hub_client_initializer.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "platform/net/grpc_channel.h"
#include "tests/online/scripted_hub.h"
#include "tests/online/wire_bytes.h"

using namespace ServiceDefinition;
using hub_test::ScriptedHub;
using wire_test::Bytes;
using wire_test::Hex;
using namespace std::chrono_literals;

namespace {

// Counts the pushes that arrive. The counters are atomic so that a test can poll them while the
// client delivers.
class CountingReceiver : public IRoomHubReceiver {
 public:
  void OnJoin(std::optional<JoinResponse>) override { ++joins; }
  void OnAct(std::optional<ActResponse> r) override {
    // Stored before acts is raised, so a test that has seen the new count can read last.
    last = std::move(r);
    ++acts;
  }
  void OnCheckAlive() override { ++checks; }
  std::atomic<int> joins{0}, acts{0}, checks{0};
  std::optional<ActResponse> last;
};

// Polls for about five seconds (500 waits of 10 ms). The predicate runs once more for the return
// value, even after it has held, so it must be free of side effects.
template <class T>
bool Eventually(T&& predicate) {
  for (int i = 0; i < 500 && !predicate(); ++i) std::this_thread::sleep_for(10ms);
  return predicate();
}

class RoomHubClientTest : public testing::Test {
 protected:
  std::shared_ptr<IRoomHub> Connect(ScriptedHub& hub) {
    HubClientInitializer::Register();
    return StreamingHubClient::Connect(net::CreatePlaintextChannel("127.0.0.1", hub.port()), receiver);
  }
  std::shared_ptr<CountingReceiver> receiver = std::make_shared<CountingReceiver>();
};

// The handler echoes each request's message id and method id, which is what lets the client pair
// the reply with its call.
TEST_F(RoomHubClientTest, FirstRequestIsMessageOneAndItsReplyCompletesIt) {
  ScriptedHub hub([](const std::string& frame) {
    HubFrame::Frame f = HubFrame::Read(frame);
    return std::vector<std::string>{HubFrame::Reply(f.At(0).as<int32_t>(), f.At(1).as<int32_t>(), true)};
  });
  auto client = Connect(hub);
  auto first = client->CheckAlive(std::string("u1"), 0);
  ASSERT_TRUE(first->WaitFor(5s));
  ASSERT_TRUE(first->Succeeded());
  EXPECT_TRUE(first->Result());
  auto second = client->CheckAlive(std::string("u1"), 0);
  ASSERT_TRUE(second->WaitFor(5s));

  auto frames = hub.WaitForFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  // An array of three: message id 1, the method id as a four-byte integer (d2), then the arguments
  // as an array of two, "u1" and 0. The reply has the same head, with c3, true, as its body.
  EXPECT_EQ(Hex(frames[0]), "93 01 d2 ce 66 24 98 92 a2 75 31 00");
  EXPECT_EQ(Hex(HubFrame::Reply(1, MethodId::CheckAlive, true)), "93 01 d2 ce 66 24 98 c3");
  EXPECT_EQ(HubFrame::Read(frames[1]).At(0).as<int32_t>(), 2);

  // A new client numbers its requests from 1 again.
  auto other = Connect(hub);
  ASSERT_TRUE(other->CheckAlive(std::string("u1"), 0)->WaitFor(5s));
  // The hub keeps one list of frames over both connections, so the new client's first request is
  // the third entry.
  EXPECT_EQ(HubFrame::Read(hub.WaitForFrames(3)[2]).At(0).as<int32_t>(), 1);
}

TEST_F(RoomHubClientTest, PushesReachTheReceiverAndStrayFramesAreDropped) {
  ScriptedHub hub(nullptr);
  auto client = Connect(hub);
  auto call = client->CheckAlive(std::string("u1"), 0);  // opens the stream on the hub's side
  // The hub has a stream to push on only once the request has reached it.
  hub.WaitForFrames(1);
  hub.Send(Bytes("92 ce 56 bf 1d 49 c0"));          // OnCheckAlive
  hub.Send(Bytes("92 01 c0"));                      // a push no receiver method has
  hub.Send(HubFrame::Reply(99, MethodId::Act, true));  // a reply nobody waits for
  hub.Send(Bytes("c1"));                            // not MessagePack at all
  // Sent last on purpose: frames of a stream arrive in order, so once this push is counted the
  // four before it have been dealt with, and the checks below need no waiting of their own.
  hub.Send(HubFrame::Push(MethodId::OnAct, ActResponse(std::vector<RoomMember>{}, std::nullopt)));
  ASSERT_TRUE(Eventually([&] { return receiver->acts == 1; }));
  EXPECT_EQ(receiver->checks, 1);
  EXPECT_EQ(receiver->joins, 0);
  ASSERT_TRUE(receiver->last);
  EXPECT_FALSE(receiver->last->CommandList());
  // Neither the pushes nor the reply to message 99 may complete the call, which waits for message
  // 1.
  EXPECT_FALSE(call->isDone());

  // The one call still waiting is answered last and completes.
  hub.Send(HubFrame::Reply(1, MethodId::CheckAlive, false));
  ASSERT_TRUE(call->WaitFor(5s));
  ASSERT_TRUE(call->Succeeded());
  EXPECT_FALSE(call->Result());
}

// The answer is chosen by message id, so the three calls below must be made in this order: 1 gets
// an error frame, 2 a reply naming another method, and 3 a body that can't be read.
TEST_F(RoomHubClientTest, ErrorFramesMismatchesAndUnreadableRepliesFailTheirCall) {
  ScriptedHub hub([](const std::string& frame) {
    HubFrame::Frame f = HubFrame::Read(frame);
    int32_t id = f.At(0).as<int32_t>();
    if (id == 1) return std::vector<std::string>{HubFrame::Error(1, 5, "d", "m")};
    if (id == 2) return std::vector<std::string>{HubFrame::Reply(2, MethodId::Leave, true)};
    // A join reply whose member is nil.
    msgpack::sbuffer b;
    // Packed by hand as message 3, Join and a body of four fields, the first of them nil.
    msgpack::packer<msgpack::sbuffer> p(b);
    p.pack_array(3);
    p.pack_int32(3);
    p.pack_int32(MethodId::Join);
    p.pack_array(4);
    p.pack_nil();
    p.pack(false);
    p.pack(false);
    p.pack_nil();
    return std::vector<std::string>{std::string(b.data(), b.size())};
  });
  auto client = Connect(hub);
  auto errored = client->CheckAlive(std::string("u1"), 0);
  auto mismatched = client->CheckAlive(std::string("u1"), 0);
  auto unreadable = client->Join(std::string("u1"), 0, std::string("1"), std::string(""));
  // The loop takes the two calls that share a result type; the join's differs, so it is waited for
  // separately.
  for (auto* call : {errored.get(), mismatched.get()}) ASSERT_TRUE(call->WaitFor(5s));
  ASSERT_TRUE(unreadable->WaitFor(5s));

  EXPECT_FALSE(errored->Succeeded());
  EXPECT_EQ(errored->Error().statusCode, 5);
  EXPECT_EQ(errored->Error().detail, "d");
  EXPECT_EQ(errored->Error().message, "m");
  EXPECT_FALSE(mismatched->Succeeded());
  // The hub sent no error here: the client itself fails the call, because the reply names Leave
  // while message 2 was CheckAlive.
  EXPECT_EQ(mismatched->Error().statusCode, HubStatus::Internal);
  EXPECT_FALSE(unreadable->Succeeded());
  EXPECT_EQ(unreadable->Error().message, "typecode is null, struct not supported");
}

TEST_F(RoomHubClientTest, DisposalCancelsPendingCallsAndEndsTheStream) {
  ScriptedHub hub(nullptr);
  auto client = Connect(hub);
  auto waiting = client->Ready(std::string("r"), std::string("u1"), 0, true);
  hub.WaitForFrames(1);
  auto disposed = client->DisposeAsync();
  // Checked without a wait: DisposeAsync cancels the pending calls before it returns, though the
  // stream may still be closing.
  ASSERT_TRUE(waiting->isDone());
  EXPECT_EQ(waiting->Error().statusCode, HubStatus::Cancelled);
  ASSERT_TRUE(disposed->WaitFor(5s));
  EXPECT_TRUE(client->WaitForDisconnect()->isDone());
  // A second disposal hands back the first one's task instead of starting another.
  EXPECT_EQ(client->DisposeAsync(), disposed);
  EXPECT_TRUE(hub.WaitForStreamEnd());

  auto refused = client->CheckAlive(std::string("u1"), 0);
  // A call on a disposed client comes back already failed, so a caller that waits on it isn't left
  // hanging.
  ASSERT_TRUE(refused->isDone());
  EXPECT_FALSE(refused->Succeeded());
  // Pushes for a disposed client reach nobody.
  hub.Send(HubFrame::Push(MethodId::OnCheckAlive));
  // A push that must not arrive gives nothing to wait for, so the test allows it a short time to
  // show up.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(receiver->checks, 0);
}

TEST_F(RoomHubClientTest, LosingTheServerFailsPendingCallsAndSignalsDisconnect) {
  // Held by pointer so that the server can be destroyed while the client lives on.
  auto hub = std::make_unique<ScriptedHub>(nullptr);
  auto client = Connect(*hub);
  auto waiting = client->CheckAlive(std::string("u1"), 0);
  hub->WaitForFrames(1);
  hub.reset();
  ASSERT_TRUE(client->WaitForDisconnect()->WaitFor(5s));
  // No wait is needed: the pending calls have been failed by the time the disconnect is signalled.
  ASSERT_TRUE(waiting->isDone());
  EXPECT_FALSE(waiting->Succeeded());
}

// The frame is an array of two, the method id and the arguments "r", "u1" and 0. With no id there
// is nothing to match a reply to, so the call succeeds once sent and its result is just the
// default, false.
TEST_F(RoomHubClientTest, OneWayRequestsCarryNoMessageId) {
  ScriptedHub hub(nullptr);
  auto client = Connect(hub);
  auto sent = client->FireAndForget().Leave(std::string("r"), std::string("u1"), 0);
  ASSERT_TRUE(sent->WaitFor(5s));
  EXPECT_TRUE(sent->Succeeded());
  EXPECT_FALSE(sent->Result());
  EXPECT_EQ(Hex(hub.WaitForFrames(1)[0]), "92 d2 fa 2f 32 60 93 a1 72 a2 75 31 00");
  EXPECT_THROW(client->FireAndForget().FireAndForget(), std::logic_error);
}

// Registration is process-wide and other tests ask for it too, yet the count must stay at 1.
TEST(HubClientInitializer, RegistersOnce) {
  HubClientInitializer::Register();
  HubClientInitializer::Register();
  EXPECT_TRUE(HubClientInitializer::isRegistered());
  EXPECT_EQ(HubClientInitializer::RegistrationCount(), 1);
}

TEST(HubArgumentResolver, OnlyTheSixTuplesHaveFormattersAndAnswersAreKept) {
  const auto& resolver = HubArgumentResolver::Instance();
  // The first ask may have come earlier in this process; after it, answers come from the cache.
  using NotArgs = std::tuple<int, int>;
  EXPECT_EQ(resolver.GetFormatter<NotArgs>(), nullptr);
  // The count is taken after the first ask, so the second shows that even a null answer is kept
  // and not looked up again.
  int afterFirst = HubArgumentResolverGetFormatterHelper::LookupCount();
  EXPECT_EQ(resolver.GetFormatter<NotArgs>(), nullptr);
  EXPECT_EQ(HubArgumentResolverGetFormatterHelper::LookupCount(), afterFirst);
  EXPECT_NE(resolver.GetFormatter<ActArgs>(), nullptr);
  EXPECT_NE(resolver.GetFormatter<FriendCreateOrJoinArgs>(), nullptr);
}

// The first array holds only "r" and "u1", so the missing number reads as 0 and the missing flag
// as false. The second holds a single nil, which reads as an empty first argument.
TEST(HubArgumentResolver, ShortArgumentArraysReadWithDefaults) {
  auto frame = HubFrame::Read(Bytes("92 a1 72 a2 75 31"));
  auto args = HubArgumentFormatter<ReadyArgs>::Deserialize(frame.handle.get());
  EXPECT_EQ(std::get<0>(args), "r");
  EXPECT_EQ(std::get<1>(args), "u1");
  EXPECT_EQ(std::get<2>(args), 0);
  EXPECT_FALSE(std::get<3>(args));
  // The temporary frame lives until the end of this statement, long enough for Deserialize to read
  // through its handle.
  auto act = HubArgumentFormatter<ActArgs>::Deserialize(HubFrame::Read(Bytes("91 c0")).handle.get());
  EXPECT_FALSE(std::get<0>(act));
  EXPECT_FALSE(std::get<3>(act));
}

}  // namespace

namespace {

TEST(RoomHubClientDisposal, AHubThatNeverEndsTheStreamIsCutOffAfterTheCap) {
  ScriptedHub hub(nullptr);
  // The hub now leaves the stream open when the client closes its sending side, so disposal can
  // finish only by the cap.
  hub.IgnoreHalfClose();
  HubClientInitializer::Register();
  auto receiver = std::make_shared<CountingReceiver>();
  HubConnectOptions options;
  options.disposeCap = 100ms;
  auto client = StreamingHubClient::Connect(net::CreatePlaintextChannel("127.0.0.1", hub.port()), receiver, "",
                                            options);
  ASSERT_TRUE(client->CheckAlive(std::string("u1"), 0) != nullptr);
  // Makes sure the hub has an open stream, so that its end can be observed below.
  hub.WaitForFrames(1);
  // Well inside the default cap, so only the shorter one can have ended it.
  ASSERT_TRUE(client->DisposeAsync()->WaitFor(2s));
  EXPECT_TRUE(hub.WaitForStreamEnd());
}

}  // namespace
