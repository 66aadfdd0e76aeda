/*
 * Pins the exact bytes a command takes in MessagePack and how tolerant reading is, then the
 * command's text form, copying and comparison. Expected bytes are written as hex text; Hex turns
 * packed output into that form and Bytes turns it back into input. A command travels as an array
 * of player, turn, data and type, in that order. Both ends of a connection depend on these bytes,
 * so a failure here means a change other peers would notice.
 */
#include <gtest/gtest.h>

#include "online/chess_command.h"
#include "online/hub_records.h"
#include "servicekit/records/message_pack.h"
#include "tests/online/wire_bytes.h"

using Chess::Command;
using Chess::CommandType;
using Tarvo3::Mvc::Core::MessagePack::Deserialize;
using Tarvo3::Mvc::Core::MessagePack::Serialize;
using wire_test::Bytes;
using wire_test::Hex;

namespace {

TEST(CommandWire, IntegersTakeTheirShortestForm) {
  Command move(1, 0, std::vector<int32_t>{2950, 4, 6, 4, 4, 0, 0}, CommandType::Move);
  // 94 opens the four fields and 97 the seven numbers. 2950 is 0x0b86, too big for one byte, so it
  // takes the cd prefix and two bytes.
  EXPECT_EQ(Hex(Serialize(move)), "94 01 00 97 cd 0b 86 04 06 04 04 00 00 01");
  Command odd(-1, -200, std::vector<int32_t>{-40000, 200, 70000}, CommandType::Retry);
  // -200 needs a signed 16-bit form, d1, and -40000 is below -32768, so it takes the 32-bit d2.
  // 200 is above 127 and gets cc, while 70000 exceeds 65535 and gets ce.
  EXPECT_EQ(Hex(Serialize(odd)), "94 ff d1 ff 38 93 d2 ff ff 63 c0 cc c8 ce 00 01 11 70 04");
}

// An empty list is 90 and a missing one is c0, and reading must keep the two apart.
TEST(CommandWire, ResignCarriesAnEmptyListNotNil) {
  Command resign(0, 0, std::vector<int32_t>{}, CommandType::Resign);
  EXPECT_EQ(Hex(Serialize(resign)), "94 00 00 90 03");
  Command none(0, 0, std::nullopt, CommandType::GameStart);
  EXPECT_EQ(Hex(Serialize(none)), "94 00 00 c0 00");
  auto back = *Deserialize<Command>(Serialize(resign));
  ASSERT_TRUE(back.data);
  EXPECT_TRUE(back.data->empty());
  EXPECT_FALSE(Deserialize<Command>(Serialize(none))->data);
}

TEST(CommandWire, ShortAndLongArraysAndUnknownKinds) {
  // The array holds just the player, so the other fields keep their defaults.
  auto shorter = *Deserialize<Command>(Bytes("91 01"));
  EXPECT_EQ(shorter.playerId, 1);
  EXPECT_EQ(shorter.turn, 0);
  EXPECT_FALSE(shorter.data);
  EXPECT_EQ(shorter.type, CommandType::GameStart);

  // Six elements are announced where four are known. The trailing string and boolean have to be
  // skipped without upsetting the first four.
  auto longer = *Deserialize<Command>(Bytes("96 01 02 91 05 03 a1 78 c3"));
  EXPECT_EQ(longer.type, CommandType::Resign);
  EXPECT_EQ(longer.data, std::vector<int32_t>{5});

  // 2a is 42, which names no command kind; the number is kept instead of being rejected.
  auto unknown = *Deserialize<Command>(Bytes("94 00 00 90 2a"));
  EXPECT_EQ(static_cast<int32_t>(unknown.type), 42);
  EXPECT_FALSE(Deserialize<Command>(Bytes("c0")));
}

TEST(CommandWire, ActResponseKeepsNullCommands) {
  ServiceDefinition::ActResponse response(
      std::vector<ServiceDefinition::RoomMember>{},
      std::vector<std::optional<Command>>{std::nullopt, Command(1, 0, std::vector<int32_t>{1}, CommandType::Retry)});
  std::string bytes = Serialize(response);
  // After the empty member list 90 comes a list of two, whose first entry is the nil c0. It must
  // keep its place so that later commands do not move up.
  EXPECT_EQ(Hex(bytes), "92 90 92 c0 94 01 00 91 01 04");
  auto back = *Deserialize<ServiceDefinition::ActResponse>(bytes);
  ASSERT_TRUE(back.CommandList());
  ASSERT_EQ(back.CommandList()->size(), 2u);
  EXPECT_FALSE((*back.CommandList())[0]);
  EXPECT_EQ((*back.CommandList())[1]->type, CommandType::Retry);
}

TEST(Command, TextForm) {
  Command move(1, 0, std::vector<int32_t>{2950, 4, 6, 4, 4, 0, 0}, CommandType::Move);
  EXPECT_EQ(move.ToString(), "[playerId]1 [turn]0 [type]Move [data]2950,4,6,4,4,0,0");
  EXPECT_EQ(Command().ToString(), "[playerId]0 [turn]0 [type]GameStart [data]");
}

TEST(Command, CloneOwnsItsListAndReceiverEqualIsMembership) {
  Command a(0, 0, std::vector<int32_t>{1, 2, 3}, CommandType::Move);
  Command copy = a.Clone();
  copy.data->push_back(9);
  EXPECT_EQ(a.data->size(), 3u);

  // Order inside the data does not matter: 3, 2, 1 matches 1, 2, 3. A different length, another
  // player or a null list does not match.
  EXPECT_TRUE(a.ReceiverEqual(Command(0, 0, std::vector<int32_t>{3, 2, 1}, CommandType::Move)));
  EXPECT_FALSE(a.ReceiverEqual(Command(0, 0, std::vector<int32_t>{1, 2}, CommandType::Move)));
  EXPECT_FALSE(a.ReceiverEqual(Command(1, 0, std::vector<int32_t>{1, 2, 3}, CommandType::Move)));
  EXPECT_FALSE(a.ReceiverEqual(Command(0, 0, std::nullopt, CommandType::Move)));
}

}  // namespace
