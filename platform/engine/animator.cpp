/*
 * Plays one controller state at a time by advancing a normalized time and passing it to the
 * state's apply function. Choosing a controller or state poses the object at once; after that,
 * each frame's Update moves the time on and poses it again.
 */
#include "platform/engine/animator.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

// The first of several equal names wins. The pointer leads into the states vector, so adding or
// removing states while an Animator plays one would leave it dangling.
const AnimatorState* AnimatorController::Find(const std::string& state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::Entry() const {
  // An unknown default name falls back to the first state.
  if (const AnimatorState* s = defaultState.empty() ? nullptr : Find(defaultState)) return s;
  return states.empty() ? nullptr : &states.front();
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  state_ = controller_ ? controller_->Entry() : nullptr;
  time_ = 0;
  Apply();
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->Find(state) : nullptr;
  if (!s) {
    Log::Warning("Animator has no state '" + state + "'", this);
    return;
  }
  state_ = s;
  time_ = normalizedTime;
  Apply();
}

bool Animator::GetBool(const std::string& p) const {
  auto it = bools_.find(p);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0 : it->second;
}
int Animator::GetInteger(const std::string& p) const {
  auto it = ints_.find(p);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::Advance(float dt) {
  if (!state_ || finished()) return;
  float length = state_->length > 0 ? state_->length : 1e-6f;
  // Half a second in a state of length 2 at speed 1 adds 0.25.
  time_ += dt * speed_ * state_->speed / length;
  // The end pose is applied once at exactly 1; later calls return early.
  if (!state_->loop && time_ > 1) time_ = 1;
  Apply();
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Apply() {
  if (!state_ || !state_->apply || !gameObject()) return;
  // Looping states get only the fraction: 2.25 becomes 0.25.
  float t = state_->loop ? time_ - static_cast<float>(static_cast<int>(time_)) : time_;
  state_->apply(gameObject(), t);
}

}  // namespace engine
