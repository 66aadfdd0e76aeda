// Animator with controllers. A controller is a named asset of states (one the entry state); the
// Animator plays one state at a time, its normalized time advancing with the frame time x speed.
// A state may carry an apply function that poses the object for a normalized time (scale,
// alpha...), so that animations show without a timeline editor. Parameters are stored for
// scripts that set them; there are no automatic transitions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::function<void(GameObject*, float normalizedTime)> apply;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  const AnimatorState* Find(const std::string& state) const;
  const AnimatorState* Entry() const;
};

class Animator : public Cloneable<Animator> {
 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
  // Starts the controller's entry state from its beginning (null stops animating).
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c);
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  // Unknown states are ignored (with a warning).
  void Play(const std::string& state, float normalizedTime = 0);
  std::string currentStateName() const { return state_ ? state_->name : std::string(); }
  bool IsInState(const std::string& state) const { return state_ && state_->name == state; }
  // 0..1 through a non-looping state (stays at 1 at its end); grows past 1 for a looping one.
  float normalizedTime() const { return time_; }
  bool finished() const { return state_ && !state_->loop && time_ >= 1; }

  void SetTrigger(const std::string& p) { triggers_[p] = true; }
  void ResetTrigger(const std::string& p) { triggers_.erase(p); }
  bool GetTrigger(const std::string& p) const { return triggers_.count(p) > 0; }
  void SetBool(const std::string& p, bool v) { bools_[p] = v; }
  bool GetBool(const std::string& p) const;
  void SetFloat(const std::string& p, float v) { floats_[p] = v; }
  float GetFloat(const std::string& p) const;
  void SetInteger(const std::string& p, int v) { ints_[p] = v; }
  int GetInteger(const std::string& p) const;

  // Advances by dt seconds (the frame loop calls it through Update).
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  void Apply();
  std::shared_ptr<AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  float speed_ = 1;
  float time_ = 0;
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
};

}  // namespace engine
