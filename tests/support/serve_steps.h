// For tests against a real local server: frames are stepped while real network time passes,
// so the server gets to answer between them.
#pragma once

#include <chrono>
#include <functional>

#include "platform/net/http_client.h"
#include "tests/support/harness.h"

namespace test_support {

// Steps frames until pred holds; false when the real-time limit passes first.
inline bool StepUntilServed(Harness& harness, const std::function<bool()>& pred, double seconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    net::HttpClient::Instance().Poll(5);
    harness.Step();
  }
  return true;
}

}  // namespace test_support
