// Shared pieces of the REST client tests: a headless engine with one empty scene, the debug log
// captured, and a loop that steps frames while letting real network time pass.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <httplib.h>

#include "frame/debug.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "platform/net/http_client.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/serve_steps.h"

namespace rest_test {

class Env {
 public:
  Env() {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    harness.Boot("Empty");
    Debug::SetIsDebugBuild(true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  bool StepUntil(const std::function<bool()>& pred, double seconds = 10) {
    return test_support::StepUntilServed(harness, pred, seconds);
  }

  test_support::Harness harness;
  test_support::LogCapture log;
};

// A cpp-httplib server on a free loopback port, run on its own thread for the test's life.
class StubServer {
 public:
  StubServer() = default;
  ~StubServer() { Stop(); }
  httplib::Server& server() { return server_; }

  void Start() {
    // One request per connection, so stopping never waits out an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace rest_test
