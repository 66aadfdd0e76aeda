/*
 * Keeps three maps: defaults, the server's values, and the active ones that a successful fetch
 * copies from the server's. Setters and the file loader only prepare the first two;
 * FetchAndActivate posts the copy to the callback thread, and GetLong reads active before
 * defaults. One mutex guards the maps and the script, since callbacks may run on another thread.
 */
#include "platform/sdk/remote_config.h"

#include <charconv>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/sdk/data_folder.h"
#include "platform/store/prefs_file.h"

namespace sdk {

namespace {

// Carriage returns count as blanks, so files with Windows line ends parse as well.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

RemoteConfig::RemoteConfig(Options options) : callbacks_("remote config sdk", options.clock, options.delivery) {}

// Queued fetches hold a bare this, so the worker is stopped before the mutex and maps are
// destroyed; callbacks_, declared first, would by itself go last.
RemoteConfig::~RemoteConfig() { Shutdown(); }

void RemoteConfig::Shutdown() { callbacks_.Shutdown(); }

std::filesystem::path RemoteConfig::DefaultValuesFile() { return DataFolder() / "remote_config.txt"; }

void RemoteConfig::SetDefaults(std::map<std::string, std::int64_t> defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void RemoteConfig::ScriptFetch(FetchOutcome outcome, double delaySeconds) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
  delay_ = delaySeconds;
}

void RemoteConfig::SetServerValues(std::map<std::string, std::int64_t> values) {
  std::lock_guard lock(mutex_);
  server_ = std::move(values);
}

bool RemoteConfig::LoadServerValues(const std::filesystem::path& file) {
  store::FileRead read = store::ReadWholeFile(file);
  if (read.status != store::ReadStatus::Ok) {
    // A missing file is an ordinary case and gives no log line.
    if (read.status == store::ReadStatus::Unreadable)
      engine::Log::Warning("remote config sdk: cannot read " + file.string() + " (" + read.error + ")");
    return false;
  }
  std::istringstream in(read.bytes);
  std::map<std::string, std::int64_t> values;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string body = Trim(line.substr(0, line.find('#')));
    if (body.empty()) continue;
    size_t eq = body.find('=');
    std::string key = eq == std::string::npos ? "" : Trim(body.substr(0, eq));
    std::string text = eq == std::string::npos ? "" : Trim(body.substr(eq + 1));
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" stops at x and is skipped, as is a value beyond
    // 64 bits or one with a leading plus.
    if (key.empty() || text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      engine::Log::Warning("remote config sdk: " + file.string() + ":" + std::to_string(number) +
                           ": not \"key = integer\", skipped");
      continue;
    }
    // When a key is repeated, the last valid line wins.
    values[key] = value;
  }
  // Replaces the whole earlier set, even with an empty one if no line was valid. The setter takes
  // the lock itself, so it must not be held here.
  SetServerValues(std::move(values));
  return true;
}

void RemoteConfig::FetchAndActivate(std::function<void(bool)> done) {
  FetchOutcome outcome;
  double delay;
  {
    // The script is fixed at the call; a later ScriptFetch does not alter a fetch already waiting.
    std::lock_guard lock(mutex_);
    outcome = outcome_;
    delay = delay_;
  }
  if (outcome == FetchOutcome::NeverAnswers) return;
  callbacks_.Post(
      [this, outcome, done = std::move(done)] {
        bool ok = outcome == FetchOutcome::Success;
        if (ok) {
          std::lock_guard lock(mutex_);
          // The server values are read at delivery, so a set replaced during the delay is the one
          // activated. Keys it lacks fall back to the defaults, whatever an earlier fetch brought.
          active_ = server_;
          activated_ = true;
        }
        // Called after the lock is released, so done may call GetLong without deadlock.
        if (done) done(ok);
      },
      delay);
}

std::int64_t RemoteConfig::GetLong(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return 0;
}

bool RemoteConfig::activated() const {
  std::lock_guard lock(mutex_);
  return activated_;
}

}  // namespace sdk
