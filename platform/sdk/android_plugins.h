// Stand-ins of the Android classes the game reaches through the bridge: the engine's player
// activity, the advertising-id service and the install-referrer plug-in. Each is installed only
// where a run wants it; without it the calls throw as on a device that lacks it.
#pragma once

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

// getReferrer(objectName, methodName) answers later, once, with answer() sent to that object's
// method (the referrer, click time and begin time joined by ","). A call with the wrong
// arguments throws.
void InstallInstallReferrerPlugin(AndroidBridge& bridge, std::function<std::string()> answer);

}  // namespace sdk
