// Constants shared by both ends of the hub contract. The client reads none of them directly;
// the hub uses MaxText and MemberMax, and GameStatus the life-time values.
#pragma once

#include <cstdint>

namespace ServiceDefinition {

struct Config {
  static constexpr bool TestDatabase = false;
  static constexpr bool TestMark = false;
  static constexpr bool UseDebugLog = true;
  // Longest text any call may carry.
  static constexpr int32_t MaxText = 2000;
};

struct Define {
  static constexpr int32_t MemberMax = 2;
  static constexpr char SplitId = '_';
};

}  // namespace ServiceDefinition

// Seconds, as the hub's clocks count them.
struct LifeTimeSetting {
  static constexpr float OnePlayTime = 30.0f;
  static constexpr float NextRoundWaitTime = 7.0f;
  static constexpr float ReadyMaxWait = 10.0f;
  static constexpr float AutoCommandWaitMin = 0.35f;
  static constexpr float TimeRate = 1.0f;
  static constexpr float LoopThreadTime = 0.015f;
  static float DisconnectWaitMax() { return 24.0f; }
  // Move time by rule: 1 and 2 are the longer clocks, every other rule the standard one.
  static float GetOnePlayTime(int32_t rule) {
    if (rule == 1) return 60.0f;
    if (rule == 2) return 90.0f;
    return OnePlayTime;
  }
};
