// The pending completion of one hub call, safe to read from any thread. The main loop can
// await it (engine tasks poll isDone), a worker can block on WaitFor, and Then runs a callback
// on whichever thread completes it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ServiceDefinition {

// Why a call failed: the server's error frame (its status code, detail and message), or one of
// the client's own reasons with a gRPC status code (CANCELLED when disposed, INTERNAL when the
// reply could not be read, UNAVAILABLE when the stream was lost).
struct HubError {
  int32_t statusCode = 0;
  std::string detail;
  std::string message;
};

namespace HubStatus {
inline constexpr int32_t Cancelled = 1;
inline constexpr int32_t InvalidArgument = 3;
inline constexpr int32_t DeadlineExceeded = 4;
inline constexpr int32_t PermissionDenied = 7;
inline constexpr int32_t ResourceExhausted = 8;
inline constexpr int32_t FailedPrecondition = 9;
inline constexpr int32_t Unimplemented = 12;
inline constexpr int32_t Internal = 13;
inline constexpr int32_t Unavailable = 14;
}  // namespace HubStatus

template <class T>
class HubCall {
 public:
  bool isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  bool Succeeded() const {
    std::lock_guard lock(mutex_);
    return done_ && value_.has_value();
  }
  // The reply; only after a successful completion.
  const T& Result() const {
    std::lock_guard lock(mutex_);
    return *value_;
  }
  HubError Error() const {
    std::lock_guard lock(mutex_);
    return error_;
  }
  // Blocks up to timeout; true once done. Never call it on the main loop or a gRPC thread.
  template <class Rep, class Period>
  bool WaitFor(std::chrono::duration<Rep, Period> timeout) const {
    std::unique_lock lock(mutex_);
    return done_changed_.wait_for(lock, timeout, [this] { return done_; });
  }
  // Runs at once when already done.
  void Then(std::function<void()> callback) {
    {
      std::lock_guard lock(mutex_);
      if (!done_) {
        callbacks_.push_back(std::move(callback));
        return;
      }
    }
    callback();
  }

  // The first completion wins; later ones are ignored.
  bool Complete(T value) { return Finish(std::move(value), {}); }
  bool Fail(HubError error) { return Finish(std::nullopt, std::move(error)); }

 private:
  bool Finish(std::optional<T> value, HubError error) {
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      if (done_) return false;
      done_ = true;
      value_ = std::move(value);
      error_ = std::move(error);
      callbacks.swap(callbacks_);
    }
    done_changed_.notify_all();
    for (auto& callback : callbacks) callback();
    return true;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable done_changed_;
  bool done_ = false;
  std::optional<T> value_;
  HubError error_;
  std::vector<std::function<void()>> callbacks_;
};

// Completion without a value: disposal and the end of the stream.
using HubSignal = HubCall<bool>;

}  // namespace ServiceDefinition
