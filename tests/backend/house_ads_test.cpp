// House ads: the creatives the game's own ad network shows and the impressions and clicks it
// reports.
#include <set>
#include <utility>

#include "services/backend/database.h"
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

using Tarvo::Ad::HouseAdDto;
using Tarvo::Ad::HouseAdFormat;
using Tarvo::Ad::HouseAdJson;

class HouseAdsTest : public BackendEngineTest {
 protected:
  // Copies the rows out of the decoded reply and skips null ones. A reply without a list gives an
  // empty vector, so callers that use front() depend on the seeded creatives.
  std::vector<HouseAdDto> Creatives() {
    Reply reply = Post("Ad", "GetHouseAds");
    EXPECT_TRUE(reply.Ok());
    auto json = reply.As<HouseAdJson>();
    std::vector<HouseAdDto> out;
    if (!json.houseAdList) return out;
    for (const auto& row : *json.houseAdList) {
      if (row) out.push_back(*row);
    }
    return out;
  }
};

TEST_P(HouseAdsTest, EveryFormatIsSeededInBothLanguages) {
  auto creatives = Creatives();
  std::set<std::pair<HouseAdFormat, std::string>> seen;
  for (const auto& c : creatives) {
    SCOPED_TRACE(c.id);
    seen.emplace(c.format, c.language.value_or(""));
    EXPECT_TRUE(c.title && !c.title->empty());
    EXPECT_TRUE(c.body && !c.body->empty());
    EXPECT_TRUE(c.imageName || (c.backgroundColor && c.textColor));
    ASSERT_TRUE(c.clickUrl);
    EXPECT_TRUE(c.clickUrl->starts_with("https://") || c.clickUrl->starts_with("http://"));
    EXPECT_EQ(c.rewardSeconds > 0, c.format == HouseAdFormat::Rewarded);
  }
  for (auto format : {HouseAdFormat::Banner, HouseAdFormat::Interstitial, HouseAdFormat::Rewarded,
                      HouseAdFormat::AppOpen}) {
    for (const char* language : {"japanese", "english"}) {
      EXPECT_EQ(seen.count({format, language}), 1u) << Tarvo::Ad::HouseAdFormatName(format) << " " << language;
    }
  }
}

TEST_P(HouseAdsTest, ImpressionsAndClicksAreStoredWithOrWithoutAUser) {
  std::string id = RegisterUser();
  const std::string creative = std::to_string(Creatives().front().id);
  EXPECT_TRUE(Post("Ad", "InsertHouseAdEvent", {{"creativeId", creative}, {"kind", "impression"}}).Ok());
  EXPECT_TRUE(Post("Ad", "InsertHouseAdEvent", {{"creativeId", creative}, {"kind", "click"}, {"generateId", ""}}).Ok());
  EXPECT_TRUE(Post("Ad", "InsertHouseAdEvent", {{"creativeId", creative}, {"kind", "click"}, {"generateId", id}}).Ok());
  auto got = Column("SELECT kind || '/' || COALESCE(generate_id, '<null>') FROM house_ad_events ORDER BY id");
  EXPECT_EQ(got, (std::vector<std::string>{"impression/<null>", "click/<null>", "click/" + id}));

  // Deleting the account takes its events along; the anonymous ones stay.
  ASSERT_TRUE(Post("User", "DeleteAccount", {{"generateId", id}}).Ok());
  EXPECT_EQ(GetStore().Count("house_ad_events"), 2);
}

TEST_P(HouseAdsTest, MalformedEventsGetAnErrorAndStoreNothing) {
  const std::string creative = std::to_string(Creatives().front().id);
  struct Case {
    Fields form;
    std::string error;
  } cases[] = {
      {{{"kind", "click"}}, "missing field: creativeId"},
      {{{"creativeId", creative}}, "missing field: kind"},
      {{{"creativeId", "1.5"}, {"kind", "click"}}, "not a number: creativeId"},
      {{{"creativeId", "1 OR 1=1"}, {"kind", "click"}}, "not a number: creativeId"},
      {{{"creativeId", "99999999999"}, {"kind", "click"}}, "not a number: creativeId"},
      {{{"creativeId", ""}, {"kind", "click"}}, "not a number: creativeId"},
      {{{"creativeId", "9999"}, {"kind", "click"}}, "unknown creative"},
      {{{"creativeId", creative}, {"kind", "Click"}}, "unknown event kind"},
      {{{"creativeId", creative}, {"kind", "click'); DROP TABLE house_ads; --"}}, "unknown event kind"},
      {{{"creativeId", creative}, {"kind", ""}}, "unknown event kind"},
      {{{"creativeId", creative}, {"kind", "click"}, {"generateId", "' OR '1'='1"}}, "unknown user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Reply reply = Post("Ad", "InsertHouseAdEvent", c.form);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Error(), c.error);
  }
  EXPECT_EQ(GetStore().Count("house_ad_events"), 0);
  EXPECT_EQ(Creatives().size(), 8u);
}

// The table refuses other schemes outright; a link that slips past its check in another way is
// still never served, and neither is an inactive creative.
TEST_P(HouseAdsTest, OnlyActiveCreativesWithWebLinksAreServed) {
  EXPECT_THROW(Exec("UPDATE house_ads SET click_url = 'javascript:alert(1)' WHERE id = 1"), backend::DatabaseError);
  EXPECT_THROW(Exec("UPDATE house_ads SET click_url = 'file:///etc/passwd' WHERE id = 1"), backend::DatabaseError);
  Exec("UPDATE house_ads SET click_url = 'https://example.com/a b' WHERE id = 1");
  Exec("UPDATE house_ads SET click_url = 'http://' WHERE id = 2");
  Exec("UPDATE house_ads SET active = 0 WHERE id = 3");
  std::set<int> ids;
  for (const auto& c : Creatives()) ids.insert(c.id);
  EXPECT_EQ(ids, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST(HouseAdLinks, WebLinksAreTold) {
  for (const char* good : {"https://example.com", "http://127.0.0.1:8080/x?y=1", "HTTPS://Example.com/"}) {
    EXPECT_TRUE(backend::IsWebLink(good)) << good;
  }
  for (const char* bad : {"", "https://", "ftp://example.com", "javascript:alert(1)", "example.com",
                          "https:///etc/passwd", "https://a b", "https://a\"b", "https://a\\b", "file:///x",
                          "https://@evil"}) {
    EXPECT_FALSE(backend::IsWebLink(bad)) << bad;
  }
}

// A database made before house ads existed: its other tables are seeded (or edited) already, so
// the main seed does not run again, but the creatives still arrive.
TEST_P(HouseAdsTest, AnExistingDatabaseGetsTheCreativesOnceWithoutASecondMainSeed) {
  std::string id = RegisterUser();
  int64_t ads = GetStore().Count("ad");
  server_.reset();
  Exec("DROP TABLE house_ad_events; DROP TABLE house_ads;");
  StartServer();
  EXPECT_EQ(GetStore().Count("house_ads"), 8);
  EXPECT_EQ(GetStore().Count("ad"), ads);
  EXPECT_EQ(GetStore().Count("users"), 1);

  // An operator's edit survives a restart: seeding only fills an empty table.
  Exec("DELETE FROM house_ads WHERE id > 1");
  RestartServer();
  EXPECT_EQ(GetStore().Count("house_ads"), 1);
  EXPECT_TRUE(Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}}).Ok());
}

INSTANTIATE_TEST_SUITE_P(Engines, HouseAdsTest, kEngines, EngineName);

}  // namespace
}  // namespace backend_test
