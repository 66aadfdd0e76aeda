// Stand-ins of the Android classes the game reaches through the bridge: the engine's player
// activity, the advertising-id service and the install-referrer plug-in. Each is installed only
// where a run wants it; without it the calls throw as on a device that lacks it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/android_bridge.h"

namespace sdk {

inline constexpr const char* kPlayerClass = "org.chessgame.engine.PlayerActivity";
inline constexpr const char* kCurrentActivityField = "currentActivity";
inline constexpr const char* kAdvertisingIdClientClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
inline constexpr const char* kGetAdvertisingIdInfo = "getAdvertisingIdInfo";
inline constexpr const char* kInstallReferrerClass = "com.quillmoor.installreferrer.InstallReferrer";
inline constexpr const char* kGetReferrer = "getReferrer";

// The player's static "currentActivity": an android.app.Activity.
void InstallPlayerActivity(AndroidBridge& bridge);

// getAdvertisingIdInfo(activity) answers an info object whose getId() gives id. A call without an
// activity throws, as the real client does.
void InstallAdvertisingIdService(AndroidBridge& bridge, std::string id);

// What the platform's install-referrer service reports.
struct InstallReferrerDetails {
  std::string referrer;
  std::int64_t referrerClickTimestampSeconds = 0;
  std::int64_t installBeginTimestampSeconds = 0;
};

// The plug-in's answer: the referrer, click time and begin time joined by ",". A "," inside the
// referrer is written "%2C", its URL escape, so the answer always splits into its three parts;
// nothing else of the referrer changes.
std::string InstallReferrerAnswer(const InstallReferrerDetails& details);

// getReferrer(objectName, methodName) answers later, once, with answer() sent to that object's
// method as it stands (a scripted text, malformed ones included). A call with the wrong
// arguments throws.
void InstallInstallReferrerPlugin(AndroidBridge& bridge, std::function<std::string()> answer);
// The same with the answer made from what the service reports.
void InstallInstallReferrerPlugin(AndroidBridge& bridge, InstallReferrerDetails details);

}  // namespace sdk
