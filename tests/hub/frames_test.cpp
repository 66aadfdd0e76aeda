/*
 * Hand-built frames go to the hub over a raw stream, and the replies are checked element by
 * element. The number of elements tells the frames apart: a reply has three (message id, method
 * id, result), an error four beginning with message id and status, and a push two (method id and
 * value). Frames are read with Next in the order they arrive, so a test must take out a push
 * before it can see the reply behind it.
 */
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "tests/hub/hub_fixture.h"
#include "tests/hub/raw_stream.h"

namespace hub_test {
namespace {

using namespace ServiceDefinition;

// The size is checked first because the reads below need those elements. A failed ASSERT leaves
// this helper only, and the calling test runs on.
void ExpectError(const HubFrame::Frame& f, int32_t messageId, int32_t status) {
  ASSERT_EQ(f.Size(), 4u);
  EXPECT_EQ(f.At(0).as<int32_t>(), messageId);
  EXPECT_EQ(f.At(1).as<int32_t>(), status);
}

TEST_F(HubTest, MalformedFramesGetAnErrorFrameAndTheStreamLivesOn) {
  RawStream raw(Channel());
  const std::string checkAlive = HubFrame::Request(7, MethodId::CheckAlive, CheckAliveArgs(std::string("u1"), 0));

  // Message id 0 in the answer means the hub could not take an id from the frame. Once the request
  // itself can be read, as with the unknown method 12345 below, the error carries the sender's own
  // id.
  raw.Send("\xc1");  // no MessagePack value
  ExpectError(raw.Next(), 0, HubStatus::InvalidArgument);
  // 0x93 announces an array of three, but one element follows.
  raw.Send(std::string("\x93\x01", 2));  // truncated
  ExpectError(raw.Next(), 0, HubStatus::InvalidArgument);
  raw.Send(HubFrame::Error(3, 1, "x", "y"));  // a four-element frame is no request
  ExpectError(raw.Next(), 0, HubStatus::InvalidArgument);
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the escape.
  raw.Send(std::string("\xa3" "abc", 4));  // not an array
  ExpectError(raw.Next(), 0, HubStatus::InvalidArgument);
  raw.Send(HubFrame::Request(4, 12345, CheckAliveArgs(std::string("u1"), 0)));
  ExpectError(raw.Next(), 4, HubStatus::Unimplemented);
  raw.Send(HubFrame::Request(5, MethodId::Join, std::tuple<int, int>(1, 2)));  // wrong argument shapes
  ExpectError(raw.Next(), 5, HubStatus::InvalidArgument);
  raw.Send(HubFrame::Request(6, MethodId::CheckAlive, CheckAliveArgs(std::string(2001, 'x'), 0)));
  ExpectError(raw.Next(), 6, HubStatus::InvalidArgument);
  raw.Send(std::string(HubFrame::kMaxFrameBytes + 1, '\x90'));
  ExpectError(raw.Next(), 0, HubStatus::InvalidArgument);

  // A good request on the same stream still gets its normal reply after eight refused frames.
  raw.Send(checkAlive);
  auto reply = raw.Next();
  ASSERT_EQ(reply.Size(), 3u);
  EXPECT_EQ(reply.At(0).as<int32_t>(), 7);
  EXPECT_TRUE(reply.At(2).as<bool>());
  EXPECT_FALSE(raw.done());
}

TEST_F(HubTest, AStreamKeepsTheIdentityOfItsFirstJoin) {
  RawStream raw(Channel());
  raw.Send(HubFrame::Request(1, MethodId::Join, JoinArgs(std::string("u1"), 0, std::string("1"), std::string(""))));
  auto joined = raw.Next();
  ASSERT_EQ(joined.Size(), 3u);
  raw.Send(HubFrame::Request(2, MethodId::CheckAlive, CheckAliveArgs(std::string("u2"), 0)));
  ExpectError(raw.Next(), 2, HubStatus::PermissionDenied);
  // The number after the user id is part of the identity too: the same u1 with 1 instead of 0 is
  // refused.
  raw.Send(HubFrame::Request(3, MethodId::Join, JoinArgs(std::string("u1"), 1, std::string("1"), std::string(""))));
  ExpectError(raw.Next(), 3, HubStatus::PermissionDenied);
  // A missing user id is reported as a bad argument and not as a foreign identity, so the
  // arguments are checked first.
  raw.Send(HubFrame::Request(4, MethodId::Join, JoinArgs(std::nullopt, 0, std::string("1"), std::string(""))));
  ExpectError(raw.Next(), 4, HubStatus::InvalidArgument);
}

TEST_F(HubTest, RepliesAndPushesHaveTheContractsBytes) {
  RawStream raw(Channel());
  raw.Send(HubFrame::Request(1, MethodId::Join, JoinArgs(std::string("u1"), 0, std::string("1"), std::string(""))));
  auto joined = raw.Next();
  std::string roomId = joined.At(2).via.array.ptr[0].via.array.ptr[0].as<std::string>();
  Player& b = NewPlayer("u2");
  b.Join();
  // The push about b's arrival comes ahead of the Ready reply and has to be read here, or the next
  // read would return it instead.
  EXPECT_EQ(raw.Next().At(0).as<int32_t>(), MethodId::OnJoin);

  raw.Send(HubFrame::Request(2, MethodId::Ready, ReadyArgs(roomId, std::string("u1"), 0, true)));
  auto ready = raw.Next();
  ASSERT_EQ(ready.Size(), 3u);
  EXPECT_EQ(ready.At(1).as<int32_t>(), MethodId::Ready);
  const auto& pack = ready.At(2).via.array;
  ASSERT_EQ(pack.size, 3u);
  // The wire type is checked separately because as<float> would also accept a double or an
  // integer.
  EXPECT_EQ(pack.ptr[1].type, msgpack::type::FLOAT32);
  EXPECT_EQ(pack.ptr[1].as<float>(), 30.0f);
  // No user id ever reaches the wire in a member record.
  std::string bytes;
  {
    // The result is packed again so that both user ids can be searched for in its raw bytes,
    // wherever they might sit.
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, ready.At(2));
    bytes.assign(buffer.data(), buffer.size());
  }
  EXPECT_EQ(bytes.find("u1"), std::string::npos);
  EXPECT_EQ(bytes.find("u2"), std::string::npos);

  server_->Tick();
  auto ping = raw.Next();
  ASSERT_EQ(ping.Size(), 2u);
  EXPECT_EQ(ping.At(0).as<int32_t>(), MethodId::OnCheckAlive);
  EXPECT_TRUE(ping.At(1).is_nil());
}

TEST_F(HubTest, OneWayRequestsAreCarriedOutWithoutAReply) {
  RawStream raw(Channel());
  // A one-way request has no message id, so silence has to be shown indirectly. The numbered
  // request sent after it gets the first frame back, with id 9, and the code count of 1 shows that
  // the silent one was carried out.
  raw.Send(HubFrame::OneWayRequest(MethodId::FriendCreateOrJoin,
                                   FriendCreateOrJoinArgs(std::string("u1"), 0, std::string("1"), std::string(""),
                                                          true, std::string("quiet1"))));
  raw.Send(HubFrame::Request(9, MethodId::CheckAlive, CheckAliveArgs(std::string("u1"), 0)));
  auto reply = raw.Next();
  EXPECT_EQ(reply.At(0).as<int32_t>(), 9);
  EXPECT_EQ(server_->Rooms().CodeCount(), 1u);
}

}  // namespace
}  // namespace hub_test
