// The settings list from the real back-end, as the seed leaves it.
#include "servicekit/general.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "tests/servicekit/backend_env.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

// Fetches the settings list from a live back-end, once directly and once through the sample
// component. Requests finish only while env is stepped, so each check waits on a reply, a flag or
// a log entry.
class GeneralBackendTest : public ::testing::Test {
 protected:
  rest_test::Env env;
  rest_test::BackendEnv backend;
};

TEST_F(GeneralBackendTest, TheSeedServesTheRowsTheAppKnowsAndItsOwnVersion) {
  std::optional<Tarvo::GeneralJson> reply;
  Tarvo::General::GetGeneralList([&](const Tarvo::GeneralJson& r) { reply = r; }, nullptr);
  ASSERT_TRUE(env.StepUntil([&] { return reply.has_value(); }));
  ASSERT_TRUE(reply->generalList);
  std::vector<int> ids;
  for (const auto& row : *reply->generalList) {
    ASSERT_TRUE(row);
    ids.push_back(row->id);
    // The announced version is the one the app runs, so nobody is asked to update to it.
    if (row->id == 1) {
      // Ties the seed to the app's version: changing one without the other fails here.
      EXPECT_EQ(row->string1, engine::Application::version());
    }
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST_F(GeneralBackendTest, TheSampleLogsSuccessOrFailure) {
  engine::GameObject::Create("Sample")->AddComponent<GeneralSample>();
  ASSERT_TRUE(env.StepUntil([&] { return env.log.Contains("Success"); }));

  // With the network reported as unreachable, the same fetch must take the failure path although
  // the server is still running.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  bool failed = false;
  Tarvo::General::GetGeneralList(nullptr, [&] { failed = true; });
  engine::GameObject::Create("Sample")->AddComponent<GeneralSample>();
  // Waits for two separate fetches, the direct one that sets the flag and the sample's own that
  // writes the log.
  ASSERT_TRUE(env.StepUntil([&] { return failed && env.log.Contains("Failure"); }));
}

}  // namespace
