// A diagnostic text about the online connection, kept in memory for the run: time-stamped lines
// from failed joins and ready errors, cleared when a match is made, and a list of timings with
// an average check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/application.h"

class OnlineLog {
 public:
  // spot 0: "text time"; otherwise "text spotN time". With date the entry ends its line.
  static void Add(const std::string& text, int spot, bool date);
  // Empty text, no disconnects counted, a new empty timing list.
  static void Reset();
  // Keeps timings between 0 and 30 seconds, once a list exists.
  static void AddUseTime(float useTime);
  // A report of the timings when there are more than four and their average is above
  // OnlineGameParameter::IntentionalDelayCheck (then the list starts again); else "".
  static std::string GetIntentionalDelayCheck();
  static std::string GetLogText();
  static void AddWifiDisconnectCount();
  static int WifiDisconnectCount();
  static std::string NetworkReachabilityJp(engine::NetworkReachability networkReachability);
  // For tests: the timing list as it stands (none before the first Reset).
  static const std::optional<std::vector<float>>& UseTimeList();
};
