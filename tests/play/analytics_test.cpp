// Analytics hits from the game's scenes, kept by the back-end's collector.
#include <gtest/gtest.h>

#include "scenes/analytics_hooks.h"
#include "servicekit/google_analytics.h"
#include "servicekit/url.h"
#include "tests/play/services_fixture.h"

namespace {

using Tarvo::GoogleAnalytics;

class AnalyticsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Reset both before and after each test, so that nothing cached here carries over into another
    // test in the same process.
    GoogleAnalytics::ResetCache();
  }
  void TearDown() override {
    GoogleAnalytics::ResetCache();
    ServicesTest::TearDown();
  }
  // The product name, version and device values are set after Boot but before a hit is awaited;
  // they come back as the an, av and cid fields.
  void Start() {
    Boot();
    engine::Application::SetProductName("Chess Duel");
    engine::Application::SetVersion("1.2.3");
    engine::SystemInfo::Set("device-id-0042", "Pixel 7", "Android OS 13 / API-33", 33);
  }
  // Returns a copy of the list, so one taken earlier does not grow when later hits arrive.
  std::vector<backend::AnalyticsHit> Hits() { return backend->server->GetStore().AnalyticsHits(); }
  // Waiting for nothing in flight as well as for n hits lets the callers check an exact count.
  // With n = 1, a stray second request would be waited for too, and the size check after it would
  // then fail.
  bool WaitForHits(size_t n) {
    return StepUntil([&] { return Hits().size() >= n && net::HttpClient::Instance().inFlight() == 0; });
  }
};

TEST_F(AnalyticsTest, TheGameScenesScreenViewArrivesWithEveryField) {
  Start();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  ASSERT_TRUE(Click("StartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));
  ASSERT_TRUE(WaitForHits(1));
  auto hits = Hits();
  ASSERT_EQ(hits.size(), 1u);
  const auto& hit = hits[0];
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"v", "1"}, {"ul", "English"}, {"t", "appview"}, {"sr", "1080x1920"}, {"an", "Chess Duel"},
      {"a", GoogleAnalytics::kHitNumber}, {"tid", "UA-48291365-7"}, {"aid", engine::Application::identifier()},
      {"cid", "device-id-0042"}, {"_u", ".sB"}, {"av", "1.2.3"}, {"_v", "ma1b3"}, {"cd", "Game"},
      {"qt", "2500"}, {"z", "185"}};
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
  // Comparing by position also fixes the order of the fields, not just their values.
  ASSERT_EQ(hit.fields.size(), expected.size()) << hit.query;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(hit.fields[i].first, expected[i].first);
    EXPECT_EQ(hit.fields[i].second, expected[i].second) << expected[i].first;
  }
  // The log shows the address with the device id masked.
  EXPECT_TRUE(log.Contains("&cid=****0042&"));
  // Goes through every entry, because the masked address above does not rule out the full id in
  // some other one.
  for (const auto& entry : log.entries()) EXPECT_EQ(entry.text.find("device-id-0042"), std::string::npos) << entry.text;
  EXPECT_TRUE(log.Contains("LogEvent : title=Game"));
}

TEST_F(AnalyticsTest, EventsAndEscapedNamesInOneFrameAndASenderFoundAgainInTheNextScene) {
  Start();
  GoogleAnalytics::LogScreen("ignored");  // the title holds no sender: nothing is sent
  scenes::AddAnalyticsSender();
  GoogleAnalytics::LogScreen("Net Play あ+1");
  GoogleAnalytics::LogEvent("Click", "");
  ASSERT_TRUE(WaitForHits(2));
  auto hits = Hits();
  ASSERT_EQ(hits.size(), 2u);
  // The two requests run side by side and may arrive in either order.
  if (hits[0].Find("t") == "event") std::swap(hits[0], hits[1]);
  EXPECT_EQ(hits[0].Find("cd"), "Net Play あ+1");
  // The raw query is checked besides the decoded field: the space becomes %20, the kana its three
  // UTF-8 bytes, and the plus %2B, as a bare plus could be read back as a space.
  EXPECT_NE(hits[0].query.find("cd=Net%20Play%20%E3%81%82%2B1&"), std::string::npos) << hits[0].query;
  EXPECT_EQ(hits[1].Find("t"), "event");
  EXPECT_EQ(hits[1].Find("ec"), "Click");
  EXPECT_EQ(hits[1].Find("ea"), "");
  const std::string prefix = hits[0].query.substr(0, hits[0].query.find("&t="));
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test: both hits carry the same fields up to t, and the event's own follow at once.
  EXPECT_EQ(hits[1].query.rfind(prefix + "&t=event&", 0), 0u);

  // The sender goes with its scene; the next scene's is found.
  ASSERT_TRUE(harness->LoadScene(scenes::kTitle));
  EXPECT_EQ(GoogleAnalytics::Instance(), nullptr);
  GoogleAnalytics::LogScreen("lost");
  scenes::AddAnalyticsSender();
  GoogleAnalytics::LogScreen("Title");
  ASSERT_TRUE(WaitForHits(3));
  // Still 3 and not 4: the "lost" screen was logged while no sender existed and was dropped, not
  // kept for the next sender.
  EXPECT_EQ(Hits().size(), 3u);
  EXPECT_EQ(Hits()[2].Find("cd"), "Title");
}

TEST_F(AnalyticsTest, TheCollectorFollowsTheBackEnd) {
  Start();
  EXPECT_EQ(Tarvo::Url::Collect(), Tarvo::Url::Instance()->_mvc.Domain() + "/collect");
  ASSERT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:9"));
  // The collector's address follows the switch at once; nothing is sent here, only the addresses
  // are compared.
  EXPECT_EQ(Tarvo::Url::Collect(), "http://127.0.0.1:9/collect");
}

}  // namespace
