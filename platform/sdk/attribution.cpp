/*
 * Keeps a call log and the latest values under one mutex, so a reader never sees a logged setter
 * without its value. A key from SetDeveloperKey or Init has to be in place before Start can set
 * the started flag.
 */
#include "platform/sdk/attribution.h"

#include "platform/engine/log.h"

namespace sdk {

void Attribution::SetDeveloperKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  calls_.push_back({"SetDeveloperKey", key});
  developerKey_ = key;
}

void Attribution::SetAppId(const std::string& appId) {
  std::lock_guard lock(mutex_);
  calls_.push_back({"SetAppId", appId});
  appId_ = appId;
}

// Stores the key just as SetDeveloperKey does and starts nothing; only the recorded name differs.
void Attribution::Init(const std::string& developerKey) {
  std::lock_guard lock(mutex_);
  calls_.push_back({"Init", developerKey});
  developerKey_ = developerKey;
}

void Attribution::Start() {
  std::lock_guard lock(mutex_);
  // Logged before the key check, so a refused start still appears in calls().
  calls_.push_back({"Start", ""});
  if (developerKey_.empty()) {
    engine::Log::Warning("attribution sdk: start without a developer key ignored");
    return;
  }
  started_ = true;
}

void Attribution::SetCustomerUserId(const std::string& id) {
  std::lock_guard lock(mutex_);
  calls_.push_back({"SetCustomerUserId", id});
  customerUserId_ = id;
}

std::vector<Attribution::Call> Attribution::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool Attribution::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::string Attribution::customerUserId() const {
  std::lock_guard lock(mutex_);
  return customerUserId_;
}

std::string Attribution::appId() const {
  std::lock_guard lock(mutex_);
  return appId_;
}

}  // namespace sdk
