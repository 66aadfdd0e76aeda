// Asynchronous routines that are not tied to a component. A Task starts at once, runs until its
// first wait, and finishes on its own; keep the Task to await it or read its result, or drop it
// (Forget) to let it run unobserved. Awaitables:
//   co_await engine::SwitchToMainThread();   // resumes in the main loop's next frame
//   co_await engine::WaitUntil(pred);        // checked once per frame from the next one
//   co_await engine::WaitWhile(pred);
//   co_await engine::NextFrame();
//   co_await engine::Delay(1.5f);            // scaled seconds; Delay(s, true) for real time
//   T v = co_await engine::RunOnWorker(fn);  // fn on a worker thread, resumes on the main thread
//   T v = co_await otherTask;
//   co_await asyncOperation;                 // shared_ptr to anything with isDone()
// Waits other than the worker are scheduled by the frame loop and must be awaited on the main
// thread, except SwitchToMainThread, which works from any thread. An exception ends the task;
// awaiting it rethrows, and one nobody observed is logged as an error.
// A lambda that owns what it captures must be named before the co_await (GCC 12, see routine.h):
//   auto job = [path = path_] { return Load(path); };
//   auto bytes = co_await engine::RunOnWorker(job);
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/routine.h"

namespace engine {

namespace detail {

// Owns a suspended coroutine until it is resumed; destroys it when dropped unresumed (the
// engine going away), which also unwinds whatever awaited it.
class Resumer {
 public:
  explicit Resumer(std::coroutine_handle<> h) : h_(h) {}
  Resumer(const Resumer&) = delete;
  Resumer& operator=(const Resumer&) = delete;
  ~Resumer() {
    if (h_) h_.destroy();
  }
  void Resume() {
    if (auto h = std::exchange(h_, {})) h.resume();
  }

 private:
  std::coroutine_handle<> h_;
};
using ResumerPtr = std::shared_ptr<Resumer>;

void ResumeOnMainThread(ResumerPtr r);
void ResumeWhenReady(ResumerPtr r, Wait wait);
void RunOnWorkerThread(std::function<void()> job);
void LogUnobservedTaskException(std::exception_ptr e);

template <class T>
struct TaskState {
  bool done = false;
  bool observed = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::coroutine_handle<> continuation;
  ~TaskState() {
    if (error && !observed) LogUnobservedTaskException(error);
  }
};

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { ResumeWhenReady(std::make_shared<Resumer>(h), std::move(wait)); }
  void await_resume() const noexcept {}
};

// A shared_ptr to an operation is polled, whether it is named or straight from the call.
template <class P>
struct IsPollablePointer : std::false_type {};
template <PollableOperation Op>
struct IsPollablePointer<std::shared_ptr<Op>> : std::true_type {};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto st = h.promise().state;
      st->done = true;
      auto cont = std::exchange(st->continuation, {});
      h.destroy();
      return cont ? cont : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }
  // A task dropped before it finished takes whatever awaited it along.
  ~TaskPromiseBase() {
    if (state && !state->done)
      if (auto c = std::exchange(state->continuation, {})) c.destroy();
  }

  WaitAwaiter await_transform(NextFrame) { return {Wait::Make(Wait::Kind::Frame)}; }
  WaitAwaiter await_transform(WaitUntil w) { return {Wait::Make(Wait::Kind::Until, 0, std::move(w.predicate))}; }
  WaitAwaiter await_transform(WaitWhile w) { return {Wait::Make(Wait::Kind::While, 0, std::move(w.predicate))}; }
  template <PollableOperation Op>
  WaitAwaiter await_transform(const std::shared_ptr<Op>& op) {
    return {Wait::Make(Wait::Kind::Until, 0, [op] { return !op || op->isDone(); })};
  }
  template <class A>
    requires(!IsPollablePointer<std::remove_cvref_t<A>>::value)
  A&& await_transform(A&& a) {
    return std::forward<A>(a);
  }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using State = detail::TaskState<T>;
  struct promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    template <class V>
    void return_value(V&& v) {
      this->state->value.emplace(std::forward<V>(v));
    }
  };

  Task() = default;
  bool isDone() const { return !state_ || state_->done; }
  // Failed with an exception.
  bool isFaulted() const { return state_ && state_->error != nullptr; }
  // The result once done without error.
  const T& result() const { return *state_->value; }
  void Forget() { state_.reset(); }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->continuation = h; }
    T await_resume() {
      state->observed = true;
      if (state->error) std::rethrow_exception(state->error);
      return std::move(*state->value);
    }
  };
  Awaiter operator co_await() const { return {state_}; }

 private:
  explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

template <>
class [[nodiscard]] Task<void> {
 public:
  using State = detail::TaskState<void>;
  struct promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() { this->state->value.emplace(true); }
  };

  Task() = default;
  bool isDone() const { return !state_ || state_->done; }
  bool isFaulted() const { return state_ && state_->error != nullptr; }
  void Forget() { state_.reset(); }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->continuation = h; }
    void await_resume() {
      state->observed = true;
      if (state->error) std::rethrow_exception(state->error);
    }
  };
  Awaiter operator co_await() const { return {state_}; }

 private:
  explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

struct SwitchToMainThread {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::ResumeOnMainThread(std::make_shared<detail::Resumer>(h)); }
  void await_resume() const noexcept {}
};

struct Delay {
  explicit Delay(float s, bool ignoreTimeScale = false) : seconds(s), realtime(ignoreTimeScale) {}
  float seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    using K = detail::Wait::Kind;
    detail::ResumeWhenReady(std::make_shared<detail::Resumer>(h),
                            detail::Wait::Make(realtime ? K::RealTime : K::ScaledTime, seconds));
  }
  void await_resume() const noexcept {}
};

template <class F>
auto RunOnWorker(F&& f) {
  static_assert(detail::kSafeInCoAwait<F>,
                "GCC 12 frees the captures of a lambda made inside co_await twice: name the job first, "
                "or capture by reference or raw pointer (see routine.h)");
  using Fn = std::decay_t<F>;
  using R = std::invoke_result_t<Fn&>;
  struct Result {
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    std::exception_ptr error;
  };
  struct Awaiter {
    Fn fn;
    std::shared_ptr<Result> result = std::make_shared<Result>();
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
      auto resumer = std::make_shared<detail::Resumer>(h);
      detail::RunOnWorkerThread([job = std::move(fn), res = result, resumer]() mutable {
        try {
          if constexpr (std::is_void_v<R>) {
            job();
            res->value.emplace(true);
          } else {
            res->value.emplace(job());
          }
        } catch (...) {
          res->error = std::current_exception();
        }
        detail::ResumeOnMainThread(std::move(resumer));
      });
    }
    R await_resume() {
      if (result->error) std::rethrow_exception(result->error);
      if constexpr (!std::is_void_v<R>) return std::move(*result->value);
    }
  };
  return Awaiter{Fn(std::forward<F>(f))};
}

}  // namespace engine
