/*
 * Loads the attribution settings and starts the attribution SDK with them. Register hooks
 * Initialize to the engine's load phase; Initialize takes the SDK, reads the settings through
 * Instace, and ends by handing over the stored identifier. The settings object is shared in one
 * slot, filled by the first Instace call or by SetInstace.
 */
#include "servicekit/attribution_manager.h"

#include <sstream>

#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "servicekit/setting_lines.h"
#include "platform/engine/resources.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "servicekit/device_identifier_custom.h"

namespace Tarvo {

namespace {

std::shared_ptr<AttributionManager>& Slot() {
  static std::shared_ptr<AttributionManager> manager;
  return manager;
}

// Never returns null: without the asset text it gives an object whose key and ids are empty.
std::shared_ptr<AttributionManager> LoadAsset() {
  auto text = engine::Resources::ReadText(AttributionManager::kResourcePath);
  return text ? AttributionManager::Parse(*text) : std::make_shared<AttributionManager>();
}

}  // namespace

// Keys must match exactly. An unknown key is logged with its line number and skipped, and when a
// key is repeated the last line wins.
std::shared_ptr<AttributionManager> AttributionManager::Parse(const std::string& text) {
  auto manager = std::make_shared<AttributionManager>();
  ForEachSettingLine(text, [&manager](const SettingLine& s) {
    if (s.key == "attributionKey") manager->_attributionKey = s.value;
    else if (s.key == "android") manager->_appId.android = s.value;
    else if (s.key == "ios") manager->_appId.ios = s.value;
    else engine::Log::Error("AttributionManager: line " + std::to_string(s.number) + " is not understood; skipped");
  });
  return manager;
}

std::shared_ptr<AttributionManager> AttributionManager::Instace() {
  auto& slot = Slot();
  if (!slot) {
    // The loader is registered only when the path has none yet, so one registered earlier stays in
    // use.
    if (!engine::Resources::Has(kResourcePath)) engine::Resources::Register<AttributionManager>(kResourcePath, LoadAsset);
    slot = engine::Resources::Load<AttributionManager>(kResourcePath);
    if (!slot) slot = LoadAsset();
  }
  return slot;
}

// Passing null empties the slot, so the next Instace call loads the asset again.
void AttributionManager::SetInstace(std::shared_ptr<AttributionManager> manager) { Slot() = std::move(manager); }

// Keeps its own copy under its own key, so a later change to the identifier in
// DeviceIdentifierCustom does not reach attribution once this one is stored.
std::string AttributionManager::DeviceUniqueIdentifier() {
  if (store::Prefs::GetString(DeviceUniqueIdentifierKey).empty()) {
    store::Prefs::SetString(DeviceUniqueIdentifierKey, DeviceIdentifierCustom::DeviceIdentifier());
    store::Prefs::Save();
  }
  return store::Prefs::GetString(DeviceUniqueIdentifierKey);
}

void AttributionManager::Initialize() {
  std::shared_ptr<sdk::Attribution> sdk = sdk::SdkServices::Installed().attribution;
  if (!sdk) {
    engine::Log::Warning("AttributionManager: no attribution SDK is installed; attribution does not start");
    return;
  }
  auto settings = Instace();
  sdk->SetDeveloperKey(settings->_attributionKey);
  sdk->SetAppId(settings->_appId.AppId());
  sdk->Init(settings->_attributionKey);
  sdk->Start();
  sdk->SetCustomerUserId(DeviceUniqueIdentifier());
}

void AttributionManager::Register() { engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene, &AttributionManager::Initialize); }

}  // namespace Tarvo
