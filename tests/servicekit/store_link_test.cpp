// The app's store page: the market link on a device, the store's web page on the desktop.
#include "servicekit/store_link.h"

#include <gtest/gtest.h>

#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "tests/support/harness.h"

namespace {

using Tarvo::StoreLink;

// Boots an empty scene for each test and gives it a harness of its own.
class StoreLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    h.Boot("Empty");
  }
  // The web page is static state that outlives a test, so the default is put back for the next
  // one.
  void TearDown() override { StoreLink::SetWebPage(StoreLink::DefaultWebPage); }
  test_support::Harness h;
};

TEST_F(StoreLinkTest, TheMarketLinkNamesTheAppsOwnPackage) {
  engine::Application::SetIdentifier("game.chess.test");
  EXPECT_EQ(SaveData::MarketURL(), "market://details?id=game.chess.test");
}

TEST_F(StoreLinkTest, ADeviceOpensTheMarketLinkAsItIs) {
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  StoreLink::Open(SaveData::MarketURL());
  EXPECT_EQ(engine::Application::lastOpenedURL(), SaveData::MarketURL());
}

TEST_F(StoreLinkTest, TheDesktopOpensTheStoresWebPageThroughTheLinkOpener) {
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  engine::Application::SetIdentifier("game.chess.test");
  std::string opened;
  // The opener receives the final address, so the test can read it without starting a browser.
  engine::Application::SetUrlOpener([&](const std::string& url) { opened = url; });
  StoreLink::Open(SaveData::MarketURL());
  EXPECT_EQ(opened, "https://play.google.com/store/apps/details?id=game.chess.test");

  ASSERT_TRUE(StoreLink::SetWebPage("http://127.0.0.1:9/store?"));
  EXPECT_EQ(StoreLink::ForPlatform("market://details?id=x&hl=ja"), "http://127.0.0.1:9/store?id=x&hl=ja");
  // Other links are no business of the store's.
  EXPECT_EQ(StoreLink::ForPlatform("https://example.com/a"), "https://example.com/a");
  // A market link that is not a details link is also passed through, since there is no app page to
  // map it to.
  EXPECT_EQ(StoreLink::ForPlatform("market://search?q=chess"), "market://search?q=chess");
}

TEST_F(StoreLinkTest, TheWebPageIsAlwaysAnHttpAddress) {
  for (const char* bad : {"file:///etc/passwd?", "javascript:alert(1)//", "", "market://details?"})
    EXPECT_FALSE(StoreLink::SetWebPage(bad)) << bad;
  // A refused address leaves the page that was set before, here the default.
  EXPECT_EQ(StoreLink::WebPage(), StoreLink::DefaultWebPage);
}

}  // namespace
