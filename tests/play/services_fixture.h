#pragma once

// The game from its title screen against the real back-end on a free loopback port: the menu
// fixture's scenes and touches, with frames stepped while the network gets its time.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/application.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/play/menu_fixture.h"
#include "tests/servicekit/backend_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/serve_steps.h"

class ServicesTest : public MenuTest {
 protected:
  void SetUp() override {
    backend.emplace();
    MenuTest::SetUp();
    // The menu fixture points the game at a closed port; this one talks to the real back-end.
    Tarvo::Url::SetInstance(nullptr);
    ASSERT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:" + std::to_string(backend->server->Port())));
    Debug::SetIsDebugBuild(true);
  }
  void TearDown() override {
    MenuTest::TearDown();
    backend.reset();
  }

  void Online(bool reachable) {
    engine::Application::SetInternetReachability(reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : engine::NetworkReachability::NotReachable);
  }

  // Steps frames, letting the local server answer between them, until pred holds.
  bool StepUntil(const std::function<bool()>& pred, double seconds = 10) {
    return test_support::StepUntilServed(*harness, pred, seconds);
  }

  // Registers a user as the first start does; its id.
  std::string Register() {
    bool done = false;
    Tarvo::User().Register([&](const Tarvo::UserJson&) { done = true; }, [&] { done = true; });
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return Tarvo::User::GenerateId();
  }

  // From the title through the options to a screen of theirs.
  void OpenFromOptions(const std::string& button, const std::string& scene) {
    ASSERT_TRUE(Click("OptionButton"));
    ASSERT_TRUE(Reach(scenes::kOption));
    ASSERT_TRUE(Click(button)) << button;
    ASSERT_TRUE(Reach(scene)) << scene;
  }

  std::optional<rest_test::BackendEnv> backend;
  test_support::LogCapture log;
};
