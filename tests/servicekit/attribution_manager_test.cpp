// Attribution starts with the install's own device identifier, made once and read back after.
#include "servicekit/attribution_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/application.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "servicekit/device_identifier_custom.h"
#include "servicekit/google_analytics.h"
#include "tests/support/harness.h"

namespace {

// The preferences, the settings instance and the installed SDKs are shared by the whole process,
// so each test begins with an empty store and leaves none of the three behind.
class AttributionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    auto settings = std::make_shared<Tarvo::AttributionManager>();
    settings->_attributionKey = "key-1";
    settings->_appId.android = "org.example.chess";
    Tarvo::AttributionManager::SetInstace(settings);
  }
  void TearDown() override {
    sdk::SdkServices::ShutdownAll();
    Tarvo::AttributionManager::SetInstace(nullptr);
    store::Prefs::DeleteAll();
  }
  // Plays one launch of the app. The platform identifier and the SDK must be in place before
  // Initialize, which uses both. The preferences are left alone, so a second call within a test
  // acts as a later launch of the same install. The returned SDK is new each time and holds the
  // calls of its own launch only.
  std::shared_ptr<sdk::Attribution> Start(const std::string& platformId) {
    engine::SystemInfo::Set(platformId, "model", "os", 33);
    sdk::Sdks sdks;
    sdks.attribution = std::make_shared<sdk::Attribution>();
    sdk::SdkServices::Install(sdks);
    Tarvo::AttributionManager::Initialize();
    return sdks.attribution;
  }
  test_support::Harness harness;
};

// The whole call list is compared, so an extra, missing or moved call fails: key and app id come
// before Init, and the user id follows Start.
TEST_F(AttributionManagerTest, AFirstStartGivesTheSdkThePlatformsIdentifierInOrder) {
  auto sdk = Start("device-1");
  using Call = sdk::Attribution::Call;
  EXPECT_EQ(sdk->calls(), (std::vector<Call>{{"SetDeveloperKey", "key-1"}, {"SetAppId", "org.example.chess"},
                                             {"Init", "key-1"}, {"Start", ""}, {"SetCustomerUserId", "device-1"}}));
  // The first launch stores the identifier under both keys, the one analytics uses and the one
  // attribution uses.
  EXPECT_EQ(store::Prefs::GetString(DeviceIdentifierCustom::AnalyticsDeviceIdentifierSave), "device-1");
  EXPECT_EQ(store::Prefs::GetString(Tarvo::AttributionManager::DeviceUniqueIdentifierKey), "device-1");
}

// The platform now reports device-2, but the stored device-1 wins.
TEST_F(AttributionManagerTest, ALaterStartReadsTheStoredIdentifierBack) {
  Start("device-1");
  auto sdk = Start("device-2");
  EXPECT_EQ(sdk->customerUserId(), "device-1");
  EXPECT_EQ(DeviceIdentifierCustom::DeviceIdentifier(), "device-1");
}

// Analytics and attribution name a device alike: both read the install's stored identifier, so
// a platform identifier that changes later (a reset device, a new OS build) renames neither.
TEST_F(AttributionManagerTest, AnalyticsHitsNameTheDeviceAsAttributionDoes) {
  Start("device-1");
  // The cache is dropped before each launch's URLs are checked, so the identifier is read afresh
  // and not carried over from an earlier URL.
  Tarvo::GoogleAnalytics::ResetCache();
  // The ampersands on both sides pin the whole value: cid=device-12 would not match.
  EXPECT_NE(Tarvo::GoogleAnalytics::ScreenUrl("Title").find("&cid=device-1&"), std::string::npos);
  auto sdk = Start("device-2");
  Tarvo::GoogleAnalytics::ResetCache();
  EXPECT_NE(Tarvo::GoogleAnalytics::ScreenUrl("Title").find("&cid=device-1&"), std::string::npos);
  EXPECT_NE(Tarvo::GoogleAnalytics::EventUrl("Click", "").find("&cid=device-1&"), std::string::npos);
  EXPECT_EQ(sdk->customerUserId(), "device-1");
  Tarvo::GoogleAnalytics::ResetCache();
}

}  // namespace
