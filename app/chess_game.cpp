// The game. `chess-game --headless --frames N` runs the scenes with the stored settings and no
// window for N frames; without --headless the same scenes play in a window (until it is closed,
// or for N frames when --frames is given). `--scene NAME` boots that scene in place of the default
// one, a developer entry such as `--scene ReferenceBoard`. `--offline` starts as a device without
// a connection would: no back-end calls reach out and no app-open ad is loaded.
// `--install-referrer TEXT` makes the install-referrer plug-in answer with TEXT (clicked and
// installed now), as the store would for an install from a campaign link; without it the plug-in
// is missing, as on a device that has none. `--hub HOST:PORT` sends every online match to that
// hub, whichever server number the back-end names.
// Developer entries for trying online play without hands (scenes/developer_play.h):
// `--online random|create:CODE|join:CODE` starts that match once the title is up, and
// `--moves e2e4,e7e5,...` plays the listed moves of the local colour in the online game. Headless,
// such a game keeps its frames to real time and quits a few seconds after the online game ends.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame/main_manager.h"
#include "frame/save_data.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/system_facts.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/scene.h"
#include "platform/sdk/android_bridge.h"
#include "platform/sdk/android_plugins.h"
#include "platform/sdk/data_folder.h"
#include "platform/sdk/device_identifier.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "online/hub_client_initializer.h"
#include "online/online_play_link.h"
#include "platform/engine/resources.h"
#include "scenes/developer_play.h"
#include "scenes/scene_list.h"
#include "servicekit/account_deletion_manager.h"
#include "servicekit/ad_house_network.h"
#include "servicekit/ad_manager.h"
#include "servicekit/attribution_manager.h"
#include "servicekit/hub_address.h"
#include "servicekit/message_pack_serializer.h"
#include "servicekit/url.h"

namespace {

struct GameOptions {
  bool headless = false;
  long frames = 600;
  bool framesGiven = false;
  std::string store;  // empty: the user's data folder
  std::string backend;  // empty: the address in the endpoint asset
  std::string scene;    // a developer entry: boot this scene instead of the default
  bool offline = false;
  std::optional<std::string> installReferrer;
  std::optional<std::string> hub;  // none: the hub servers that the back-end names
  std::optional<developer_play::OnlineEntry> online;
  std::vector<developer_play::ListedMove> moves;
  bool help = false;
  std::string error;
};

GameOptions ParseOptions(const std::vector<std::string>& args) {
  GameOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--help") {
      options.help = true;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames" && hasValue) {
      char* end = nullptr;
      options.frames = std::strtol(args[++i].c_str(), &end, 10);
      options.framesGiven = true;
      if (!end || *end || options.frames < 0) options.error = "--frames needs a whole number";
    } else if (a == "--store" && hasValue) {
      options.store = args[++i];
    } else if (a == "--backend" && hasValue) {
      options.backend = args[++i];
    } else if (a == "--offline") {
      options.offline = true;
    } else if (a == "--scene" && hasValue) {
      options.scene = args[++i];
    } else if (a == "--install-referrer" && hasValue) {
      options.installReferrer = args[++i];
    } else if (a == "--hub" && hasValue) {
      options.hub = args[++i];
    } else if (a == "--online" && hasValue) {
      options.online = developer_play::ParseOnline(args[++i]);
      if (!options.online) options.error = "--online needs random, create:CODE or join:CODE";
    } else if (a == "--moves" && hasValue) {
      auto moves = developer_play::ParseMoves(args[++i]);
      if (moves) options.moves = std::move(*moves);
      else options.error = "--moves needs moves such as e2e4,e7e5 (a promotion as e7e8q)";
    } else {
      options.error = "unknown option " + a;
    }
  }
  return options;
}

// The ad network behind the ads stand-in: house ads from the back-end, or from the local file
// when the game runs offline. Switch the network here.
std::shared_ptr<sdk::AdNetwork> ChooseAdNetwork(bool offline) {
  return Tarvo::Ad::MakeAdNetwork(offline ? "local" : "house", engine::Resources::AssetRoot());
}

