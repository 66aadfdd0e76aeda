/*
 * Checks the records exchanged with the hub: method numbers, exact MessagePack bytes, what reading
 * makes of short, long and nil input, and the rules by which a player's connection status changes.
 * Wire tests compare packed bytes with hex text, or feed hand-written bytes to the reader and look
 * at the fields. Fields are placed by position in an array, so a short array leaves the later ones
 * at defaults and a long one has its extra elements skipped. The last test ties the records to the
 * resolver that supplies their formatters.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/hub_constants.h"
#include "online/hub_formatter_table.h"
#include "online/hub_method_ids.h"
#include "online/hub_records.h"
#include "servicekit/generated_resolver.h"
#include "servicekit/records/message_pack.h"
#include "tests/online/wire_bytes.h"

using namespace ServiceDefinition;
using Tarvo3::Mvc::Core::MessagePack::Deserialize;
using Tarvo3::Mvc::Core::MessagePack::Serialize;
using wire_test::Bytes;
using wire_test::Hex;

namespace {

// The expected number is written out, so the hash function and the named constant are each checked
// against a fixed value and not merely against each other.
struct MethodCase {
  const char* name;
  int32_t id;
  int32_t expected;
};

class MethodIdTest : public testing::TestWithParam<MethodCase> {};

TEST_P(MethodIdTest, IsTheFnv1aHashOfTheName) {
  EXPECT_EQ(MethodIdOf(GetParam().name), GetParam().expected);
  EXPECT_EQ(GetParam().id, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MethodIdTest,
    testing::Values(MethodCase{"Join", MethodId::Join, 805458841},
                    MethodCase{"FriendCreateOrJoin", MethodId::FriendCreateOrJoin, 521802020},
                    MethodCase{"Leave", MethodId::Leave, -97570208}, MethodCase{"Ready", MethodId::Ready, 197800596},
                    MethodCase{"CheckAlive", MethodId::CheckAlive, -832166760},
                    MethodCase{"Act", MethodId::Act, -1881875157},
                    MethodCase{"OnJoin", MethodId::OnJoin, -1297457280},
                    MethodCase{"OnAct", MethodId::OnAct, 874602716},
                    MethodCase{"OnCheckAlive", MethodId::OnCheckAlive, 1455365449}),
    [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

TEST(GameStatusWire, WholeNumberedFloatStaysFloat32) {
  auto status = std::make_shared<GameStatus>(true, 30.0f, ConnectType::Ready);
  // c3 is true, ca 41 f0 00 00 is 30.0 as a 32-bit float, and 01 is the Ready type. The float must
  // not shrink to the integer 1e, although its value is whole.
  EXPECT_EQ(Hex(Serialize(status)), "93 c3 ca 41 f0 00 00 01");
  EXPECT_EQ(Hex(Serialize(std::shared_ptr<GameStatus>())), "c0");

  auto back = *Deserialize<std::shared_ptr<GameStatus>>(Serialize(status));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isMyTurn);
  EXPECT_EQ(back->onePlayLifeTime, 30.0f);
  EXPECT_EQ(back->connectType, ConnectType::Ready);
}

TEST(GameStatusWire, ReadsANarrowedFloatAndAnyEnumNumber) {
  // A peer whose packer narrows 30.0 to an integer, and a connect type that names no member.
  auto back = *Deserialize<std::shared_ptr<GameStatus>>(Bytes("93 c2 1e 2a"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->onePlayLifeTime, 30.0f);
  EXPECT_EQ(static_cast<int32_t>(back->connectType), 42);
}

TEST(GamePackWire, WritesItsFieldsInKeyOrder) {
  GamePack pack(KyokuState::Playing, 30.0f, std::vector<RoomMember>{RoomMember(Text("r"), 1, Text("n"), nullptr)});
  // The member is an array of four: room id, player id, name and status. Its other fields are not
  // written.
  EXPECT_EQ(Hex(Serialize(pack)), "93 01 ca 41 f0 00 00 91 94 a1 72 01 a1 6e c0");
  EXPECT_EQ(Hex(Serialize(std::optional<GamePack>())), "c0");
}

TEST(GamePackWire, LongArraySkipsUnknownElementsShortOneKeepsDefaults) {
  // Of the five elements the last two are unknown, and the final one is itself an array. It has to
  // be skipped whole, including its three numbers.
  auto longer = Deserialize<GamePack>(Bytes("95 01 ca 41 f0 00 00 90 a1 78 93 01 02 03"));
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->State(), KyokuState::Playing);
  EXPECT_EQ(longer->OnePlayTime(), 30.0f);
  ASSERT_TRUE(longer->Members());
  EXPECT_TRUE(longer->Members()->empty());

  // Only the state is present, so the time reads as 0 and the member list as null, not as empty.
  auto shorter = Deserialize<GamePack>(Bytes("91 02"));
  ASSERT_TRUE(shorter);
  EXPECT_EQ(shorter->State(), KyokuState::Shukyoku);
  EXPECT_EQ(shorter->OnePlayTime(), 0.0f);
  EXPECT_FALSE(shorter->Members());
}

TEST(RoomMemberWire, ShortArrayGivesTheWireDefaults) {
  // Room id and player id are given and the rest is missing. The name stays null, with no guest
  // name filled in, and the fields that never travel take -1 or an empty string.
  auto member = Deserialize<RoomMember>(Bytes("92 a1 72 00"));
  ASSERT_TRUE(member);
  EXPECT_EQ(member->RoomId, "r");
  EXPECT_EQ(member->PlayerId, 0);
  EXPECT_FALSE(member->Name);
  EXPECT_FALSE(member->gameStatus);
  EXPECT_EQ(member->Platform, -1);
  EXPECT_EQ(member->UserId, -1);
  EXPECT_TRUE(member->IsCPU());
  EXPECT_EQ(member->GenerateId, "");
  EXPECT_EQ(member->Ver, "");
}

TEST(RoomMemberWire, OffWireFieldsNeverTravel) {
  RoomMember member("room", "secret-user", 0, 5, "1.0", 1, "", std::make_shared<GameStatus>());
  std::string bytes = Serialize(member);
  EXPECT_EQ(bytes.find("secret-user"), std::string::npos);
  EXPECT_EQ(bytes.find("1.0"), std::string::npos);
  auto back = *Deserialize<RoomMember>(bytes);
  // The member was made with an empty name and seat 1, so the guest name built from the seat
  // number is what crosses the wire.
  EXPECT_EQ(back.Name, "ゲスト 1");
  EXPECT_EQ(back.GenerateId, "");
}

TEST(RoomMemberWire, NilWhereAValueRecordIsExpectedFails) {
  try {
    // The first element is nil where a whole member is expected. A member is a value here and has
    // no null state, so reading throws instead of inventing one.
    Deserialize<JoinResult>(Bytes("94 c0 c3 c2 a1 68"));
    FAIL() << "a nil member must not read";
  } catch (const StructNilError& e) {
    EXPECT_STREQ(e.what(), "typecode is null, struct not supported");
  }
  // A nil list of members is a null list, not a failure.
  auto response = Deserialize<JoinResponse>(Bytes("91 c0"));
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->Members());
  EXPECT_FALSE(Deserialize<JoinResponse>(Bytes("c0")));
}

TEST(JoinResultWire, WithoutKeyZeroHoldsTheAllZeroMember) {
  // With an empty array the member is never read at all. Its strings are null and its seat is 0,
  // unlike a created member, which has empty strings and seat -1.
  auto result = Deserialize<JoinResult>(Bytes("90"));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->RoomMember.RoomId);
  EXPECT_FALSE(result->RoomMember.GenerateId);
  EXPECT_EQ(result->RoomMember.PlayerId, 0);
  EXPECT_FALSE(result->RoomMember.gameStatus);
  EXPECT_FALSE(result->IsHost);

  JoinResult written(RoomMember::Create(Text("abc")), true, false, Text("ゲスト 0"));
  auto back = *Deserialize<JoinResult>(Serialize(written));
  EXPECT_EQ(back.RoomMember.RoomId, "abc");
  EXPECT_EQ(back.RoomMember.PlayerId, -1);
  EXPECT_TRUE(back.IsHost);
  EXPECT_EQ(back.HostName, "ゲスト 0");
}

TEST(RoomMember, CreateGivesTheEmptyMember) {
  RoomMember member = RoomMember::Create();
  EXPECT_EQ(member.RoomId, "");
  EXPECT_EQ(member.PlayerId, -1);
  EXPECT_EQ(member.Name, "ゲスト -1");
  EXPECT_TRUE(member.IsDefault());
  ASSERT_TRUE(member.gameStatus);
  EXPECT_EQ(RoomMember::ConvertMemberId(Text("abc"), 0), "abc_0");

  // Copying a member to a new seat changes PlayerId to 1 and keeps the given name. MemberId
  // remains g_0, so the new seat number is not part of it.
  RoomMember seated = RoomMember::Create(RoomMember("r", "g", 0, 3, "v", 0, "Ann", nullptr), 1);
  EXPECT_EQ(seated.PlayerId, 1);
  EXPECT_EQ(seated.Name, "Ann");
  EXPECT_EQ(seated.MemberId(), "g_0");
}

TEST(GameStatus, NoResponseCountsOnlyWhileConnected) {
  GameStatus gone;
  gone.SetConnectTypeAt(ConnectType::Disconnect, 0, 0);
  // Six would be enough to mark a connected player as not responding, but a disconnected one must
  // keep both its type and its count of 0.
  gone.AddNoResponseValue(6);
  EXPECT_EQ(gone.noResponseValue, 0);
  EXPECT_EQ(gone.connectType, ConnectType::Disconnect);

  GameStatus live;
  // Five steps leave the player connected. The sixth switches the type to NoResponse and starts
  // the disconnect wait at 24.
  for (int i = 0; i < 5; ++i) live.AddNoResponseValue(1);
  EXPECT_EQ(live.connectType, ConnectType::Connect);
  EXPECT_EQ(live.disconnectWaitTime, 0.0f);
  live.AddNoResponseValue(1);
  EXPECT_EQ(live.connectType, ConnectType::NoResponse);
  EXPECT_EQ(live.disconnectWaitTime, 24.0f);
}

TEST(GameStatus, LogsOnlyRealChangesOfConnection) {
  GameStatus status;
  // Becoming Ready leaves no log entry, and neither does the second Disconnect below, since the
  // type does not change.
  status.SetConnectTypeAt(ConnectType::Ready, 5, 9);
  EXPECT_EQ(status.GetLog(), "");
  status.SetConnectTypeAt(ConnectType::Disconnect, 5, 9);
  status.SetConnectTypeAt(ConnectType::Disconnect, 5, 10);
  status.SetConnectTypeAt(ConnectType::Comeback, 6, 0);
  // An entry is the type's number, a bar and the two given numbers; entries are joined by a tilde.
  // Reading the log empties it, so the next call returns nothing.
  EXPECT_EQ(status.GetLog(), "2|5:9~3|6:0");
  EXPECT_EQ(status.GetLog(), "");
}

TEST(GameStatus, TurnAndDisconnectRate) {
  GameStatus status;
  // A wait left over from earlier must be cleared when a turn begins, and SetTurn also refills the
  // play time.
  status.disconnectWaitTime = 5;
  status.SetTurn(true);
  EXPECT_EQ(status.onePlayLifeTime, LifeTimeSetting::OnePlayTime);
  EXPECT_EQ(status.disconnectWaitTime, 0.0f);
  EXPECT_TRUE(status.IsDisconnectRateClear());
  status.AddControlTime(10);
  status.AddDisconnectTime(4);
  // The rate is disconnected time over controlled time: 4 / 10 = 0.4, which is already too high to
  // count as clear.
  EXPECT_FLOAT_EQ(status.disconnectRate, 0.4f);
  EXPECT_FALSE(status.IsDisconnectRateClear());
  EXPECT_EQ(LifeTimeSetting::GetOnePlayTime(1), 60.0f);
  EXPECT_EQ(LifeTimeSetting::GetOnePlayTime(2), 90.0f);
  // The value 7 has no time of its own and falls back to 30 seconds.
  EXPECT_EQ(LifeTimeSetting::GetOnePlayTime(7), 30.0f);
}

TEST(HubFormatterTable, HubRecordsTakeTheirIndexes) {
  // Entering the formatters twice must do no harm, so any code that needs them may call this
  // first.
  EnterHubFormatters();
  EnterHubFormatters();
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(RoomMember)), 25);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(GamePack)), 21);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(Chess::Command)), 18);
  const auto* formatter = GeneratedResolver::Instance().GetFormatter<GamePack>();
  ASSERT_NE(formatter, nullptr);
  // Finding a formatter is not enough: a record is packed and read back through it to show that
  // the entry belongs to GamePack.
  EXPECT_EQ(formatter->Deserialize(formatter->Serialize(GamePack(KyokuState::Ready, 30, {})))->OnePlayTime(), 30.0f);
}

}  // namespace
