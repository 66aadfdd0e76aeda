// The house-ad reply as the game reads it: what the back-end writes comes back whole, and a
// reply from a newer or older back-end still reads.
#include <gtest/gtest.h>

#include <string>

#include "servicekit/records/records.h"
#include "tests/servicekit/raw_message_pack.h"

namespace {

using Tarvo::Ad::HouseAdDto;
using Tarvo::Ad::HouseAdFormat;
using Tarvo::Ad::HouseAdJson;
namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

using records_test::Raw;

TEST(HouseAdRecords, AReplyComesBackWhole) {
  HouseAdDto ad;
  ad.id = 6;
  ad.format = HouseAdFormat::Rewarded;
  ad.language = "english";
  ad.title = "Learn the openings";
  ad.body = "How to start";
  ad.backgroundColor = "#5F2E1F";
  ad.textColor = "#FFF4E0";
  ad.clickUrl = "https://example.com/chess/openings";
  ad.rewardSeconds = 15;
  HouseAdJson reply({ad, std::nullopt});
  auto back = MessagePack::Deserialize<HouseAdJson>(MessagePack::Serialize(reply));
  ASSERT_TRUE(back && back->houseAdList);
  EXPECT_TRUE(back->Succeeded());
  ASSERT_EQ(back->houseAdList->size(), 2u);
  const HouseAdDto& got = *back->houseAdList->front();
  EXPECT_EQ(got.id, 6);
  EXPECT_EQ(got.format, HouseAdFormat::Rewarded);
  EXPECT_EQ(got.title, ad.title);
  EXPECT_EQ(got.textColor, ad.textColor);
  EXPECT_FALSE(got.imageName);
  EXPECT_EQ(got.clickUrl, ad.clickUrl);
  EXPECT_EQ(got.rewardSeconds, 15);
  EXPECT_FALSE(back->houseAdList->back());
}

TEST(HouseAdRecords, ShortLongAndUnknownRowsStillRead) {
  auto reply = MessagePack::Deserialize<HouseAdJson>(Raw([](auto& p) {
    p.pack_array(3);
    p.pack(std::string());
    p.pack_array(2);
    p.pack_array(2);  // an older back-end: id and format only
    p.pack(1);
    p.pack(3);
    p.pack_array(12);  // a newer one: a format of its own and two more elements
    p.pack(2);
    p.pack(7);
    for (int i = 0; i < 7; ++i) p.pack_nil();
    p.pack(0);
    p.pack(std::string("extra"));
    p.pack(true);
    p.pack(std::string("ignored"));
  }));
  ASSERT_TRUE(reply && reply->houseAdList);
  ASSERT_EQ(reply->houseAdList->size(), 2u);
  const HouseAdDto& older = *(*reply->houseAdList)[0];
  EXPECT_EQ(older.format, HouseAdFormat::AppOpen);
  EXPECT_TRUE(Tarvo::Ad::KnownHouseAdFormat(older.format));
  EXPECT_FALSE(older.clickUrl);
  const HouseAdDto& newer = *(*reply->houseAdList)[1];
  EXPECT_EQ(newer.id, 2);
  EXPECT_FALSE(Tarvo::Ad::KnownHouseAdFormat(newer.format));  // never drawn as a banner
  EXPECT_EQ(Tarvo::Ad::HouseAdFormatName(HouseAdFormat::AppOpen), "app-open");
}

}  // namespace
