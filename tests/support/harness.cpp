/*
 * Runs an engine without real time: each step moves the fake clock by one frame time, then steps
 * the engine. Waiting helpers are loops around Step, and touch helpers feed the static
 * engine::Input and then step so that the engine sees the event. Lookups by object name go through
 * Find, and the screen queries turn the result into a point or a text.
 */
#include "tests/support/harness.h"

#include <chrono>
#include <thread>

#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_selectable.h"
#include "tests/support/screen_query.h"

namespace test_support {

Harness::Harness(float frameTime)
    : clock_(std::make_shared<engine::FakeClock>()),
      engine_(std::make_unique<engine::Engine>(clock_)),
      frameTime_(frameTime) {
  // Input is static and outlives an engine, so touches left by an earlier harness are dropped
  // here.
  engine::Input::Reset();
}

Harness::~Harness() = default;

void Harness::Boot(const std::string& scene) { engine_->Boot(scene); }

bool Harness::LoadScene(const std::string& scene, int maxFrames) {
  // By handle, so that loading the scene that is already showing waits for the new copy.
  const engine::Scene before = engine::SceneManager::GetActiveScene();
  engine::SceneManager::LoadScene(scene);
  return StepUntil(
      [&] {
        const engine::Scene now = engine::SceneManager::GetActiveScene();
        // Both parts are needed: the name alone would already hold when reloading the active
        // scene, and a new handle alone could be another scene.
        return !(now == before) && now.name() == scene;
      },
      maxFrames);
}

std::string Harness::ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name(); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // No-op unless something stepped the engine around the harness: then last frame ends here.
    engine::Input::BeginFrame();
    clock_->Advance(frameTime_);
    engine_->Step(frameTime_);
    // What a test feeds from now on belongs to the next frame.
    engine::Input::BeginFrame();
  }
}

void Harness::StepSeconds(float seconds) {
  float passed = 0;
  // The small margin absorbs float rounding. For 0.05 s at 60 frames a second three frames are
  // enough, but a sum a hair below 0.05 would otherwise run a fourth.
  while (passed + 1e-6f < seconds) {
    Step();
    passed += frameTime_;
  }
}

bool Harness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step();
  }
  // Checks once more, so that a condition met by the last frame still counts. With maxFrames 0
  // this is the only check.
  return pred();
}

bool Harness::StepUntilWithWorkers(const std::function<bool()>& pred, double limitSeconds) {
  // The limit uses the real clock, because worker threads do not follow the fake one.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

engine::GameObject* Harness::Find(const std::string& nameOrPath) const {
  return engine::GameObject::Find(nameOrPath);
}

void Harness::PressAt(engine::Vector2 screen, int finger) {
  engine::Input::PressTouch(finger, screen);
  Step();
}

void Harness::MoveTo(engine::Vector2 screen, int finger) {
  engine::Input::MoveTouch(finger, screen);
  Step();
}

void Harness::ReleaseAt(engine::Vector2 screen, int finger) {
  engine::Input::ReleaseTouch(finger, screen);
  Step();
}

void Harness::TapAt(engine::Vector2 screen, int finger) {
  // Press and release get a frame each, so the engine sees the finger down before it goes up.
  PressAt(screen, finger);
  ReleaseAt(screen, finger);
}

void Harness::PressBackKey() {
  engine::Input::SetBackKey(true);
  Step();
  engine::Input::SetBackKey(false);
  Step();
}

std::optional<engine::Vector2> Harness::ScreenPointOf(const std::string& objectName) const {
  return test_support::ScreenPointOf(Find(objectName));
}

bool Harness::TapObject(const std::string& objectName) {
  auto p = ScreenPointOf(objectName);
  if (!p) return false;
  TapAt(*p);
  return true;
}

bool Harness::ClickButton(const std::string& objectName) {
  auto* b = FindComponent<engine::Button>(objectName);
  // Interactable is not checked here: true means that the tap was sent, not that the button
  // reacted.
  if (!b || !b->isActiveAndEnabled()) return false;
  auto p = WidgetCentre(b->gameObject());
  if (!p) return false;
  TapAt(*p);
  return true;
}

std::optional<std::string> Harness::TextOf(const std::string& objectName) const {
  return test_support::TextOf(Find(objectName));
}

}  // namespace test_support
