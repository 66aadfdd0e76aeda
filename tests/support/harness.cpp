#include "tests/support/harness.h"

#include <chrono>
#include <utility>
#include <thread>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

namespace test_support {

Harness::Harness(float frameTime)
    : clock_(std::make_shared<engine::FakeClock>()),
      engine_(std::make_unique<engine::Engine>(clock_)),
      frameTime_(frameTime) {
  engine::Input::Reset();
}

Harness::~Harness() = default;

void Harness::Boot(const std::string& scene) { engine_->Boot(scene); }

bool Harness::LoadScene(const std::string& scene, int maxFrames) {
  engine::SceneManager::LoadScene(scene);
  return StepUntil([&] { return ActiveSceneName() == scene; }, maxFrames);
}

std::string Harness::ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name(); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::Input::BeginFrame();
    if (auto feed = std::exchange(feed_, nullptr)) feed();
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

namespace test_support {

void Harness::PressAt(engine::Vector2 screen, int finger) {
  feed_ = [=] { engine::Input::PressTouch(finger, screen); };
  Step();
}

void Harness::MoveTo(engine::Vector2 screen, int finger) {
  feed_ = [=] { engine::Input::MoveTouch(finger, screen); };
  Step();
}

void Harness::ReleaseAt(engine::Vector2 screen, int finger) {
  feed_ = [=] { engine::Input::ReleaseTouch(finger, screen); };
  Step();
}

void Harness::TapAt(engine::Vector2 screen, int finger) {
  PressAt(screen, finger);
  ReleaseAt(screen, finger);
}

void Harness::PressBackKey() {
  feed_ = [] { engine::Input::SetBackKey(true); };
  Step();
  feed_ = [] { engine::Input::SetBackKey(false); };
  Step();
}

std::optional<engine::Vector2> Harness::ScreenPointOf(const std::string& objectName) const {
  engine::GameObject* g = Find(objectName);
  if (!g) return std::nullopt;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(g->transform())) return rt->screenRect().center();
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  engine::Vector3 p = cam->WorldToScreenPoint(g->transform()->position());
  if (p.z < 0) return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

bool Harness::TapObject(const std::string& objectName) {
  auto p = ScreenPointOf(objectName);
  if (!p) return false;
  TapAt(*p);
  return true;
}

bool Harness::ClickButton(const std::string& objectName) {
  auto* b = FindComponent<engine::Button>(objectName);
  if (!b || !b->isActiveAndEnabled()) return false;
  b->Press();
  return true;
}

std::optional<std::string> Harness::TextOf(const std::string& objectName) const {
  auto* t = FindComponent<engine::Text>(objectName);
  if (!t) return std::nullopt;
  return t->text();
}

}  // namespace test_support
