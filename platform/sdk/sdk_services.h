// The stand-ins the game runs with, made once at start and shut down (their threads joined) at
// quit. Game code reaches them through Installed(); tests install their own, scripted ones.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/sdk/ad_network.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/remote_config.h"

namespace sdk {

struct Sdks {
  std::shared_ptr<AdsSdk> ads;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<RemoteConfig> remoteConfig;
  std::shared_ptr<Attribution> attribution;
};

// The remote-config key of the app-open ad's chance in percent.
inline constexpr const char* kShowAppOpenAdKey = "chess_show_app_open_ad";

// The stand-ins of a desktop run: ads from the given network; analytics recorded to its file in
// the data folder; remote config from its file there, with the app-open chance 0 unless the file
// says otherwise; attribution recorded in memory. Every callback on the SDKs' own threads.
Sdks MakeDesktopSdks(std::shared_ptr<AdNetwork> network, const std::filesystem::path& dataFolder);

class SdkServices {
 public:
  // Replaces the installed set; the one it replaces is shut down first.
  static void Install(Sdks sdks);
  // The installed set (members null until installed). Read on the main loop.
  static Sdks Installed();
  // Shuts every installed stand-in down, joining its thread, and forgets them.
  static void ShutdownAll();
};

}  // namespace sdk
