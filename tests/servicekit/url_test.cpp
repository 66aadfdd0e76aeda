/*
 * Checks how service and hub addresses are put together from a small text table. The fixture
 * installs a parsed table as the shared Url instance, and the tests then flip its flags or replace
 * its base address in place. Because that instance is static, it is reset to null afterwards. The
 * last test runs without the fixture's table and reads the shipped one.
 */
#include "servicekit/url.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo::Url;

class UrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Url::SetInstance(Url::Parse(
        "# table\n"
        "mvc.testMode = false\n"
        "mvc.android = https://api.example.net\n"
        "mvc.test = http://10.0.0.5:8080\n"
        "hub.testMode = false\n"
        "hub.url = hub\n"
        "hub.test = hub-test.example.net\n"
        "hub.suffix = example.net\n"));
  }
  void TearDown() override { Url::SetInstance(nullptr); }
  rest_test::Env env;
};

TEST_F(UrlTest, EveryServiceIsBaseAndroidServiceAction) {
  EXPECT_EQ(Url::User("Login"), "https://api.example.net/Android/User/Login");
  EXPECT_EQ(Url::Ad("GetAdList"), "https://api.example.net/Android/Ad/GetAdList");
  EXPECT_EQ(Url::General("GetGeneralList"), "https://api.example.net/Android/General/GetGeneralList");
  EXPECT_EQ(Url::Incentive("GetIncentiveList"), "https://api.example.net/Android/Incentive/GetIncentiveList");
  EXPECT_EQ(Url::InstallReferrer("Register"), "https://api.example.net/Android/InstallReferrer/Register");
  EXPECT_EQ(Url::FeedBack("Send"), "https://api.example.net/Android/FeedBack/Send");
  EXPECT_EQ(Url::History("InsertKifu"), "https://api.example.net/Android/History/InsertKifu");
  EXPECT_EQ(Url::Online("GetOnline"), "https://api.example.net/Android/Online/GetOnline");
  // An empty action still leaves the slash after the service name.
  EXPECT_EQ(Url::User(""), "https://api.example.net/Android/User/");
}

TEST_F(UrlTest, TestFlagsSwitchBackEndAndHubApart) {
  // The hub name is joined from url, number and suffix: "hub" + 3 + ".example.net".
  EXPECT_EQ(Url::Hub(3), "hub3.example.net");
  Url::Instance()->_mvc._testMode = true;
  EXPECT_EQ(Url::User("Login"), "http://10.0.0.5:8080/Android/User/Login");
  EXPECT_EQ(Url::Hub(3), "hub3.example.net");
  Url::Instance()->_hub._testMode = true;
  EXPECT_EQ(Url::Hub(3), "hub-test.example.net");
  // In test mode the hub address is used as written, so the number makes no difference.
  EXPECT_EQ(Url::Hub(12), "hub-test.example.net");
}

TEST_F(UrlTest, UseBackendTakesOnlyAnHttpBaseAddress) {
  // These fail in turn on scheme, missing scheme, missing host, a blank in the host, and a path
  // with a query.
  for (const char* bad : {"ftp://x", "127.0.0.1:80", "http://", "http://a b", "http://h/path?q"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Url::UseBackend(bad));
  }
  EXPECT_EQ(Url::User("Login"), "https://api.example.net/Android/User/Login");
  // The trailing slash is dropped, otherwise the joined address would hold two in a row.
  EXPECT_TRUE(Url::UseBackend("http://127.0.0.1:18090/"));
  EXPECT_EQ(Url::User("Login"), "http://127.0.0.1:18090/Android/User/Login");
  Url::Instance()->_mvc._testMode = true;
  // The chosen back-end also wins over the test address, so the flag no longer changes the result.
  EXPECT_EQ(Url::User("Login"), "http://127.0.0.1:18090/Android/User/Login");
}

TEST(UrlAssetTest, ShippedAssetPointsAtTheLocalBackEnd) {
  rest_test::Env env;
  // With no instance set, the next lookup falls back to the shipped table.
  Url::SetInstance(nullptr);
  EXPECT_EQ(Url::User("Register"), "http://127.0.0.1:18080/Android/User/Register");
  EXPECT_EQ(Url::Hub(1), "127.0.0.1");
  Url::SetInstance(nullptr);
}

}  // namespace
