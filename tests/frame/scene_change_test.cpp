/*
 * Runs scene changes through SceneLoader frame by frame, first with a scripted effect and then
 * with the real fade overlay. A change passes through start, fade-out, load, idle, fade-in and
 * end, and the effect's return values tell the loader when a phase is over. SceneLoader is static
 * and handles one change at a time: ChangeScene drops a request while busy, whereas FirstScene
 * takes over. The scripted effect logs its calls with the active scene, which shows on which side
 * of the load they ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/scene_loader.h"
#include "platform/engine/scene.h"
#include "tests/support/harness.h"

namespace {

// An effect that covers after `steps` out-steps and uncovers after as many in-steps, and logs
// every call.
class ScriptedEffect : public ISceneLoadEvent {
 public:
  explicit ScriptedEffect(int steps, std::vector<std::string>* log) : steps_(steps), log_(log) {}
  void LoadFirst() override { Note("first"); }
  void LoadStart() override { Note("start"); }
  bool LoadEffectOut() override {
    Note("out");
    // Counting before comparing ends the phase on call number steps_: with 4, three calls return
    // false and the fourth true.
    return ++out_ >= steps_;
  }
  bool LoadEffectIdle() override {
    Note("idle");
    return true;
  }
  bool LoadEffectIn() override {
    Note("in");
    return ++in_ >= steps_;
  }
  void LoadEnd() override { Note("end"); }

 private:
  void Note(const std::string& what) {
    // The scene name is read at the time of the call, so an entry such as out@Title also places
    // the call before the load.
    log_->push_back(what + "@" + engine::SceneManager::GetActiveScene().name());
  }
  int steps_;
  int out_ = 0, in_ = 0;
  std::vector<std::string>* log_;
};

class SceneChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Game", 1, [] {});
    engine::SceneManager::RegisterScene("StageSelect", 2, [] {});
    h.Boot("Title");
  }
  std::shared_ptr<ScriptedEffect> Effect(int steps = 4) { return std::make_shared<ScriptedEffect>(steps, &log); }

  test_support::Harness h;
  std::vector<std::string> log;
};

TEST_F(SceneChangeTest, ChangeRunsOneStepPerFrameAndLoadsOnTheLastFadeOutStep) {
  SceneLoader::ChangeScene("Game", Effect(4));
  EXPECT_TRUE(SceneLoader::IsActive());
  // Eleven entries are expected: start, four out, idle, four in and end. The fourth out still logs
  // Title because it notes the scene before its return value triggers the load; idle is the first
  // to see Game.
  h.Step(11);
  std::vector<std::string> expected = {"start@Title", "out@Title", "out@Title", "out@Title", "out@Title",
                                       "idle@Game",   "in@Game",   "in@Game",   "in@Game",   "in@Game",
                                       "end@Game"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(SceneLoader::IsActive());
  EXPECT_EQ(h.ActiveSceneName(), "Game");
  // The loader's object stays, inactive, for the next request.
  ASSERT_NE(SceneLoader::SceneLoaderThread(), nullptr);
  EXPECT_FALSE(SceneLoader::SceneLoaderThread()->gameObject()->activeSelf());
}

TEST_F(SceneChangeTest, ASecondRequestWhileOneRunsIsDropped) {
  // The dropped effect gets its own log, so an empty vector proves that none of its calls ran.
  std::vector<std::string> other;
  SceneLoader::ChangeScene("Game", Effect(2));
  SceneLoader::ChangeScene("StageSelect", std::make_shared<ScriptedEffect>(2, &other));
  SceneLoader::ChangeScene("StageSelect");  // no effect: would load at once if it were not busy
  h.Step(10);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(h.ActiveSceneName(), "Game");
  // Once idle, a new request runs.
  SceneLoader::ChangeScene("StageSelect", Effect(1));
  h.Step(6);
  EXPECT_EQ(h.ActiveSceneName(), "StageSelect");
}

TEST_F(SceneChangeTest, WithoutAnEffectTheSceneLoadsAtOnce) {
  SceneLoader::ChangeScene("Game");
  h.Step(1);
  EXPECT_EQ(h.ActiveSceneName(), "Game");
  EXPECT_FALSE(SceneLoader::IsActive());
}

TEST_F(SceneChangeTest, AnEmptyNameLoadsBuildIndexZero) {
  // Game is loaded first, because Title is build index 0 and would otherwise be active already.
  h.LoadScene("Game");
  SceneLoader::ChangeScene(std::string(), Effect(1));
  h.Step(6);
  EXPECT_EQ(h.ActiveSceneName(), "Title");
}

TEST_F(SceneChangeTest, FirstSceneStartsCoveredAndIsNotDroppedWhileBusy) {
  SceneLoader::ChangeScene("Game", Effect(3));
  // Both effects write to the same log: start@Title at the front is from the replaced change, and
  // end@StageSelect at the back from the second.
  SceneLoader::FirstScene("StageSelect", Effect(2));
  h.Step(4);
  EXPECT_EQ(log.front(), "start@Title");
  EXPECT_NE(std::find(log.begin(), log.end(), "first@Title"), log.end());
  EXPECT_EQ(h.ActiveSceneName(), "StageSelect");
  EXPECT_EQ(log.back(), "end@StageSelect");
}

TEST_F(SceneChangeTest, BackgroundChangeActivatesOnlyAfterTheScreenIsCovered) {
  SceneLoader::ChangeSceneAsync("Game", Effect(5));
  h.Step(3);
  // Loaded in the background but held: still the old scene while the fade covers.
  EXPECT_EQ(h.ActiveSceneName(), "Title");
  // A background load may take a varying number of frames, so this waits for the loader instead of
  // a fixed count.
  EXPECT_TRUE(h.StepUntil([&] { return !SceneLoader::IsActive(); }, 30));
  EXPECT_EQ(h.ActiveSceneName(), "Game");
  int outs = 0;
  // The comparison adds 1 for each entry that begins with out@.
  for (auto& e : log) outs += e.rfind("out@", 0) == 0;
  EXPECT_EQ(outs, 5);
  for (auto& e : log) {
    if (e.rfind("out@", 0) == 0) {
      EXPECT_EQ(e, "out@Title");
    }
  }
  EXPECT_EQ(log.back(), "end@Game");
}

}  // namespace

#include "frame/scene_change.h"
#include "platform/engine/resources.h"

namespace {

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Game", 1, [] {});
    h.Boot("Title");
  }
  SceneChangeEffect::FadeInOut* Fade() const { return h.FindAny<SceneChangeEffect::FadeInOut>(); }
  test_support::Harness h;
};

TEST_F(FadeTest, TheOverlayCoversTheLoadAndGoesAway) {
  SceneChange::FadeInOut("Game");
  // The overlay frees itself when it is done, so hold it through a handle.
  engine::Ref<SceneChangeEffect::FadeInOut> fade(Fade());
  ASSERT_TRUE(fade);
  // A quarter per frame covers in four steps, and 0.25 is exact in a float, so the alphas can be
  // compared for equality.
  fade->speed = 0.25f;
  std::vector<float> alphas;
  std::vector<std::string> scenes;
  for (int i = 0; i < 10; ++i) {
    h.Step(1);
    // Ten frames give nine alphas: four out, one idle at 1, four in. In the tenth the overlay is
    // gone and the handle tests false.
    if (fade) alphas.push_back(fade->image->color().a);
    scenes.push_back(h.ActiveSceneName());
  }
  std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 1, 0.75f, 0.5f, 0.25f, 0};
  EXPECT_EQ(alphas, expected);
  EXPECT_EQ(scenes[2], "Title");
  EXPECT_EQ(scenes[3], "Game");  // loaded in the frame of the fourth fade-out step
  EXPECT_FALSE(SceneLoader::IsActive());
  h.Step(1);
  EXPECT_EQ(Fade(), nullptr);  // the overlay removes itself at the end
}

TEST_F(FadeTest, TwoChangesInOneFrameRunOnlyTheFirst) {
  SceneChange::FadeInOut("Game");
  SceneChange::FadeInOut("Title");
  EXPECT_TRUE(h.StepUntil([] { return !SceneLoader::IsActive(); }, 200));
  EXPECT_EQ(h.ActiveSceneName(), "Game");
  // The dropped request's overlay stayed inactive in the old scene and went with it.
  h.Step(1);
  EXPECT_EQ(Fade(), nullptr);
}

TEST_F(FadeTest, FadeInAsyncIsTheFirstSceneFade) {
  SceneChange::FadeInAsync("Game");
  auto* fade = Fade();
  ASSERT_NE(fade, nullptr);
  // No step has run yet, so the cover is in place from the call itself.
  EXPECT_EQ(fade->image->color().a, 1);  // starts covered
  EXPECT_TRUE(h.StepUntil([] { return !SceneLoader::IsActive(); }, 200));
  EXPECT_EQ(h.ActiveSceneName(), "Game");
}

}  // namespace
