// A finished game is posted to the back-end's "/History/" "InsertKifu" through the REST client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/engine/application.h"
#include "platform/net/http_client.h"
#include "play/record_uploader.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/play/game_fixture.h"

namespace {

// Takes one form post on loopback and answers with an error-free reply record.
class HistoryStub {
 public:
  HistoryStub() {
    // Each connection closes after one reply, so an idle one can't hold up the shutdown.
    server_.set_keep_alive_max_count(1);
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      // Runs on the server's side while the test polls from its own thread. Path and body change
      // under one lock, so a test that sees a body also finds its path.
      std::lock_guard<std::mutex> lock(mutex_);
      path_ = req.path;
      body_ = req.body;
      res.set_content(std::string("\x91\xc0", 2), "application/x-msgpack");
    });
    // Binding comes before the thread starts, so the port is known to base at once; the wait below
    // makes sure the server is running before the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HistoryStub() {
    // stop makes the listening call return; joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string path() {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
  }
  std::string body() {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string path_, body_;
};

// The field names of a url-encoded form, in the order sent.
std::vector<std::string> FieldNames(const std::string& body) {
  std::vector<std::string> names;
  // A pair without an equals sign is kept whole, since substr takes npos as up to the end.
  for (const std::string& pair : KifuNotation::Split(body, '&')) names.push_back(pair.substr(0, pair.find('=')));
  return names;
}

}  // namespace

TEST_F(GameTest, FinishedGameIsPostedToInsertKifu) {
  HistoryStub stub;
  ASSERT_TRUE(Tarvo::Url::UseBackend(stub.base()));
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Tarvo::User::SetGenerateId("0123456789abcdef0123456789abcdef");
  PlayHooks::Current().uploader = std::make_shared<RestRecordUploader>();
  Boot();
  Play(4, 1, 4, 3);
  pm->Resign();  // black to move resigns: a win for white
  // The client is polled here while the game steps; after ten seconds without a post the loop
  // gives up and the empty path fails the check below.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stub.body().empty() && std::chrono::steady_clock::now() < deadline) {
    net::HttpClient::Instance().Poll(5);
    harness->Step(1);
  }
  EXPECT_EQ(stub.path(), Tarvo::Url::History("InsertKifu").substr(stub.base().size()));
  EXPECT_EQ(FieldNames(stub.body()),
            (std::vector<std::string>{"generate_id", "kifu", "count50", "drop_type", "handicap", "cpu_level", "result",
                                      "play_time", "play_count", "play_order", "play_unique", "net_play", "app_ver"}));
  EXPECT_NE(stub.body().find("generate_id=0123456789abcdef0123456789abcdef&"), std::string::npos);
  // The ampersands on both sides pin the whole field, so a longer value that starts with 0 can't
  // match.
  EXPECT_NE(stub.body().find("&result=0&"), std::string::npos);
  EXPECT_NE(stub.body().find("&play_unique=1&"), std::string::npos);
  // Takes away the address of this test's server, which closes with the stub.
  Tarvo::Url::SetInstance(nullptr);
}
