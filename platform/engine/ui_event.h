// Widget events (a button's click, a toggle's new state...): a list of listeners called in the
// order they were added. A listener bound to a component and one of its methods is re-pointed
// at the copy's own component when its object tree is cloned (as scene data wiring expects);
// a plain function keeps whatever it captured.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  int AddListener(Fn fn) { return Add(Entry{0, std::move(fn), {}, {}}); }
  // target->method(args...) while the target lives.
  template <class T>
  int AddListener(T* target, void (T::*method)(Args...)) {
    return Add(Entry{0, {}, Ref<Object>(target), [method](Object* o, Args... a) { (static_cast<T*>(o)->*method)(a...); }});
  }
  // target->method(value), ignoring the event's own arguments (a button bound to ChangeTab(2)).
  template <class T, class V, class W>
  int AddListener(T* target, void (T::*method)(V), W value) {
    return Add(Entry{0, {}, Ref<Object>(target), [method, value](Object* o, Args...) { (static_cast<T*>(o)->*method)(value); }});
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // Calls every listener; ones added or removed meanwhile take effect from the next call.
  void Invoke(Args... args) const {
    auto copy = entries_;
    for (auto& e : copy) {
      if (e.fn) {
        e.fn(args...);
      } else if (Object* o = e.target.get()) {
        e.bound(o, args...);
      }
    }
  }

  // After cloning: bound listeners follow their targets into the copy.
  void Remap(const CloneMap& map) {
    for (auto& e : entries_)
      if (Object* o = e.target.get()) e.target = Ref<Object>(map.Map(o));
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    Ref<Object> target;
    std::function<void(Object*, Args...)> bound;
  };
  int Add(Entry e) {
    e.id = ++nextId_;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  std::vector<Entry> entries_;
  int nextId_ = 0;
};

}  // namespace engine
