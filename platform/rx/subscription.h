// A handle to one subscription. Dispose() ends it: no value is delivered afterwards and whatever
// it holds is let go. Copies share the subscription; dropping a handle does not end it.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace rx {

namespace detail {
struct SubscriptionState;
}

class Subscription {
 public:
  // An empty handle: already ended, Dispose() does nothing.
  Subscription() = default;
  // A live subscription; teardown (when given) runs once, on Dispose.
  static Subscription Create(std::function<void()> teardown = {});

  // More teardown; runs at once when already ended.
  void Add(std::function<void()> teardown) const;
  void Dispose() const;
  bool IsDisposed() const;

  // Ends the subscription when the scene object is destroyed (and delivers nothing to it from the
  // moment of Destroy). A component's object is used for a component.
  const Subscription& AddTo(engine::GameObject* owner) const;
  const Subscription& AddTo(engine::Component* owner) const;

  // Whether a value may still be delivered: not ended, and (on the main thread) the owner given to
  // AddTo is not destroyed. Ends the subscription when the owner is gone.
  bool Active() const;

 private:
  std::shared_ptr<detail::SubscriptionState> state_;
};

}  // namespace rx
