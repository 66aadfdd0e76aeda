// A subject: an observable that the owner feeds by hand. Every current subscriber gets each value;
// a value sent while nobody subscribes is lost. After OnError or OnCompleted the subject is
// finished: later values are dropped and later subscribers get the ending at once.
//
// Safe to feed and subscribe from any thread. Subscribers run on the sending thread unless they
// subscribed through ObserveOnMainThread(). A subscriber that throws stops the send and the
// exception reaches the sender.
//
// Copies of a Subject are the same subject.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/observable.h"

namespace rx {

template <class T>
class Subject {
 public:
  void OnNext(const T& value) const {
    for (auto& o : Current()) o.onNext(value);
  }
  void OnError(std::exception_ptr error) const {
    for (auto& o : Finish(error)) o.onError(error);
  }
  template <class E>
  void OnError(const E& error) const {
    OnError(std::make_exception_ptr(error));
  }
  void OnCompleted() const {
    for (auto& o : Finish(nullptr)) o.onCompleted();
  }
  bool HasObservers() const {
    std::lock_guard lock(core_->mutex);
    return !core_->observers.empty();
  }

  Observable<T> AsObservable() const {
    std::shared_ptr<Core> core = core_;
    return Observable<T>([core](const Observer<T>& o) { return Attach(core, o); });
  }
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {}) const {
    return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
  }
  Observable<T> ObserveOnMainThread() const { return AsObservable().ObserveOnMainThread(); }

 private:
  struct Core {
    std::mutex mutex;
    std::vector<std::pair<int, Observer<T>>> observers;
    int nextId = 1;
    bool finished = false;
    std::exception_ptr error;
  };

  std::vector<Observer<T>> Current() const {
    std::lock_guard lock(core_->mutex);
    std::vector<Observer<T>> out;
    if (core_->finished) return out;
    out.reserve(core_->observers.size());
    for (auto& [id, o] : core_->observers) out.push_back(o);
    return out;
  }

  std::vector<Observer<T>> Finish(std::exception_ptr error) const {
    std::lock_guard lock(core_->mutex);
    std::vector<Observer<T>> out;
    if (core_->finished) return out;
    core_->finished = true;
    core_->error = error;
    for (auto& [id, o] : core_->observers) out.push_back(std::move(o));
    core_->observers.clear();
    return out;
  }

  static Subscription Attach(const std::shared_ptr<Core>& core, const Observer<T>& o) {
    std::unique_lock lock(core->mutex);
    if (core->finished) {
      std::exception_ptr error = core->error;
      lock.unlock();
      if (error) {
        o.onError(error);
      } else {
        o.onCompleted();
      }
      return Subscription();
    }
    const int id = core->nextId++;
    core->observers.emplace_back(id, o);
    // Weak, so a subject dropped by its owner is not kept alive by its subscribers.
    std::weak_ptr<Core> weak = core;
    return Subscription::Create([weak, id] {
      auto c = weak.lock();
      if (!c) return;
      std::vector<std::pair<int, Observer<T>>> removed;  // freed outside the lock
      std::lock_guard l(c->mutex);
      auto& list = c->observers;
      auto it = std::find_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; });
      if (it == list.end()) return;
      removed.push_back(std::move(*it));
      list.erase(it);
    });
  }

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace rx
