/*
 * Keeps one identifier in the store and fills it in when it is missing.
 */
#include "servicekit/device_identifier_custom.h"

#include "platform/engine/application.h"
#include "platform/store/prefs.h"

std::string DeviceIdentifierCustom::AnalyticsDeviceIdentifier() {
  return store::Prefs::GetString(AnalyticsDeviceIdentifierSave);
}

void DeviceIdentifierCustom::SetAnalyticsDeviceIdentifier(const std::string& value) {
  store::Prefs::SetString(AnalyticsDeviceIdentifierSave, value);
}

// An empty stored text counts as missing, so if the platform gives an empty identifier, the next
// call asks again.
std::string DeviceIdentifierCustom::DeviceIdentifier() {
  if (AnalyticsDeviceIdentifier().empty()) {
    SetAnalyticsDeviceIdentifier(engine::SystemInfo::deviceUniqueIdentifier());
    store::Prefs::Save();
  }
  return AnalyticsDeviceIdentifier();
}
