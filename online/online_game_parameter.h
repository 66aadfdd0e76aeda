// Tuning values of the online transport. Only FRCheckAlive, RunJoinRetryMax, ShutdownType and
// IntentionalDelayCheck are read by the game; the others are kept so one settings text can carry
// every value in its fixed order.
#pragma once

#include <cstdint>
#include <string>

class OnlineGameParameter {
 public:
  static inline float FRCommand = 2.0f;
  static inline float ReconnectDialogWait = 1.0f;
  static inline float connectStateThrottleTime = 0.5f;
  static inline float ClientTimeOut = 60.0f;
  static inline int32_t WifiDisconnectMax = 3;
  static inline float ClientTimeForceReconectRate = 1.2f;
  static inline float ForceReconnectIntervalTime = 3.0f;
  // Seconds of check-alive silence after which the room reports CheckAliveDelay; 0 or less: never.
  static inline float FRCheckAlive = 10.0f;
  static inline float StampIntervalTime = 3.0f;
  // A failed join whose try count (from 0) has reached this is reported instead of retried.
  static inline int32_t RunJoinRetryMax = 2;
  // 0: a released channel is wound down in the background; anything else closes it at once.
  static inline int32_t ShutdownType = 0;
  static inline float CardRecieveEffectActive = 0.4f;
  static inline int32_t CombinationCounterCheck = 0;
  // Average timing above which OnlineLog reports; 0 or less: off.
  static inline float IntentionalDelayCheck = 0.0f;

  static inline std::string SettingString;
  static constexpr char SplitChar = '_';

  // Takes values by position from a '_'-separated text; a piece that does not parse, or an
  // empty one, keeps its value, and pieces past the last position are ignored.
  static void SetInfo(const std::string& value);
};
