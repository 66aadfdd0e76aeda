// Age timer of a reply: lets a caller ask how much of a server-given wait is left.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace Tarvo3::Mvc::Core {

class RestData {
 public:
  // Real seconds since start-up; the engine installs its own clock at start, tests a fake one.
  using Clock = std::function<float()>;
  static void SetClock(Clock clock) { ClockRef() = std::move(clock); }
  static float Now() { return ClockRef()(); }

  RestData() : updateRealtimeSinceStartup(Now()) {}

  float Span() const { return Now() - updateRealtimeSinceStartup; }

  float GetRest(float restTime) const {
    if (restTime <= 0) return 0;
    float rest = restTime - Span();
    return rest <= 0 ? 0 : rest;
  }

  float updateRealtimeSinceStartup;

 private:
  static Clock& ClockRef() {
    static Clock clock = [] {
      static const auto start = std::chrono::steady_clock::now();
      return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    };
    return clock;
  }
};

}  // namespace Tarvo3::Mvc::Core
