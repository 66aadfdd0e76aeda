/*
 * Drives web requests against small socket servers on the loopback address to see how they end
 * when the other side misbehaves. The servers stay silent, refuse the connection or send without
 * end, and the request must finish as a connection error within its limits. A last test sends a
 * large but permitted reply and expects success. The servers run on their own threads, so they
 * share only atomics with the test or are joined before their results matter.
 */
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "servicekit/rest_request.h"
#include "tests/servicekit/loopback.h"
#include "tests/servicekit/rest_test_env.h"
#include "tests/support/log_capture.h"

namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;
// Accepts connections but never answers: a hung server.
using SilentPort = rest_test::LoopbackListener;

// Shortens the stall limit for one scope. The limit belongs to the shared HTTP client, so the
// destructor restores the default even when an assertion leaves the test early.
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
  // The lower bound shows that the stall limit ended the call and not an early error; 900 ms
  // leaves some slack below the one second.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_FALSE(failed->error().empty());
}

TEST(WebRequestTest, OwnTimeLimitEndsASlowRequestBeforeTheStallLimit) {
  SilentPort silent;
  auto request = net::WebRequest::Post(silent.Address() + "/x", net::Form());
  // This limit belongs to the single request, while the stall limit stays at its default.
  request->SetTimeout(1);
  auto start = std::chrono::steady_clock::now();
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request, std::chrono::seconds(10)));
  // Ending within five seconds shows that the one-second limit applied, as the stall limit is much
  // longer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
}

TEST(WebRequestTest, RefusedConnectionIsAConnectionError) {
  // Nothing is expected to listen on port 1, so the connection is refused at once.
  auto request = net::WebRequest::Post("http://127.0.0.1:1/x", net::Form());
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
}

// Answers the first connection with the given header block, then keeps sending body bytes (a
// chunk at a time when chunked) until the client hangs up.
class FloodingServer {
 public:
  // The thread starts in the body, when all members are initialised, including those declared
  // after it is used.
  FloodingServer(std::string head, bool chunked) : head_(std::move(head)), chunked_(chunked) {
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listener down wakes an accept that is still waiting, so the join cannot hang when
  // no client ever came.
  ~FloodingServer() {
    stop_ = true;
    shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
  }
  std::string Address() const { return listener_.Address(); }
  // Counts body bytes only, without the header block or the chunk framing.
  long long sent() const { return sent_; }

 private:
  void Serve() {
    int fd = accept(listener_.fd(), nullptr, nullptr);
    if (fd < 0) return;
    char request[4096];
    (void)!recv(fd, request, sizeof request, 0);
    bool ok = SendAll(fd, head_);
    std::string block(64 * 1024, 'x');
    char size[32];
    // A chunk starts with its size in hex: 64 KiB is 65536 bytes, written as "10000".
    snprintf(size, sizeof size, "%zx\r\n", block.size());
    std::string chunk = chunked_ ? size + block + "\r\n" : block;
    // Normally ends when a send fails because the client has hung up; the flag ends it when the
    // test is over first.
    while (ok && !stop_) {
      ok = SendAll(fd, chunk);
      if (ok) sent_ += static_cast<long long>(block.size());
    }
    close(fd);
  }
  static bool SendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      // A send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a closed
      // connection into an error result; without it the SIGPIPE would end the test process.
      ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  rest_test::LoopbackListener listener_;
  std::string head_;
  bool chunked_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> sent_{0};
  std::thread thread_;
};

// A way of framing the body; the chunked flag must agree with the header block.
struct FloodCase {
  const char* name;
  const char* head;
  bool chunked;
};

class ReplyCapTest : public ::testing::TestWithParam<FloodCase> {};

TEST_P(ReplyCapTest, AnOversizedReplyStopsTheTransferAndFailsTheCall) {
  test_support::LogCapture log;
  FloodingServer server(GetParam().head, GetParam().chunked);
  auto request = net::WebRequest::Post(server.Address() + "/Android/User/Login", net::Form());
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request, std::chrono::seconds(20)));
  EXPECT_EQ(request->result(), net::WebRequest::Result::ConnectionError);
  EXPECT_NE(request->error().find("Reply larger than"), std::string::npos) << request->error();
  // The part received before the stop is thrown away, so a caller cannot mistake it for a reply.
  EXPECT_TRUE(request->downloadedData().empty());
  // The server may have sent more than the client read, since socket buffers hold data in between.
  // Four times the cap allows for that and still proves that the transfer stopped.
  EXPECT_LE(server.sent(), static_cast<long long>(4 * net::WebRequest::kMaxReplyBytes));
  EXPECT_TRUE(log.Contains("Reply larger than"));
}

// The three cases cover the ways a body's length is made known: by chunks, by a Content-Length of
// 1 GiB, or only by the connection closing.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ReplyCapTest,
    ::testing::Values(
        FloodCase{"EndlessChunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", true},
        FloodCase{"AnnouncedTooLarge", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", false},
        FloodCase{"UnannouncedUntilClose", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", false}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

TEST(WebRequestTest, AReplyUnderTheCapIsKeptWhole) {
  rest_test::LoopbackListener listener;
  // Half the cap is well inside the limit, yet far more than a single read is likely to return.
  std::string body(net::WebRequest::kMaxReplyBytes / 2, 'y');
  std::thread server([&] {
    int fd = accept(listener.fd(), nullptr, nullptr);
    char request[4096];
    (void)!recv(fd, request, sizeof request, 0);
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    size_t done = 0;
    // Sends on from where the last send stopped, as a body this large rarely goes out in one call.
    while (done < reply.size()) {
      ssize_t n = send(fd, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  });
  auto request = net::WebRequest::Get(listener.Address() + "/x");
  request->Send();
  ASSERT_TRUE(rest_test::WaitForRequest(*request, std::chrono::seconds(20)));
  // The thread uses the listener and the body by reference, so it has to finish before they go out
  // of scope.
  server.join();
  EXPECT_EQ(request->result(), net::WebRequest::Result::Success);
  EXPECT_EQ(request->downloadedData().size(), body.size());
}

}  // namespace
