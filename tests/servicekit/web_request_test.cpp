#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/http_client.h"
#include "servicekit/rest_request.h"
#include "tests/servicekit/loopback.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;
// Accepts connections but never answers: a hung server.
using SilentPort = rest_test::LoopbackListener;

class StallLimit {
 public:
  explicit StallLimit(int seconds) { net::HttpClient::Instance().SetStallSeconds(seconds); }
  ~StallLimit() { net::HttpClient::Instance().SetStallSeconds(net::HttpClient::kDefaultStallSeconds); }
};

TEST(WebRequestTest, HungServerFailsAfterTheStallLimit) {
  rest_test::Env env;
  SilentPort silent;
  StallLimit limit(1);  // 30 s in the game
  int failures = 0;
  RestRequest::WebRequestPtr failed;
  auto start = std::chrono::steady_clock::now();
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      silent.Address() + "/Android/User/Login", nullptr,
      [&](RestRequest::WebRequestPtr r) {
        ++failures;
        failed = r;
      },
      0);
  ASSERT_TRUE(env.StepUntil([&] { return failures > 0; }, 10));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_FALSE(failed->error().empty());
}

TEST(WebRequestTest, OwnTimeLimitEndsASlowRequestBeforeTheStallLimit) {
  SilentPort silent;
  auto request = net::WebRequest::Post(silent.Address() + "/x", net::Form());
  request->SetTimeout(1);
  auto start = std::chrono::steady_clock::now();
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request, std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
}

TEST(WebRequestTest, RefusedConnectionIsAConnectionError) {
  auto request = net::WebRequest::Post("http://127.0.0.1:1/x", net::Form());
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
}

}  // namespace
