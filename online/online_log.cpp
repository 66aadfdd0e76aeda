/*
 * Collects diagnostic text, a disconnect count and a list of timings in function-local statics
 * that the static methods share without a lock. The timing list is an optional that stays empty
 * until the first Reset, and AddUseTime drops its values until then. GetIntentionalDelayCheck
 * turns the collected timings into a report and empties the list.
 */
#include "online/online_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "online/online_game_parameter.h"

namespace {

std::string& Text() {
  static std::string text;
  return text;
}
int& DisconnectCount() {
  static int count = 0;
  return count;
}
std::optional<std::vector<float>>& Times() {
  static std::optional<std::vector<float>> times;
  return times;
}

std::string LocalTimeText() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's own struct, where localtime would share one static buffer
  // between threads.
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &local);
  return buffer;
}

std::string TwoDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

}  // namespace

void OnlineLog::Add(const std::string& text, int spot, bool date) {
  std::string time = date ? LocalTimeText() : "";
  // Without a date the time is empty but its leading space stays: "join" with spot 2 gives "join
  // spot2 ", and the next entry continues on the same line.
  std::string entry = spot != 0 ? text + " spot" + std::to_string(spot) + " " + time : text + " " + time;
  Text() += entry;
  if (date) Text() += "\n";
}

void OnlineLog::Reset() {
  Text().clear();
  DisconnectCount() = 0;
  Times().emplace();
}

void OnlineLog::AddUseTime(float useTime) {
  // Both bounds are exclusive, so 0 and 30 themselves are dropped.
  if (useTime > 0 && useTime < 30 && Times()) Times()->push_back(useTime);
}

std::string OnlineLog::GetIntentionalDelayCheck() {
  auto& times = Times();
  if (!times || times->size() <= 4) return "";
  double sum = 0;
  for (float t : *times) sum += t;
  double average = sum / static_cast<double>(times->size());
  // With a limit of 2, the timings 1, 2, 3, 4 and 5 average 3.00 and are reported; with a limit of
  // 3 they are not, as the average must exceed it.
  if (!(OnlineGameParameter::IntentionalDelayCheck > 0 && average > OnlineGameParameter::IntentionalDelayCheck))
    return "";
  std::string values;
  for (size_t i = 0; i < times->size(); ++i) {
    if (i > 0) values += ",\n";
    values += TwoDecimals((*times)[i]);
  }
  std::string report = "average " + TwoDecimals(average) + "\ncount " + std::to_string(times->size()) + "\n\n" + values;
  // The list is emptied after the report has been built from it, so the same timings are not
  // reported twice.
  times.emplace();
  return report;
}

std::string OnlineLog::GetLogText() { return Text(); }
void OnlineLog::AddWifiDisconnectCount() { ++DisconnectCount(); }
int OnlineLog::WifiDisconnectCount() { return DisconnectCount(); }
const std::optional<std::vector<float>>& OnlineLog::UseTimeList() { return Times(); }

std::string OnlineLog::NetworkReachabilityJp(engine::NetworkReachability networkReachability) {
  switch (networkReachability) {
    case engine::NetworkReachability::NotReachable: return "未接続";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "モバイル通信";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "Wi-Fi";
  }
  return "不明";
}
