// The app's own device identifier: the platform's unique identifier, read once per install and
// kept in the store, so analytics hits and attribution name the same device for ever after.
#pragma once

#include <string>

class DeviceIdentifierCustom {
 public:
  static constexpr const char* AnalyticsDeviceIdentifierSave = "AnalyticsDeviceIdentifierSave";

  // The stored text, empty when absent; setting it does not save the store.
  static std::string AnalyticsDeviceIdentifier();
  static void SetAnalyticsDeviceIdentifier(const std::string& value);
  // The stored identifier; on first use the platform's unique identifier, stored and saved.
  static std::string DeviceIdentifier();
};
