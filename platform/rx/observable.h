// A source of values that observers subscribe to. Subscribe(onNext, onError, onCompleted) returns
// the Subscription; ObserveOnMainThread() moves delivery onto the main loop (always a later turn
// of the main-thread queue, in order), which is how code on other threads hands values to scene
// objects.
//
// An error or completion ends the subscription. An error with no onError handler is rethrown to
// whoever raised it (on the main loop: logged).
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/rx/subscription.h"

namespace rx {

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;
};

namespace detail {
// Runs a delivery on the main loop; what it throws is logged there.
void PostToMainThread(std::function<void()> delivery);
}  // namespace detail

template <class T>
class Observable {
 public:
  // Subscribes a complete observer (all three handlers set) and returns what ends it.
  using SubscribeFn = std::function<Subscription(const Observer<T>&)>;

  // A source that never sends anything.
  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  Subscription Subscribe(std::function<void(const T&)> onNext,
                         std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
    Subscription sub = Subscription::Create();
    Observer<T> guarded{
        [sub, f = std::move(onNext)](const T& v) {
          if (sub.Active() && f) f(v);
        },
        [sub, f = std::move(onError)](std::exception_ptr e) {
          if (!sub.Active()) return;
          sub.Dispose();
          if (f) {
            f(e);
          } else {
            std::rethrow_exception(e);
          }
        },
        [sub, f = std::move(onCompleted)]() {
          if (!sub.Active()) return;
          sub.Dispose();
          if (f) f();
        }};
    if (subscribe_) {
      Subscription inner = subscribe_(guarded);
      sub.Add([inner] { inner.Dispose(); });
    }
    return sub;
  }

  Observable<T> ObserveOnMainThread() const {
    SubscribeFn source = subscribe_;
    return Observable<T>([source](const Observer<T>& down) {
      if (!source) return Subscription();
      Observer<T> hop{
          [down](const T& v) { detail::PostToMainThread([down, v] { down.onNext(v); }); },
          [down](std::exception_ptr e) { detail::PostToMainThread([down, e] { down.onError(e); }); },
          [down]() { detail::PostToMainThread([down] { down.onCompleted(); }); }};
      return source(hop);
    });
  }

 private:
  SubscribeFn subscribe_;
};

}  // namespace rx
