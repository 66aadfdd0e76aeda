// Per-frame routines: C++20 coroutines that a component starts with StartCoroutine and the frame
// loop resumes. Inside a routine:
//   co_await engine::NextFrame();               // or co_yield nullptr
//   co_await engine::WaitForSeconds(0.5f);      // scaled time
//   co_await engine::WaitForSecondsRealtime(1); // real time, ignores time scale
//   co_await engine::WaitUntil([&] { return ready; });
//   co_await engine::WaitWhile([&] { return busy; });
//   co_await engine::WaitForEndOfFrame();
//   co_await OtherRoutine();                     // runs it now; resumes here once it finishes
//   co_await operation;                          // anything with isDone() (scene loads, tasks)
// Every wait except a nested routine lasts at least until the next frame. A routine stops (its
// frame freed) when its component is destroyed or its object goes inactive; an exception ends
// the routine with an error log.
//
// GCC 12: a lambda (or other aggregate) made as a temporary inside a co_await expression is
// destroyed twice, the first time at a wrong address, so a capture that owns something (a
// shared_ptr, a string, a vector) is freed twice or corrupts a neighbour. Capture by reference,
// `this` or raw pointer, or name the lambda first:
//   auto loaded = [op = shared] { return op->isDone(); };
//   co_await engine::WaitUntil(loaded);
// WaitUntil, WaitWhile and RunOnWorker refuse such a temporary at compile time; the same applies,
// unchecked, to lambdas passed straight to a routine or task inside co_await.
#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// True for an argument that is safe to build inside a co_await expression (see above): anything
// named (an lvalue), or a temporary with nothing to destroy.
template <class F>
inline constexpr bool kSafeInCoAwait = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

// A callable other than std::function itself, which keeps its plain constructor.
template <class F, class Fn>
concept CallableFor = !std::is_same_v<std::remove_cvref_t<F>, Fn> && std::is_constructible_v<Fn, F>;
}  // namespace detail

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
namespace detail {
// The predicate of WaitUntil and WaitWhile.
struct PredicateWait {
  explicit PredicateWait(std::function<bool()> p) : predicate(std::move(p)) {}
  template <CallableFor<std::function<bool()>> F>
  explicit PredicateWait(F&& p) : predicate(std::forward<F>(p)) {
    static_assert(kSafeInCoAwait<F>,
                  "GCC 12 frees the captures of a lambda made inside co_await twice: name the lambda first, "
                  "or capture by reference or raw pointer (see routine.h)");
  }
  std::function<bool()> predicate;
};
}  // namespace detail

struct WaitUntil : detail::PredicateWait {
  using PredicateWait::PredicateWait;
};
struct WaitWhile : detail::PredicateWait {
  using PredicateWait::PredicateWait;
};

// Something a routine can wait on by polling: scene loads, tasks.
template <class T>
concept PollableOperation = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};

namespace detail {
// What a suspended routine waits for, and when it started waiting.
struct Wait {
  enum class Kind { None, Frame, ScaledTime, RealTime, Until, While, EndOfFrame };
  Kind kind = Kind::None;
  double until = 0;
  std::function<bool()> predicate;
  long long frame = 0;
  bool setDuringEndOfFrame = false;
  // Ready in the routine pass (endOfFrame false) or the end-of-frame pass (true).
  bool Ready(bool endOfFrame) const;
  static Wait Make(Kind k, double seconds = 0, std::function<bool()> p = {});
};
void LogRoutineException();
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) std::exchange(h_, {}).destroy();
  }
  Handle h_;

  struct WaitAwaiter {
    promise_type* p;
    detail::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) noexcept { p->wait = std::move(wait); }
    void await_resume() const noexcept {}
  };
  struct NestedAwaiter {
    Routine* inner;
    bool await_ready() const noexcept { return inner->done(); }
    void await_suspend(Handle outer) noexcept {
      outer.promise().child = inner->h_;
      inner->h_.promise().parent = outer;
    }
    void await_resume() const noexcept {}
  };

 public:
  struct promise_type {
    detail::Wait wait;
    Handle child;   // nested routine being awaited (owned by this frame's temporary)
    Handle parent;  // routine awaiting this one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { detail::LogRoutineException(); }

    WaitAwaiter yield_value(std::nullptr_t) { return {this, detail::Wait::Make(detail::Wait::Kind::Frame)}; }
    WaitAwaiter await_transform(NextFrame) { return {this, detail::Wait::Make(detail::Wait::Kind::Frame)}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) {
      return {this, detail::Wait::Make(detail::Wait::Kind::EndOfFrame)};
    }
    WaitAwaiter await_transform(WaitForSeconds w) {
      return {this, detail::Wait::Make(detail::Wait::Kind::ScaledTime, w.seconds)};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
      return {this, detail::Wait::Make(detail::Wait::Kind::RealTime, w.seconds)};
    }
    WaitAwaiter await_transform(WaitUntil w) {
      return {this, detail::Wait::Make(detail::Wait::Kind::Until, 0, std::move(w.predicate))};
    }
    WaitAwaiter await_transform(WaitWhile w) {
      return {this, detail::Wait::Make(detail::Wait::Kind::While, 0, std::move(w.predicate))};
    }
    NestedAwaiter await_transform(Routine& inner) { return {&inner}; }
    NestedAwaiter await_transform(Routine&& inner) { return {&inner}; }
    template <PollableOperation Op>
    WaitAwaiter await_transform(const Op& op) {
      return {this, detail::Wait::Make(detail::Wait::Kind::Until, 0, [&op] { return op.isDone(); })};
    }
    template <PollableOperation Op>
    WaitAwaiter await_transform(const std::shared_ptr<Op>& op) {
      return {this, detail::Wait::Make(detail::Wait::Kind::Until, 0, [op] { return !op || op->isDone(); })};
    }
  };
};

class Component;
namespace detail {
struct RoutineEntry;
}

// Handle of a started routine, for StopCoroutine.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
  // Still running (not finished, not stopped).
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::weak_ptr<detail::RoutineEntry>& entry() const { return entry_; }

 private:
  std::weak_ptr<detail::RoutineEntry> entry_;
};

}  // namespace engine
