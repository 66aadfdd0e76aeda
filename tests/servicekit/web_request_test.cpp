#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>

#include "platform/net/http_client.h"
#include "servicekit/rest_request.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

// A port that accepts connections (the kernel completes them) but never answers: a hung server.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() { close(fd_); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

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
      silent.base() + "/Android/User/Login", nullptr,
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
  auto request = net::WebRequest::Post(silent.base() + "/x", net::Form());
  request->SetTimeout(1);
  auto start = std::chrono::steady_clock::now();
  request->Send();
  auto deadline = start + std::chrono::seconds(10);
  while (!request->isDone() && std::chrono::steady_clock::now() < deadline) net::HttpClient::Instance().Poll(5);
  ASSERT_TRUE(request->isDone());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
}

TEST(WebRequestTest, RefusedConnectionIsAConnectionError) {
  auto request = net::WebRequest::Post("http://127.0.0.1:1/x", net::Form());
  request->Send();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!request->isDone() && std::chrono::steady_clock::now() < deadline) net::HttpClient::Instance().Poll(5);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
}

}  // namespace
