/*
 * Checks how server records are read from and written to MessagePack arrays, where an element's
 * position, not a name, decides its field. Reading is tolerant of length: extra elements are
 * skipped and missing ones leave defaults, while a wrong type, trailing bytes or an oversized
 * count is refused. Exact byte strings pin the written layout, and hand-packed bodies stand for
 * replies the serializer itself would not write. The last tests cover the limits that stop a small
 * body from causing a large allocation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "servicekit/message_pack_serializer.h"
#include "servicekit/records/records.h"
#include "tests/servicekit/raw_message_pack.h"

namespace {

using Tarvo::UserDto;
using Tarvo::UserJson;
using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestData;
namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

using records_test::Raw;

// Two lowercase digits a byte, high half first. The loop variable is unsigned because a negative
// char would index outside the digit table.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The first element is the error. The five-element body puts a number, nil, a nested array and a
// bool after it to show that skipping works whatever the type. An empty array leaves the error
// unset, which counts as success.
TEST(MessagePackObjectBase, ReadsOnlyTheErrorText) {
  auto one = MessagePack::Deserialize<MessagePackObjectBase>(Raw([](auto& p) {
    p.pack_array(1);
    p.pack(std::string("x"));
  }));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->error, "x");
  EXPECT_FALSE(one->Succeeded());

  auto five = MessagePack::Deserialize<MessagePackObjectBase>(Raw([](auto& p) {
    p.pack_array(5);
    p.pack(std::string("e"));
    p.pack(1);
    p.pack_nil();
    p.pack(std::vector<int>{1, 2});
    p.pack(true);
  }));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->error, "e");

  auto empty = MessagePack::Deserialize<MessagePackObjectBase>(Raw([](auto& p) { p.pack_array(0); }));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->error.has_value());
  EXPECT_TRUE(empty->Succeeded());
  EXPECT_EQ(empty->restData(), nullptr);
}

// Nil gives an empty optional instead of an exception. Of the garbage, "<html>" is notable: its
// first byte, 0x3c, is by itself a valid MessagePack integer, 60, so the refusal cannot rest on
// the first byte being unreadable.
TEST(MessagePackObjectBase, NilIsAnAbsentRecordAndGarbageThrows) {
  EXPECT_FALSE(MessagePack::Deserialize<MessagePackObjectBase>(Raw([](auto& p) { p.pack_nil(); })));
  EXPECT_ANY_THROW(MessagePack::Deserialize<MessagePackObjectBase>(""));
  EXPECT_ANY_THROW(MessagePack::Deserialize<MessagePackObjectBase>("<html>"));
  EXPECT_ANY_THROW(MessagePack::Deserialize<MessagePackObjectBase>(Raw([](auto& p) { p.pack(5); })));
  // Truncated: an array of 2 that holds one element.
  EXPECT_ANY_THROW(MessagePack::Deserialize<UserJson>(std::string("\x92\xa0", 2)));
  // Nesting far past any record's depth is refused before it is walked.
  EXPECT_ANY_THROW(MessagePack::Deserialize<MessagePackObjectBase>(std::string(200, '\x91')));
}

// The outer array stops before the login bonus, which stays 0, and the nested user has one element
// too many, which is dropped.
TEST(UserJson, ShortAndLongArraysReadTolerantly) {
  auto reply = MessagePack::Deserialize<UserJson>(Raw([](auto& p) {
    p.pack_array(2);
    p.pack_nil();
    p.pack_array(3);
    p.pack(std::string("gen"));
    p.pack(std::string("pub"));
    p.pack(std::string("extra"));
  }));
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->Succeeded());
  ASSERT_TRUE(reply->user);
  EXPECT_EQ(reply->user->generateId, "gen");
  EXPECT_EQ(reply->user->publicId, "pub");
  EXPECT_EQ(reply->loginBonus, 0);
}

// Byte by byte: 93 opens an array of three, a0 is the empty error, 92 a1 67 c0 is the user with
// "g" and a nil publicId, and 01 is the bonus. The id 99 leaves no trace.
TEST(UserJson, WritesFixedLayoutInSmallestIntegers) {
  UserJson reply(std::string(""));
  reply.user = UserDto{};
  reply.user->generateId = "g";
  reply.user->id = 99;  // off the wire
  reply.loginBonus = 1;
  // [ "", ["g", nil], 1 ]
  EXPECT_EQ(Hex(MessagePack::Serialize(reply)), "93a092a167c001");

  // A default record has an unset error, written as nil (c0), unlike the empty string (a0) above.
  // An absent record is a single nil, not an array of nils.
  UserJson none;
  EXPECT_EQ(Hex(MessagePack::Serialize(none)), "93c0c000");
  EXPECT_EQ(Hex(MessagePack::Serialize(std::optional<UserJson>())), "c0");
}

TEST(UserJson, WrongElementTypeThrows) {
  EXPECT_ANY_THROW(MessagePack::Deserialize<UserJson>(Raw([](auto& p) {
    p.pack_array(3);
    p.pack_nil();
    p.pack(7);  // a user must be an array or nil
    p.pack(0);
  })));
  EXPECT_ANY_THROW(MessagePack::Deserialize<UserJson>(Raw([](auto& p) {
    p.pack_array(3);
    p.pack_nil();
    p.pack_nil();
    p.pack(int64_t{1} << 40);  // does not fit the 32-bit bonus
  })));
}

TEST(GeneralJson, RowsRoundTripWithNilTextsAndAbsentRows) {
  Tarvo::GeneralJson reply;
  Tarvo::GeneralDto row;
  row.id = 5;
  row.int1 = -1;
  // Too large for 16 bits, so a narrower encoding would lose it; the -1 above checks that the sign
  // survives.
  row.int3 = 70000;
  row.string1 = "日本語";
  // Set but empty, to be told apart from string2, which is left unset: the first must come back as
  // "" and the second as no value.
  row.string5 = "";
  reply.generalList = std::vector<std::optional<Tarvo::GeneralDto>>{row, std::nullopt};

  auto back = MessagePack::Deserialize<Tarvo::GeneralJson>(MessagePack::Serialize(reply));
  ASSERT_TRUE(back && back->generalList);
  ASSERT_EQ(back->generalList->size(), 2u);
  const auto& r = (*back->generalList)[0];
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 5);
  EXPECT_EQ(r->int1, -1);
  EXPECT_EQ(r->int3, 70000);
  EXPECT_EQ(r->string1, "日本語");
  EXPECT_FALSE(r->string2.has_value());
  EXPECT_EQ(r->string5, "");
  EXPECT_FALSE((*back->generalList)[1].has_value());

  // A nil in place of the list means no list at all, which differs from a list with no rows.
  auto nilList = MessagePack::Deserialize<Tarvo::GeneralJson>(Raw([](auto& p) {
    p.pack_array(2);
    p.pack(std::string(""));
    p.pack_nil();
  }));
  ASSERT_TRUE(nilList);
  EXPECT_FALSE(nilList->generalList.has_value());
}

// 9b announces eleven elements: the id, five integers and five strings. The active flag set here
// adds none.
TEST(GeneralDto, WireOrderSkipsActive) {
  Tarvo::GeneralDto row;
  row.id = 1;
  row.active = true;
  row.int1 = 2;
  row.string1 = "a";
  // [1, 2, 0, 0, 0, 0, "a", nil, nil, nil, nil]
  EXPECT_EQ(Hex(MessagePack::Serialize(row)), "9b0102000000" "00a161c0c0c0c0");
}

TEST(IncentiveDto, SixteenElementsAndShortRowsDefault) {
  Tarvo::IncentiveDto row;
  row.id = 3;
  row.spot = 1;
  row.active = true;
  row.language = "japanese";
  row.interval = -1;
  row.title = "t";
  row.end = "2030-01-01 00:00:00";
  row.imageName = "off the wire";
  std::string bytes = MessagePack::Serialize(row);
  // The one-byte array header reaches 15 elements at most, so a row of sixteen needs the longer dc
  // form.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xdc);  // array 16

  auto back = MessagePack::Deserialize<Tarvo::IncentiveDto>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 3);
  EXPECT_TRUE(back->active);
  EXPECT_EQ(back->language, "japanese");
  EXPECT_EQ(back->interval, -1);
  EXPECT_EQ(back->title, "t");
  EXPECT_FALSE(back->start.has_value());
  EXPECT_EQ(back->end, "2030-01-01 00:00:00");
  EXPECT_FALSE(back->imageName.has_value());

  // An unset error, then a list with one row that stops after two elements. They fill id and spot,
  // and the other fields keep their defaults.
  auto shortRow = MessagePack::Deserialize<Tarvo::IncentiveJson>(Raw([](auto& p) {
    p.pack_array(2);
    p.pack_nil();
    p.pack_array(1);
    p.pack_array(2);
    p.pack(9);
    p.pack(4);
  }));
  ASSERT_TRUE(shortRow && shortRow->incentiveList && (*shortRow->incentiveList)[0]);
  const auto& r = *(*shortRow->incentiveList)[0];
  EXPECT_EQ(r.id, 9);
  EXPECT_EQ(r.spot, 4);
  EXPECT_FALSE(r.active);
  EXPECT_FALSE(r.title.has_value());
}

// The prefix 95 02 01 c3 1e is an array of five starting with spot 2, type 1, true and percent 30;
// the language follows. The id is not written either, so 7 comes back as 0.
TEST(AdJson, RowsRoundTripAndJudgeCacheStaysOffTheWire) {
  Tarvo::Ad::AdDto row;
  row.id = 7;
  row.spot = 2;
  row.type = 1;
  row.active = true;
  row.percent = 30;
  row.language = "japanese,!english";
  row._judgeLanguage = true;
  Tarvo::Ad::AdJson reply({row});
  EXPECT_EQ(Hex(MessagePack::Serialize(row)).substr(0, 10), "950201c31e");
  auto back = MessagePack::Deserialize<Tarvo::Ad::AdJson>(MessagePack::Serialize(reply));
  ASSERT_TRUE(back && back->adList && back->adList->size() == 1 && (*back->adList)[0]);
  const auto& r = *(*back->adList)[0];
  EXPECT_EQ(r.id, 0);
  EXPECT_EQ(r.spot, 2);
  EXPECT_EQ(r.type, 1);
  EXPECT_TRUE(r.active);
  EXPECT_EQ(r.percent, 30);
  EXPECT_EQ(r.language, "japanese,!english");
  EXPECT_FALSE(r._judgeLanguage.has_value());
}

// 300 does not fit one byte and is written as cd 01 2c, a 16-bit value, while 1 takes a single
// byte.
TEST(OnlineJson, ReadsServerNumbersAndDefaultsMissingOnes) {
  OnlineJson reply;
  reply.serverNo = 1;
  reply.friendServerNo = 300;
  EXPECT_EQ(Hex(MessagePack::Serialize(reply)), "93c001cd012c");

  auto shortReply = MessagePack::Deserialize<OnlineJson>(Raw([](auto& p) {
    p.pack_array(2);
    p.pack(std::string(""));
    p.pack(4);
  }));
  ASSERT_TRUE(shortReply);
  EXPECT_EQ(shortReply->serverNo, 4);
  EXPECT_EQ(shortReply->friendServerNo, 0);
}

TEST(RestData, RestTimeCountsDownFromCreation) {
  float now = 10;
  // The clock reads a local variable by reference, so the test must replace it before returning;
  // otherwise later records would read a dead variable.
  RestData::SetClock([&] { return now; });
  RestData made;
  // Created at 10 and asked at 12, two seconds are used up and 5 - 2 = 3 remain. At 16 the span is
  // 6, and the rest stops at 0 instead of going to -1.
  now = 12;
  EXPECT_FLOAT_EQ(made.GetRest(5), 3);
  now = 16;
  EXPECT_FLOAT_EQ(made.GetRest(5), 0);
  EXPECT_FLOAT_EQ(made.GetRest(0), 0);
  EXPECT_FLOAT_EQ(made.Span(), 6);
  RestData::SetClock([] { return 0.0f; });
}

}  // namespace

namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

// A reply is one record: a valid one with a byte after it is not that record.
TEST(MessagePackLimits, BytesAfterTheRecordAreRefused) {
  std::string body = MessagePack::Serialize(MessagePackObjectBase(std::string("")));
  // Shows that the body alone is accepted, so the throws that follow are due to the added byte.
  // Both added bytes, 0 and nil, are complete MessagePack values in themselves.
  EXPECT_NO_THROW(MessagePackSerializer::DeserializeOptional<MessagePackObjectBase>(body));
  EXPECT_THROW(MessagePackSerializer::DeserializeOptional<MessagePackObjectBase>(body + '\x00'),
               MessagePackSerializationError);
  EXPECT_ANY_THROW(MessagePack::Deserialize<MessagePackObjectBase>(body + '\xc0'));
}

// A megabyte of nil rows would decode into gigabytes of absent rows; its count is refused.
TEST(MessagePackLimits, AListOfAMillionAbsentRowsIsRefused) {
  // Each nil takes one byte, so the claimed count of 1,048,576 is really backed by the body.
  // Comparing the count with the body's length would let it through; a limit on the count itself
  // is needed.
  std::string body = Raw([](auto& p) {
    p.pack_array(2);
    p.pack(std::string(""));
    p.pack_array(1u << 20);
    for (int i = 0; i < (1 << 20); ++i) p.pack_nil();
  });
  EXPECT_THROW(MessagePackSerializer::DeserializeOptional<Tarvo::GeneralJson>(body), MessagePackSerializationError);
  EXPECT_ANY_THROW(MessagePack::Deserialize<Tarvo::GeneralJson>(body));
}

// Counts larger than the body are refused before anything is allocated for them.
TEST(MessagePackLimits, CountsLargerThanTheBodyAreRefused) {
  // Headers of an array, a map and a string, each claiming 0x100000 entries or bytes with nothing
  // behind them. The explicit length 5 matters: without it the strings would end at the first zero
  // byte.
  const std::string claims[] = {std::string("\xdd\x00\x10\x00\x00", 5), std::string("\xdf\x00\x10\x00\x00", 5),
                                std::string("\xdb\x00\x10\x00\x00", 5)};
  for (const std::string& body : claims)
    EXPECT_THROW(MessagePackSerializer::DeserializeOptional<MessagePackObjectBase>(body), MessagePackSerializationError);
}

}  // namespace
