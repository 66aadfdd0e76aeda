// The install referrer end to end: the plug-in's answer stored on the device and its report kept
// by the real back-end, started in-process on a free loopback port.
#include "servicekit/install_referrer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/android_bridge.h"
#include "platform/sdk/android_plugins.h"
#include "platform/store/prefs.h"
#include "servicekit/user.h"
#include "services/backend/database.h"
#include "tests/servicekit/backend_env.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo::InstallReferrer;

// One line of the install_referrers table as the tests read it back. The field order matches the
// columns of the SELECT in Rows() and the braced lists in the expectations, so the three must
// change together.
struct Row {
  std::string generateId;
  std::string referrer;
  std::int64_t click = 0;
  std::int64_t begin = 0;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload through the argument's namespace, so a failed comparison of rows
// prints their fields instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.generateId << ", \"" << r.referrer << "\", " << r.click << ", " << r.begin << "}";
}

class InstallReferrerBackendTest : public ::testing::Test {
 protected:
  // The bridge is one instance for the whole process. Clearing it on both sides of a test keeps a
  // plug-in registered by one test from answering the next.
  InstallReferrerBackendTest() { sdk::AndroidBridge::Instance().Clear(); }
  ~InstallReferrerBackendTest() override { sdk::AndroidBridge::Instance().Clear(); }

  // Either callback ends the wait. A refusal or a timeout gives the empty string, which callers
  // must check before they use the id.
  std::string RegisterUser() {
    std::optional<std::string> id;
    bool failed = false;
    user.Register([&](const Tarvo::UserJson& reply) { id = reply.user->generateId; }, [&] { failed = true; });
    EXPECT_TRUE(env.StepUntil([&] { return id || failed; }));
    return id.value_or("");
  }

  std::vector<Row> Rows() {
    // Opens the back-end's own file over a second connection, so the expectations see what was
    // written to disk and not what a reply claimed. Sorting by id gives comparisons of several
    // rows a fixed order.
    backend::Database db((backend.dir / "backend.sqlite3").string());
    auto select = db.Prepare("SELECT generate_id, referrer, click, begin FROM install_referrers ORDER BY id");
    std::vector<Row> rows;
    while (select.Step()) rows.push_back({select.Text(0).value_or(""), select.Text(1).value_or(""), select.Int(2), select.Int(3)});
    return rows;
  }

  // Steps until the report has had its answer (a success or the failure line).
  bool WaitForReport() {
    // The log keeps its lines, so this stays true once a report is over. A test that waits for a
    // second report has to clear the log first.
    return env.StepUntil([&] { return env.log.Contains("リファラ登録成功") || env.log.Contains("通信失敗"); });
  }

  // Members are built in this order and destroyed in reverse, so the environment exists before the
  // back-end and the user, and outlives both.
  rest_test::Env env;
  rest_test::BackendEnv backend;
  Tarvo::User user;
};

TEST_F(InstallReferrerBackendTest, TheFirstRegistrationReportsTheCampaignReferrer) {
  const std::string id = RegisterUser();
  ASSERT_FALSE(id.empty());
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), {"utm_source=ads&utm_medium=cpc", 100, 200});
  InstallReferrer::Initialize(id);
  ASSERT_TRUE(WaitForReport());
  // The wait also ends on the failure line, so success needs its own check.
  EXPECT_TRUE(env.log.Contains("リファラ登録成功"));
  EXPECT_TRUE(InstallReferrer::IsRegistered());
  EXPECT_EQ(Rows(), (std::vector<Row>{{id, "utm_source=ads&utm_medium=cpc", 100, 200}}));
  EXPECT_EQ(InstallReferrer::Query()->ToQueryText(), "utm_source=ads&utm_medium=cpc");
}

