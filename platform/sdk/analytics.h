// The mobile analytics stand-in: a dependency check that answers available, unavailable or
// never; the collection switch; user properties, the user id and events. Everything is kept in
// memory for tests and, when a file is given, appended there as JSON lines for people to read,
// with the user id masked so the file never holds it in the clear. Nothing leaves the machine.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/callback_thread.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The standard names the game uses.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
inline constexpr const char* kEventLogin = "login";

struct AnalyticsRecord {
  enum class Kind { Collection, UserProperty, UserId, Event };
  Kind kind = Kind::Event;
  std::string name;   // property or event name
  std::string value;  // "true"/"false", the property value, the user id
  std::vector<std::pair<std::string, std::string>> parameters;
  bool collected = true;  // false for an event logged while collection was off
};

// "****" and the last four characters; four or fewer are all stars.
std::string MaskId(const std::string& id);

class Analytics {
 public:
  struct Options {
    const engine::Clock* clock = nullptr;
    Delivery delivery = Delivery::SdkThread;
    std::filesystem::path recordFile;  // empty: memory only
    std::function<std::string(const std::string&)> maskUserId = MaskId;
  };
  Analytics() : Analytics(Options{}) {}
  explicit Analytics(Options options);
  ~Analytics();

  CallbackThread& callbacks() { return callbacks_; }
  // The default file: "analytics.jsonl" in the data folder.
  static std::filesystem::path DefaultRecordFile();

  // How the next checks answer: a status after a delay, or never (nullopt).
  void ScriptDependencyCheck(std::optional<DependencyStatus> status, double delaySeconds = 0);
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserId(const std::string& userId);
  void LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});

  std::vector<AnalyticsRecord> records() const;
  // The collected events of that name.
  int EventCount(const std::string& name) const;
  void Shutdown();

 private:
  void Record(AnalyticsRecord record);

  Options options_;
  CallbackThread callbacks_;
  mutable std::mutex mutex_;
  std::optional<DependencyStatus> checkAnswer_ = DependencyStatus::Available;
  double checkDelay_ = 0;
  bool collection_ = true;
  bool fileFailed_ = false;
  std::vector<AnalyticsRecord> records_;
};

}  // namespace sdk
