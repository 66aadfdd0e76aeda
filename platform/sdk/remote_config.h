// The remote-configuration stand-in: fetch-and-activate answers success or failure after a
// scripted delay, or never; the values a fetch brings are scripted or read from a local file of
// "key = integer" lines, and become active only on a successful fetch. Reads fall back to the
// defaults, then to 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/sdk/callback_thread.h"

namespace sdk {

class RemoteConfig {
 public:
  enum class FetchOutcome { Success, Failure, NeverAnswers };
  struct Options {
    const engine::Clock* clock = nullptr;
    Delivery delivery = Delivery::SdkThread;
  };
  RemoteConfig() : RemoteConfig(Options{}) {}
  explicit RemoteConfig(Options options);
  ~RemoteConfig();

  CallbackThread& callbacks() { return callbacks_; }
  // "remote_config.txt" in the data folder.
  static std::filesystem::path DefaultValuesFile();

  void SetDefaults(std::map<std::string, std::int64_t> defaults);
  void ScriptFetch(FetchOutcome outcome, double delaySeconds = 0);
  // What the next successful fetch brings.
  void SetServerValues(std::map<std::string, std::int64_t> values);
  // Reads server values from a file: one "key = integer" a line, "#" starts a comment. A line
  // that is not of that form is logged and skipped. A missing file brings no values; false then.
  bool LoadServerValues(const std::filesystem::path& file);

  // done(true) once the fetched values are active; done(false) on failure (the active values
  // stay as they were). A fetch scripted never to answer never calls done.
  void FetchAndActivate(std::function<void(bool)> done);
  std::int64_t GetLong(const std::string& key) const;
  bool activated() const;
  void Shutdown();

 private:
  CallbackThread callbacks_;
  mutable std::mutex mutex_;
  FetchOutcome outcome_ = FetchOutcome::Success;
  double delay_ = 0;
  std::map<std::string, std::int64_t> defaults_, server_, active_;
  bool activated_ = false;
};

}  // namespace sdk
