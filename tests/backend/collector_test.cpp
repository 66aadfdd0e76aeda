// The analytics collector: GET /collect keeps every hit with its fields.
#include <gtest/gtest.h>

#include <string>

#include "services/backend/collector.h"
#include "tests/backend/backend_fixture.h"

namespace {

// Runs each test once on SQLite and once on PostgreSQL, each time with a fresh server and an empty
// hit table.
class CollectorTest : public backend_test::BackendEngineTest {
 protected:
  // Returns the HTTP status, or -1 when no reply came, so a dropped connection fails the
  // comparison instead of dereferencing an empty result.
  int Get(const std::string& target) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    client.set_url_encode(false);  // the query goes as the game writes it
    auto res = client.Get(target.c_str());
    return res ? res->status : -1;
  }
};

TEST_P(CollectorTest, KeepsAHitWithItsDecodedFields) {
  EXPECT_EQ(Get("/collect?v=1&ul=Japanese&t=appview&sr=1080x1920&an=Chess+Game&a=123456789&tid=UA-1"
                "&aid=com.example.chess&cid=dev%2Did&_u=.sB&av=1.0&_v=ma1b3&cd=Game%20Net+Play%E3%81%82"
                "&qt=2500&z=185"),
            200);
  auto hits = GetStore().AnalyticsHits();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Find("t"), "appview");
  // Both '+' and %20 decode to a space, %2D to '-', and the three bytes %E3%81%82 are the UTF-8
  // form of U+3042.
  EXPECT_EQ(hits[0].Find("an"), "Chess Game");
  EXPECT_EQ(hits[0].Find("cid"), "dev-id");
  EXPECT_EQ(hits[0].Find("cd"), "Game Net Play\u3042");
  EXPECT_EQ(hits[0].Find("z"), "185");
  EXPECT_EQ(GetStore().Count("analytics_hits"), 1);
}

TEST_P(CollectorTest, RefusesHitsWithoutTheirRequiredFieldsOrWithBrokenEscapes) {
  const std::string full = "v=1&tid=UA-1&cid=c&t=event";
  // The last entry carries its leading '&' because nothing follows it; dropping it leaves
  // "v=1&tid=UA-1&cid=c".
  for (const char* drop : {"v=1&", "tid=UA-1&", "cid=c&", "&t=event"}) {
    std::string query = full;
    query.erase(query.find(drop), std::string(drop).size());
    EXPECT_EQ(Get("/collect?" + query), 400) << query;
  }
  EXPECT_EQ(Get("/collect"), 400);
  EXPECT_EQ(Get("/collect?" + full + "&ea=%zz"), 400);
  EXPECT_EQ(GetStore().Count("analytics_hits"), 0);
  // A field that is present but empty is accepted and kept as empty, unlike a missing required
  // one.
  EXPECT_EQ(Get("/collect?" + full + "&ea="), 200);
  ASSERT_EQ(GetStore().AnalyticsHits().size(), 1u);
  EXPECT_EQ(GetStore().AnalyticsHits()[0].Find("ea"), "");
}

TEST_P(CollectorTest, TheDeviceIdStaysOutOfTheServersLog) {
  ASSERT_EQ(Get("/collect?v=1&tid=UA-1&cid=secret-device&t=appview"), 200);
  auto lines = LogLinesOnceContaining("GET /collect 200");
  bool seen = false;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("secret-device"), std::string::npos) << line;
    seen = seen || line.find("GET /collect 200") != std::string::npos;
  }
  // Without this the loop above would also pass on a log that never mentioned the request.
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Engines, CollectorTest, backend_test::kEngines, backend_test::EngineName);

}  // namespace
