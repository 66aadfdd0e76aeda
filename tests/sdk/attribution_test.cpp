/*
 * Checks that an attribution object keeps an ordered record of the calls made on it, and that a
 * start takes effect only once a developer key has been given.
 */
#include "platform/sdk/attribution.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

using Call = sdk::Attribution::Call;

TEST(Attribution, RecordsTheStartInOrder) {
  sdk::Attribution a;
  a.SetDeveloperKey("dev-key");
  a.SetAppId("com.example.chess");
  a.Init("dev-key");
  a.Start();
  a.SetCustomerUserId("0f9a");
  EXPECT_TRUE(a.started());
  EXPECT_EQ(a.customerUserId(), "0f9a");
  // Start takes no argument, so its entry holds an empty string. The customer id is accepted after
  // the start and recorded last.
  EXPECT_EQ(a.calls(), (std::vector<Call>{{"SetDeveloperKey", "dev-key"},
                                          {"SetAppId", "com.example.chess"},
                                          {"Init", "dev-key"},
                                          {"Start", ""},
                                          {"SetCustomerUserId", "0f9a"}}));
}

TEST(Attribution, AStartWithoutAKeyIsRefused) {
  test_support::LogCapture logs;
  sdk::Attribution a;
  a.Start();
  EXPECT_FALSE(a.started());
  EXPECT_EQ(logs.Count("start without a developer key"), 1);
}

}  // namespace
