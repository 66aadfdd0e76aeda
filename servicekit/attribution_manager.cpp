#include "servicekit/attribution_manager.h"

#include <sstream>

#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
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

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::shared_ptr<AttributionManager> LoadAsset() {
  auto text = engine::Resources::ReadText(AttributionManager::kResourcePath);
  return text ? AttributionManager::Parse(*text) : std::make_shared<AttributionManager>();
}

}  // namespace

std::shared_ptr<AttributionManager> AttributionManager::Parse(const std::string& text) {
  auto manager = std::make_shared<AttributionManager>();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? "" : Trim(line.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
    if (key == "attributionKey") manager->_attributionKey = value;
    else if (key == "android") manager->_appId.android = value;
    else if (key == "ios") manager->_appId.ios = value;
    else engine::Log::Error("AttributionManager: line " + std::to_string(number) + " is not understood; skipped");
  }
  return manager;
}

std::shared_ptr<AttributionManager> AttributionManager::Instace() {
  auto& slot = Slot();
  if (!slot) {
    if (!engine::Resources::Has(kResourcePath)) engine::Resources::Register<AttributionManager>(kResourcePath, LoadAsset);
    slot = engine::Resources::Load<AttributionManager>(kResourcePath);
    if (!slot) slot = LoadAsset();
  }
  return slot;
}

void AttributionManager::SetInstace(std::shared_ptr<AttributionManager> manager) { Slot() = std::move(manager); }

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
