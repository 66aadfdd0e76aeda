/*
 * Keeps the state that copies of a subscription handle share: a disposed flag, the teardown
 * functions and an optional owning scene object. Dispose sets the flag under the mutex but runs
 * the teardown after releasing it, so teardown may use the same subscription again. AddTo ties the
 * state to its owner in two ways: a component on the object disposes it on destruction, and Active
 * checks the owner reference on the main thread.
 */
#include "platform/rx/subscription.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/engine.h"

namespace rx {

namespace detail {

struct SubscriptionState {
  std::mutex mutex;
  bool disposed = false;
  std::vector<std::function<void()>> teardown;
  bool hasOwner = false;
  engine::Ref<engine::GameObject> owner;
};

}  // namespace detail

namespace {

// Never makes an engine: asking the façade with none running would create one on this thread.
bool OnMainThread() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e && e->IsMainThread();
}

// Holds the subscriptions tied to one scene object and ends them when the object goes.
class SubscriptionsOfObject final : public engine::Component {
 public:
  void Keep(Subscription s) {
    // Ended subscriptions are dropped here, so an object that subscribes again and again does not
    // pile up dead handles.
    std::erase_if(kept_, [](const Subscription& k) { return k.IsDisposed(); });
    kept_.push_back(std::move(s));
  }

 protected:
  void OnDestroy() override {
    auto kept = std::move(kept_);
    for (auto& s : kept) s.Dispose();
  }

 private:
  std::vector<Subscription> kept_;
};

}  // namespace

Subscription Subscription::Create(std::function<void()> teardown) {
  Subscription s;
  s.state_ = std::make_shared<detail::SubscriptionState>();
  if (teardown) s.state_->teardown.push_back(std::move(teardown));
  return s;
}

void Subscription::Add(std::function<void()> teardown) const {
  if (!teardown) return;
  if (state_) {
    std::unique_lock lock(state_->mutex);
    if (!state_->disposed) {
      state_->teardown.push_back(std::move(teardown));
      return;
    }
  }
  // The lock is released by now. A source that completes while it is being subscribed leads here:
  // Observable::Subscribe adds the inner teardown to an already ended subscription.
  teardown();
}

void Subscription::Dispose() const {
  if (!state_) return;
  std::vector<std::function<void()>> teardown;
  {
    std::lock_guard lock(state_->mutex);
    // One caller takes the teardown list; a concurrent second one returns here, perhaps before
    // that teardown has finished.
    if (state_->disposed) return;
    state_->disposed = true;
    teardown.swap(state_->teardown);
    state_->owner.reset();
  }
  for (auto& t : teardown) t();
}

bool Subscription::IsDisposed() const {
  if (!state_) return true;
  std::lock_guard lock(state_->mutex);
  return state_->disposed;
}

const Subscription& Subscription::AddTo(engine::GameObject* owner) const {
  if (!state_) return *this;
  if (!engine::IsAlive(owner)) {
    Dispose();
    return *this;
  }
  {
    std::lock_guard lock(state_->mutex);
    if (state_->disposed) return *this;
    state_->hasOwner = true;
    state_->owner = owner;
  }
  auto* holder = owner->GetComponent<SubscriptionsOfObject>();
  if (!holder) holder = owner->AddComponent<SubscriptionsOfObject>();
  holder->Keep(*this);
  return *this;
}

const Subscription& Subscription::AddTo(engine::Component* owner) const {
  return AddTo(engine::IsAlive(owner) ? owner->gameObject() : nullptr);
}

bool Subscription::Active() const {
  if (!state_) return false;
  bool ownerGone = false;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->disposed) return false;
    // Scene objects belong to the main loop; elsewhere only the disposed flag is safe to read.
    if (state_->hasOwner && OnMainThread()) ownerGone = !state_->owner;
  }
  // Dispose locks the same non-recursive mutex, so it has to wait until the block above has let go
  // of it.
  if (ownerGone) Dispose();
  return !ownerGone;
}

}  // namespace rx
