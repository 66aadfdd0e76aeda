// The start-up manager's app-wide services: the cross-thread log queue, the sign-in reply and the
// consent gate's way to "Main".
#include "frame/main_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "servicekit/att_manager.h"
#include "servicekit/records/user_json.h"
#include "servicekit/url.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

// Builds each test on emptied prefs and reset MainManager state, with a Main scene that creates
// the manager when it is loaded. The prefs, the debug flag and the manager's state are global, so
// TearDown clears them for the tests that follow.
class MainManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    MainManager::ResetState();
    Debug::SetIsDebugBuild(true);
    // Nothing listens here: the sign-in fails at once.
    ASSERT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:9"));
    engine::SceneManager::RegisterScene("Main", 1, [] { engine::GameObject::Create("MainManager")->AddComponent<MainManager>(); });
  }
  void TearDown() override {
    MainManager::ResetState();
    Debug::SetIsDebugBuild(false);
    store::Prefs::DeleteAll();
  }
  test_support::Harness harness;
};

TEST_F(MainManagerTest, TextsFromOtherThreadsReachTheDebugLogWithinOneFrameInOrder) {
  harness.Boot("Main");
  test_support::LogCapture capture;
  std::thread producer([] {
    for (int i = 0; i < 50; ++i) MainManager::Log.Enqueue("room " + std::to_string(i));
  });
  // Joining before the step puts all 50 texts in the queue first, so the single frame has to drain
  // the whole queue.
  producer.join();
  harness.Step(1);
  std::vector<std::string> seen;
  // rfind with position 0 is a prefix test; it leaves out other log lines, which would break the
  // count of 50.
  for (const auto& entry : capture.entries())
    if (entry.text.rfind("room ", 0) == 0) seen.push_back(entry.text);
  ASSERT_EQ(seen.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], "room " + std::to_string(i));
}

TEST_F(MainManagerTest, ALoginBonusRefillsTheVideosAndThePublicIdIsKept) {
  harness.Boot("Main");
  SaveData::SetVideoNum(0);
  Tarvo::UserJson reply;
  reply.user = Tarvo::UserDto{};
  reply.user->publicId = "P-123";
  reply.loginBonus = 1;
  MainManager::Instance->SetUserData(reply);
  EXPECT_EQ(SaveData::VideoNum(), SaveData::DefaultVideoNum);
  EXPECT_EQ(SaveData::PublicId(), "P-123");
  // With loginBonus 0 the count of 2 must survive; with 1 the count went from 0 to
  // DefaultVideoNum.
  reply.loginBonus = 0;
  SaveData::SetVideoNum(2);
  MainManager::Instance->SetUserData(reply);
  EXPECT_EQ(SaveData::VideoNum(), 2);
}

TEST_F(MainManagerTest, AGateWithoutItsManagerStillLeadsToMain) {
  // This scene holds an ATTFirst and no manager, so the gate logs its error and still has to load
  // Main.
  engine::SceneManager::RegisterScene("ATT", 0, [] { engine::GameObject::Create("ATTFirst")->AddComponent<ATTFirst>(); });
  test_support::LogCapture capture;
  harness.Boot("ATT");
  harness.Step(1);
  EXPECT_EQ(harness.ActiveSceneName(), "Main");
  EXPECT_TRUE(capture.Contains("ATTFirst error: "));
}

}  // namespace
