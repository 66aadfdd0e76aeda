// Starts install attribution once after the first scene has loaded, naming this install by the
// app's own device identifier. The developer key and app ids come from the settings asset
// "AttributionManager" ("attributionKey = ...", "android = ...", "ios = ..." lines).
#pragma once

#include <memory>
#include <string>

namespace sdk {
class Attribution;
}

namespace Tarvo {

class AttributionManager {
 public:
  struct Environment {
    std::string android;
    std::string ios;
    const std::string& AppId() const { return android; }
  };

  static constexpr const char* kResourcePath = "AttributionManager";
  static constexpr const char* DeviceUniqueIdentifierKey = "Tarvo.AttributionManager.DeviceUniqueIdentifier";

  std::string _attributionKey;
  Environment _appId;

  // The asset, loaded on first use and again once it has gone.
  static std::shared_ptr<AttributionManager> Instace();
  static void SetInstace(std::shared_ptr<AttributionManager> manager);
  static std::shared_ptr<AttributionManager> Parse(const std::string& text);

  // The after-first-scene hook: key, app id, start, customer user id. Without an installed
  // attribution stand-in it only logs.
  static void Initialize();
  // Registers Initialize with the engine's after-first-scene phase.
  static void Register();
  // The stored identifier; made from DeviceIdentifierCustom on first use and saved.
  static std::string DeviceUniqueIdentifier();
};

}  // namespace Tarvo
