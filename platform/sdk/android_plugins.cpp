/*
 * Fills the bridge with fake Java classes by registering lambdas and a field value on it. Each
 * lambda owns what it answers with, so nothing from the installing caller has to outlive the call.
 * Arguments are checked by hand because the bridge passes untyped values, and a bad call throws
 * before any answer is made.
 */
#include "platform/sdk/android_plugins.h"

#include <memory>
#include <utility>

namespace sdk {

void InstallPlayerActivity(AndroidBridge& bridge) {
  bridge.SetStaticField(kPlayerClass, kCurrentActivityField, std::make_shared<JavaObject>("android.app.Activity"));
}

void InstallAdvertisingIdService(AndroidBridge& bridge, std::string id) {
  bridge.RegisterStaticMethod(kAdvertisingIdClientClass, kGetAdvertisingIdInfo,
                              [id = std::move(id)](const std::vector<JavaValue>& args) -> JavaValue {
                                const auto* activity = args.empty() ? nullptr : std::get_if<std::shared_ptr<JavaObject>>(&args[0]);
                                // Two checks: the argument may be of another type, or an object
                                // value whose pointer is empty. The object's class name is not
                                // compared.
                                if (!activity || !*activity)
                                  throw JavaException("java.lang.IllegalArgumentException", "a context is required");
                                auto info = std::make_shared<JavaObject>(
                                    "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info");
                                info->AddMethod("getId", [id](const std::vector<JavaValue>&) -> JavaValue { return id; });
                                return info;
                              });
}

void InstallInstallReferrerPlugin(AndroidBridge& bridge, std::function<std::string()> answer) {
  bridge.RegisterStaticMethod(kInstallReferrerClass, kGetReferrer,
                              [answer = std::move(answer)](const std::vector<JavaValue>& args) -> JavaValue {
                                // The count is tested before either index is read, so a short
                                // argument list ends in the exception below.
                                const auto* object = args.size() == 2 ? std::get_if<std::string>(&args[0]) : nullptr;
                                const auto* method = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
                                if (!object || !method)
                                  throw JavaException("java.lang.IllegalArgumentException",
                                                      "getReferrer(String objectName, String methodName)");
                                // The answer function runs anew on each call; an empty function
                                // sends an empty text.
                                AndroidBridge::SendMessage(*object, *method, answer ? answer() : std::string());
                                return std::monostate{};
                              });
}

// For example, referrer "a,b" with times 5 and 9 gives "a%2Cb,5,9". A "%" already present is not
// escaped, so "a%2Cb" gives the same text.
std::string InstallReferrerAnswer(const InstallReferrerDetails& details) {
  std::string referrer;
  for (char c : details.referrer) {
    if (c == ',') {
      referrer += "%2C";
    } else {
      referrer += c;
    }
  }
  return referrer + "," + std::to_string(details.referrerClickTimestampSeconds) + "," +
         std::to_string(details.installBeginTimestampSeconds);
}

void InstallInstallReferrerPlugin(AndroidBridge& bridge, InstallReferrerDetails details) {
  // The text is built once, at installation, and repeated for each call.
  InstallInstallReferrerPlugin(bridge, [answer = InstallReferrerAnswer(details)] { return answer; });
}

}  // namespace sdk