// The stand-ins of the mobile SDKs and the platform's device facts; nothing leaves the machine.
void InstallPlatform(bool offline, const std::optional<std::string>& installReferrer) {
  const std::filesystem::path data = sdk::DataFolder();
  sdk::SdkServices::Install(sdk::MakeDesktopSdks(ChooseAdNetwork(offline), data));
  // The machine the game runs on, not the phone the engine's defaults describe.
  const desktop::SystemFacts facts = desktop::ReadSystemFacts();
  engine::SystemInfo::Set(sdk::DeviceIdentifier::Read(data / "device_id"), facts.deviceModel, facts.operatingSystem, 0);
  sdk::AndroidBridge& bridge = sdk::AndroidBridge::Instance();
  sdk::InstallPlayerActivity(bridge);
  sdk::InstallAdvertisingIdService(bridge, engine::SystemInfo::deviceUniqueIdentifier());
  Tarvo::Ad::AdManager::SetAdvertisingIdReader([] {
    sdk::AndroidBridge& b = sdk::AndroidBridge::Instance();
    sdk::JavaValue activity = b.GetStatic(sdk::kPlayerClass, sdk::kCurrentActivityField);
    auto info = b.CallStaticAs<std::shared_ptr<sdk::JavaObject>>(sdk::kAdvertisingIdClientClass, sdk::kGetAdvertisingIdInfo, {activity});
    return info->CallAs<std::string>("getId");
  });
  if (installReferrer) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    sdk::InstallInstallReferrerPlugin(bridge, sdk::InstallReferrerDetails{*installReferrer, now, now});
  }
  if (offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
}

// Every load hook by its phase.
void RegisterLoadHooks() {
  AccountDeletionManagerBase::RegisterLoadHook();
  MessagePackInitialize::Register();
  engine::LoadHooks::Register(engine::LoadPhase::BeforeFirstScene, &ServiceDefinition::HubClientInitializer::Register);
  engine::LoadHooks::Register(engine::LoadPhase::BeforeFirstScene, &OnlinePlayHooks::Install);
  MainManager::Register();
  Tarvo::Ad::AdManager::Register();
  Tarvo::AttributionManager::Register();
}

constexpr const char* kUsage =
    "usage: chess-game [--headless] [--frames N] [--store FILE] [--backend URL] [--hub HOST:PORT]\n"
    "                  [--scene NAME] [--offline] [--install-referrer TEXT]\n"
    "  developer entries, to try online play without hands:\n"
    "    --online random|create:CODE|join:CODE   start that match once the title is up\n"
    "    --moves e2e4,e7e5,...                   play the local colour's moves of the list\n";

int RunGame(const GameOptions& options) {
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "chess-game: " << options.error << "\n" << kUsage;
    return 2;
  }
  if (!options.backend.empty() && !Tarvo::Url::UseBackend(options.backend)) {
    std::cerr << "chess-game: --backend needs an http(s) address such as http://127.0.0.1:18080\n";
    return 2;
  }
  if (options.hub) {
    auto hub = Tarvo::NormalizeHubAddress(*options.hub);
    if (!hub || !Tarvo::Url::UseHub(*hub)) {
      std::cerr << "chess-game: --hub needs HOST:PORT such as 127.0.0.1:50051\n";
      return 2;
    }
  }
  store::Prefs::Open(options.store.empty() ? store::Prefs::DefaultPath() : std::filesystem::path(options.store));
  engine::Engine eng;
  SaveData::systemLanguageIsJapanese = [] {
    return engine::Application::systemLanguage() == engine::SystemLanguage::Japanese;
  };
  InstallPlatform(options.offline, options.installReferrer);
  RegisterLoadHooks();
  developer_play::Install(options.online, options.moves, options.headless);
  scenes::RegisterScenes();
  if (!options.scene.empty() && !engine::SceneManager::HasScene(options.scene)) {
    std::cerr << "chess-game: no scene named " << options.scene << "\n";
    sdk::SdkServices::ShutdownAll();
    return 2;
  }
  const std::string boot = options.scene.empty() ? scenes::kAtt : options.scene;
  if (!options.headless) {
    desktop::RunOptions run;
    run.maxFrames = options.framesGiven ? options.frames : 0;
    int rc = desktop::RunInWindow(eng, run, [&eng, &boot] {
      SaveData::SetLanguage();
      eng.Boot(boot);
    });
    sdk::SdkServices::ShutdownAll();
    store::Prefs::Save();
    return rc;
  }
  SaveData::SetLanguage();
  eng.Boot(boot);
  // Headless frames run as fast as they can, except in an online match started from the command
  // line: there the match's clocks (the move clock, the wait for the start) must run at the pace
  // of the other player's game, so each frame keeps to a sixtieth of a second of real time.
  const bool paced = options.online.has_value();
  const auto start = std::chrono::steady_clock::now();
  for (long frame = 0; frame < options.frames && !engine::Application::quitRequested(); ++frame) {
    if (paced) std::this_thread::sleep_until(start + frame * std::chrono::microseconds(16667));
    eng.Step(1 / 60.0f);
  }
  sdk::SdkServices::ShutdownAll();
  store::Prefs::Save();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunGame(ParseOptions(std::vector<std::string>(argv + 1, argv + argc))); }
