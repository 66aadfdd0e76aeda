// The install-attribution stand-in: it takes the developer key, the app id, the start and the
// customer user id, and records each call in order; nothing is sent anywhere.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class Attribution {
 public:
  struct Call {
    std::string name;  // "SetDeveloperKey", "SetAppId", "Init", "Start", "SetCustomerUserId"
    std::string value;
    bool operator==(const Call&) const = default;
  };

  void SetDeveloperKey(const std::string& key);
  void SetAppId(const std::string& appId);
  void Init(const std::string& developerKey);
  // Starting without a developer key is logged and ignored, as the real SDK refuses it.
  void Start();
  void SetCustomerUserId(const std::string& id);

  std::vector<Call> calls() const;
  bool started() const;
  std::string customerUserId() const;
  std::string appId() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::string developerKey_, appId_, customerUserId_;
  bool started_ = false;
};

}  // namespace sdk
