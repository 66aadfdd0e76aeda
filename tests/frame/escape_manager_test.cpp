/*
 * Checks where the back key leads from a scene that holds an EscapeManager. The fixture's scene
 * builder copies target into the component each time the scene is built, so a test sets target
 * first and then loads the scene again.
 */
#include <gtest/gtest.h>

#include "frame/escape_manager.h"
#include "frame/scene_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

class EscapeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Option", 6, [this] {
      engine::GameObject::Create("Escape")->AddComponent<EscapeManager>()->sceneName = target;
    });
    h.Boot("Option");
    h.Step(1);
  }
  bool Settled() {
    // Waits for the loader to finish, for 300 frames at the most; false means it was still busy.
    return h.StepUntil([] { return !SceneLoader::IsActive(); }, 300);
  }

  test_support::Harness h;
  std::string target;
};

}  // namespace

TEST_F(EscapeManagerTest, TheBackKeyLeadsToTheScreensScene) {
  target = "Title";
  // SetUp has already built this scene with an empty target, so it is built again to pick up the
  // new one.
  h.LoadScene("Option");
  h.PressBackKey();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(h.ActiveSceneName(), "Title");
}

// An empty name would load build index 0 by the loader's rule; it leads nowhere instead.
TEST_F(EscapeManagerTest, AnEmptySceneNameIsLoggedAndTheKeyIgnored) {
  test_support::LogCapture log;
  h.PressBackKey();
  // Leaves time for a load to start and show itself, so that the checks below mean something.
  h.Step(40);
  EXPECT_EQ(h.ActiveSceneName(), "Option");
  EXPECT_FALSE(SceneLoader::IsActive());
  EXPECT_TRUE(log.Contains("EscapeManager"));
}
