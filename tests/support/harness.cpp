#include "tests/support/harness.h"

#include <chrono>
#include <thread>

#include "platform/engine/scene.h"

namespace test_support {

Harness::Harness(float frameTime)
    : clock_(std::make_shared<engine::FakeClock>()),
      engine_(std::make_unique<engine::Engine>(clock_)),
      frameTime_(frameTime) {}

Harness::~Harness() = default;

void Harness::Boot(const std::string& scene) { engine_->Boot(scene); }

bool Harness::LoadScene(const std::string& scene, int maxFrames) {
  engine::SceneManager::LoadScene(scene);
  return StepUntil([&] { return ActiveSceneName() == scene; }, maxFrames);
}

std::string Harness::ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name(); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(frameTime_);
    engine_->Step(frameTime_);
  }
}

void Harness::StepSeconds(float seconds) {
  float passed = 0;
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
  return pred();
}

bool Harness::StepUntilWithWorkers(const std::function<bool()>& pred, double limitSeconds) {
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

}  // namespace test_support