TEST(InstallReferrerPost, CarriesTheFourFieldsInOrder) {
  rest_test::Env env;
  rest_test::StubServer stub;
  std::string body;
  // A stub stands in for the back-end here because the test needs the raw body, before any server
  // has decoded it.
  stub.server().Post("/Android/InstallReferrer/Register", [&body](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    // The reply is deliberately not a record the client can read. The post therefore ends in the
    // failure line even though the request itself arrived, and the registered flag stays unset.
    res.set_content("not a record", "application/x-msgpack");
  });
  stub.Start();
  Tarvo::Url::SetInstance(nullptr);
  ASSERT_TRUE(Tarvo::Url::UseBackend(stub.base()));
  InstallReferrer::Register(std::string("0123456789abcdef0123456789abcdef"), "utm_source=ads&utm_medium=cpc", 100, 200);
  ASSERT_TRUE(env.StepUntil([&] { return env.log.Contains("通信失敗"); }));
  // The referrer's own = and & travel as %3D and %26. Unescaped, utm_medium would reach the server
  // as a form field of its own.
  EXPECT_EQ(body, "generate_id=0123456789abcdef0123456789abcdef&referrer=utm_source%3Dads%26utm_medium%3Dcpc&click=100&begin=200");
  EXPECT_FALSE(InstallReferrer::IsRegistered());
  Tarvo::Url::SetInstance(nullptr);
}

TEST_F(InstallReferrerBackendTest, AReferrerWithACommaAndAnEmptyOneAreReportedAsTheyCame) {
  const std::string id = RegisterUser();
  ASSERT_FALSE(id.empty());
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), {"utm_content=a,b&utm_source=ads", 5, 6});
  InstallReferrer::Initialize(id);
  ASSERT_TRUE(WaitForReport());
  // Without this the next wait would return at once on the first report's line.
  env.log.Clear();
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), [] { return std::string(",100,200"); });
  InstallReferrer::Initialize(id);
  ASSERT_TRUE(WaitForReport());
  // The comma stays %2C in the table, and the second call adds a row for the same user although
  // the first report had succeeded.
  EXPECT_EQ(Rows(), (std::vector<Row>{{id, "utm_content=a%2Cb&utm_source=ads", 5, 6}, {id, "", 100, 200}}));
  // The empty referrer left the earlier query in place.
  EXPECT_EQ(InstallReferrer::Query()->GetValues("utm_source"), (std::vector<std::string>{"ads"}));
}

TEST_F(InstallReferrerBackendTest, AnUnknownUserIsRefusedAndTheReferrerStaysStored) {
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), {"utm_source=ads", 1, 2});
  InstallReferrer::Initialize(std::string("0123456789abcdef0123456789abcdef"));
  ASSERT_TRUE(WaitForReport());
  EXPECT_TRUE(env.log.Contains("通信失敗"));
  EXPECT_FALSE(InstallReferrer::IsRegistered());
  // The answer is kept on the device whether or not the back-end accepts the report.
  EXPECT_EQ(InstallReferrer::Referrer(), "utm_source=ads");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(InstallReferrerBackendTest, WithoutAnIdOrWithAMalformedAnswerNothingIsPosted) {
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), {"utm_source=ads", 1, 2});
  InstallReferrer::Initialize(std::nullopt);
  InstallReferrer::Initialize(std::string());
  // Nothing can be waited for when no post is expected, so a few frames are run to let the answers
  // arrive.
  env.harness.Step(3);
  EXPECT_EQ(InstallReferrer::Referrer(), "utm_source=ads") << "the answer is still kept";

  const std::string id = RegisterUser();
  ASSERT_FALSE(id.empty());
  // Two parts instead of three: the begin time is missing, so even a valid id leads to no report.
  sdk::InstallInstallReferrerPlugin(sdk::AndroidBridge::Instance(), [] { return std::string("utm_source=ads,1"); });
  InstallReferrer::Initialize(id);
  env.harness.Step(3);
  EXPECT_EQ(net::HttpClient::Instance().inFlight(), 0u);
  EXPECT_FALSE(env.log.Contains("/Android/InstallReferrer/Register"));
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(InstallReferrer::IsRegistered());
}

}  // namespace
