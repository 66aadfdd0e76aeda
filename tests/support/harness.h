// Headless harness: an engine on a fake clock, stepped with a fixed frame time.
//
//   test_support::Harness h;              // 60 frames a second
//   engine::SceneManager::RegisterScene("Game", 3, BuildGame);
//   h.Boot("Game");
//   h.Step(10);
//   auto* pm = h.FindComponent<PieceManager>("PieceManager");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace test_support {

class Harness {
 public:
  explicit Harness(float frameTime = 1.0f / 60.0f);
  ~Harness();

  engine::Engine& engine() { return *engine_; }
  engine::FakeClock& clock() { return *clock_; }
  float frameTime() const { return frameTime_; }
  void SetFrameTime(float s) { frameTime_ = s; }

  // Runs the load hooks and builds the scene at once.
  void Boot(const std::string& scene);
  // Asks for a scene load and steps until it has replaced the active scene, even when that was
  // the same scene (at most maxFrames).
  bool LoadScene(const std::string& scene, int maxFrames = 10);
  std::string ActiveSceneName() const;

  // Each frame moves the fake clock by the frame time, steps the engine, then ends the frame's
  // input (touches that ended go, pressed/released flags clear).
  void Step(int frames = 1);
  // Steps whole frames until at least seconds of frame time have passed.
  void StepSeconds(float seconds);
  // Steps until pred holds (checked before each frame); false when maxFrames ran out.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);
  // For work on worker threads: steps frames, letting real time pass between them, until pred
  // holds or the real-time limit is reached.
  bool StepUntilWithWorkers(const std::function<bool()>& pred, double limitSeconds = 10);
  // Moves real time without a frame (for real-time waits and clock reads).
  void AdvanceClock(double seconds) { clock_->Advance(seconds); }

  // --- scripted input: each call feeds the input and steps one frame ---
  // Input fed between frames belongs to the next frame; each frame's input ends after it (see
  // Step), so a test may also feed engine::Input directly before stepping. InputScript adds feeds
  // that do not step, drags and the mouse.
  void PressAt(engine::Vector2 screen, int finger = 0);
  void MoveTo(engine::Vector2 screen, int finger = 0);
  void ReleaseAt(engine::Vector2 screen, int finger = 0);
  // Press, then release at the same point a frame later.
  void TapAt(engine::Vector2 screen, int finger = 0);
  // The back key (Escape) down for one frame, then up.
  void PressBackKey();
  // Where an object shows on screen: a UI widget's rectangle centre, or a scene object's box
  // collider centre (else its position) through the main camera. Nullopt when it is not found
  // or behind the camera.
  std::optional<engine::Vector2> ScreenPointOf(const std::string& objectName) const;
  // Taps the screen point of the named object; false when it has none.
  bool TapObject(const std::string& objectName);

  // --- widgets ---
  // Taps the centre of the named object's Button as a player would: whatever covers it takes the
  // tap, and an inactive or non-interactable button does nothing. False when there is no such
  // active, enabled button.
  bool ClickButton(const std::string& objectName);
  // What the named object's Text (or the first one under it) shows; nullopt when there is none.
  std::optional<std::string> TextOf(const std::string& objectName) const;

  // The first active object with this name or path, null when none.
  engine::GameObject* Find(const std::string& nameOrPath) const;
  template <class T>
  T* FindComponent(const std::string& objectName) const {
    engine::GameObject* g = Find(objectName);
    return g ? g->GetComponent<T>() : nullptr;
  }
  // The first live component of type T anywhere (inactive objects too).
  template <class T>
  T* FindAny() const {
    auto all = engine_->FindAll<T>();
    return all.empty() ? nullptr : all.front();
  }

 private:
  std::shared_ptr<engine::FakeClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
  float frameTime_;
};

}  // namespace test_support
