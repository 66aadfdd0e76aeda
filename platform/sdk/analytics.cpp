/*
 * Keeps each analytics call as a record in memory and, when a record file is set, appends the
 * collected ones there as one JSON line each. The setters and LogEvent build a record and pass it
 * to Record, which does both on the caller's thread under mutex_. Only dependency checks go
 * through the callback queue. mutex_ is not recursive, so code that holds it must not call a
 * method that locks it.
 */
#include "platform/sdk/analytics.h"

#include <chrono>
#include <ctime>

#include "platform/engine/log.h"
#include "platform/sdk/data_folder.h"
#include "platform/store/prefs_file.h"
#include "platform/sdk/json_line.h"

namespace sdk {

namespace {

const char* KindName(AnalyticsRecord::Kind kind) {
  switch (kind) {
    case AnalyticsRecord::Kind::Collection: return "collection";
    case AnalyticsRecord::Kind::UserProperty: return "user_property";
    case AnalyticsRecord::Kind::UserId: return "user_id";
    case AnalyticsRecord::Kind::Event: return "event";
  }
  return "?";
}

// Wall-clock time, not options_.clock, so a fake clock does not change the file's time stamps. The
// text is 20 characters and its terminator, which fits the buffer.
std::string UtcNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

// Counts bytes: "abcd" becomes "****" and "player42" becomes "****er42". An empty id stays empty.
std::string MaskId(const std::string& id) {
  if (id.empty()) return id;
  if (id.size() <= 4) return std::string(id.size(), '*');
  return "****" + id.substr(id.size() - 4);
}

Analytics::Analytics(Options options)
    : options_(std::move(options)), callbacks_("analytics sdk", options_.clock, options_.delivery) {
  // A caller can pass an empty function over the default, and calling that in Record would throw.
  if (!options_.maskUserId) options_.maskUserId = MaskId;
}

Analytics::~Analytics() { Shutdown(); }

// Drops dependency answers still queued, so their done is never called. Recording does not use the
// queue and goes on working.
void Analytics::Shutdown() { callbacks_.Shutdown(); }

std::filesystem::path Analytics::DefaultRecordFile() { return DataFolder() / "analytics.jsonl"; }

// Affects only checks started afterwards; one already posted carries its own status and delay.
void Analytics::ScriptDependencyCheck(std::optional<DependencyStatus> status, double delaySeconds) {
  std::lock_guard lock(mutex_);
  checkAnswer_ = status;
  checkDelay_ = delaySeconds;
}

// The script is copied under the lock and posted after it is released: with inline delivery and no
// delay, done runs inside Post and may call back into this object.
void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  std::optional<DependencyStatus> answer;
  double delay;
  {
    std::lock_guard lock(mutex_);
    answer = checkAnswer_;
    delay = checkDelay_;
  }
  if (!answer) return;  // a check that never answers: the caller's deadline must cover it
  DependencyStatus status = *answer;
  callbacks_.Post([status, done = std::move(done)] {
    if (done) done(status);
  }, delay);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
  }
  // Marked as collected even when switching off, so the file shows where collection stopped.
  Record(AnalyticsRecord{AnalyticsRecord::Kind::Collection, "collection", enabled ? "true" : "false", {}, true});
}

bool Analytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collection_;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  Record(AnalyticsRecord{AnalyticsRecord::Kind::UserProperty, name, value, {}, true});
}

void Analytics::SetUserId(const std::string& userId) {
  Record(AnalyticsRecord{AnalyticsRecord::Kind::UserId, "user_id", userId, {}, true});
}

void Analytics::LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
  // The switch is read once, here; turning collection on later does not change records already
  // made.
  Record(AnalyticsRecord{AnalyticsRecord::Kind::Event, name, "", std::move(parameters), collectionEnabled()});
}

void Analytics::Record(AnalyticsRecord record) {
  std::lock_guard lock(mutex_);
  // Stored before the file checks, with the user id unmasked, so records() also holds what the
  // file leaves out.
  records_.push_back(record);
  // Events that collection would not send stay out of the file, as they would stay off the wire.
  if (options_.recordFile.empty() || !record.collected) return;
  std::vector<std::pair<std::string, std::string>> fields{{"time", UtcNow()}, {"kind", KindName(record.kind)}};
  if (record.kind != AnalyticsRecord::Kind::UserId) fields.emplace_back("name", record.name);
  if (record.kind != AnalyticsRecord::Kind::Event)
    fields.emplace_back("value", record.kind == AnalyticsRecord::Kind::UserId ? options_.maskUserId(record.value)
                                                                               : record.value);
  // The prefix keeps a parameter named "time" or "name" apart from the fixed fields.
  for (const auto& [k, v] : record.parameters) fields.emplace_back("param." + k, v);
  std::error_code ec;
  // The error_code form does not throw; if the folder is missing, the append below reports the
  // failure.
  std::filesystem::create_directories(options_.recordFile.parent_path(), ec);
  std::string error;
  // Each record tries the append again, even after a failure; the flag silences only the warning.
  if (!store::AppendToFile(options_.recordFile, JsonLine(fields) + "\n", &error) && !fileFailed_) {
    // Said once: the records stay in memory and the game goes on.
    fileFailed_ = true;
    engine::Log::Warning("analytics sdk: cannot write " + options_.recordFile.string() + " (" + error + ")");
  }
}

std::vector<AnalyticsRecord> Analytics::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

int Analytics::EventCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : records_)
    if (r.kind == AnalyticsRecord::Kind::Event && r.collected && r.name == name) ++n;
  return n;
}

}  // namespace sdk
