/*
 * Builds the set of SDK objects and keeps one current set behind a mutex. Installed() hands out
 * copies of the shared pointers, so the objects a caller holds outlive a later Install(), though
 * by then they have been shut down.
 */
#include "platform/sdk/sdk_services.h"

#include <mutex>
#include <utility>

namespace sdk {

namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

Sdks& Current() {
  static Sdks s;
  return s;
}

void ShutDown(Sdks& s) {
  if (s.ads) s.ads->Shutdown();
  if (s.analytics) s.analytics->Shutdown();
  if (s.remoteConfig) s.remoteConfig->Shutdown();
}

}  // namespace

Sdks MakeDesktopSdks(std::shared_ptr<AdNetwork> network, const std::filesystem::path& dataFolder) {
  Sdks s;
  s.ads = AdsSdk::Create(std::move(network));
  Analytics::Options a;
  a.recordFile = dataFolder / "analytics.jsonl";
  s.analytics = std::make_shared<Analytics>(a);
  s.remoteConfig = std::make_shared<RemoteConfig>();
  s.remoteConfig->SetDefaults({{kShowAppOpenAdKey, 0}});
  s.remoteConfig->LoadServerValues(dataFolder / "remote_config.txt");
  s.attribution = std::make_shared<Attribution>();
  return s;
}

void SdkServices::Install(Sdks sdks) {
  Sdks old;
  {
    std::lock_guard lock(Mutex());
    old = std::exchange(Current(), std::move(sdks));
  }
  // Runs after the lock is released: Shutdown joins the SDKs' threads, and one of them waiting in
  // Installed() would otherwise never end.
  ShutDown(old);
}

Sdks SdkServices::Installed() {
  std::lock_guard lock(Mutex());
  return Current();
}

void SdkServices::ShutdownAll() { Install(Sdks{}); }

}  // namespace sdk
