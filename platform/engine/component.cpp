/*
 * Gives a component its identity and active state through its owner, and forwards coroutine work
 * to the current engine. Without an owner the accessors return null, an empty name or false.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

void Component::SetName(std::string n) {
  if (owner_) owner_->SetName(std::move(n));
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // In these states only the flag is stored and no callback runs from here.
  if (!awoken_ || destroyed() || batched_ || !owner_ || !owner_->activeInHierarchy()) return;
  if (on && !enableCalled_) {
    // Set before the callback, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    enableCalled_ = true;
    Engine::Guard(this, "OnEnable", [this] { OnEnable(); });
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    Engine::Guard(this, "OnDisable", [this] { OnDisable(); });
  }
}

bool Component::isActiveAndEnabled() const {
  return !destroyed() && enabled_ && owner_ && owner_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
  return Coroutine(Engine::Current().StartRoutine(this, std::move(routine)));
}

void Component::StopCoroutine(const Coroutine& c) {
  // An entry that no longer exists leaves nothing to stop.
  if (auto e = c.entry().lock()) Engine::Current().StopRoutine(e);
}

void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

Object* CloneMap::Map(Object* original) const {
  for (auto& [from, to] : pairs_)
    if (from == original) return to;
  return original;
}

void CloneMap::Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }

}  // namespace engine
