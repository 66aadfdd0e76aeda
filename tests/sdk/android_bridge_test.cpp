#include "platform/sdk/android_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/android_plugins.h"
#include "tests/support/harness.h"

namespace {

using sdk::AndroidBridge;
using sdk::JavaException;
using sdk::JavaValue;

// Turns an expected exception into its Java class name for comparison. An empty result means
// nothing was thrown; exceptions of other types pass through.
std::string ThrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const JavaException& e) {
    return e.javaClass();
  }
  return "";
}

// Without the plug-ins every call throws, as on a device that lacks them.
TEST(AndroidBridge, UnregisteredClassesMethodsAndFieldsThrow) {
  AndroidBridge bridge;
  EXPECT_EQ(ThrownBy([&] { bridge.CallStatic(sdk::kInstallReferrerClass, sdk::kGetReferrer, {"a", "b"}); }),
            "java.lang.ClassNotFoundException");
  EXPECT_EQ(ThrownBy([&] { bridge.GetStatic(sdk::kPlayerClass, sdk::kCurrentActivityField); }),
            "java.lang.ClassNotFoundException");
  // Registering one method makes the class known, so the lookups after this fail with the narrower
  // method and field errors instead of a missing class.
  bridge.RegisterStaticMethod("a.B", "m", [](const std::vector<JavaValue>&) -> JavaValue { return std::int64_t{7}; });
  EXPECT_EQ(ThrownBy([&] { bridge.CallStatic("a.B", "other"); }), "java.lang.NoSuchMethodError");
  EXPECT_EQ(ThrownBy([&] { bridge.GetStatic("a.B", "field"); }), "java.lang.NoSuchFieldError");
  EXPECT_EQ(bridge.CallStaticAs<std::int64_t>("a.B", "m"), 7);
  // The method runs and returns an integer; the error comes from reading that result as a string.
  EXPECT_EQ(ThrownBy([&] { bridge.CallStaticAs<std::string>("a.B", "m"); }), "java.lang.ClassCastException");
  // Failed calls are recorded too: the unknown class, the unknown method, and the two calls of
  // "m".
  EXPECT_EQ(bridge.calls().size(), 4u);  // the static calls, not the field reads
  bridge.Clear();
  EXPECT_EQ(ThrownBy([&] { bridge.CallStatic("a.B", "m"); }), "java.lang.ClassNotFoundException");
}

TEST(AndroidBridge, TheAdvertisingIdComesThroughTheCurrentActivity) {
  AndroidBridge bridge;
  sdk::InstallAdvertisingIdService(bridge, "38400000-8cf0-11bd-b23e-10b96e40000d");
  // Without the player's activity the first step already fails.
  EXPECT_EQ(ThrownBy([&] { bridge.GetStatic(sdk::kPlayerClass, sdk::kCurrentActivityField); }),
            "java.lang.ClassNotFoundException");
  // The service is installed, so its class is found, but it refuses a call without the activity
  // argument.
  EXPECT_EQ(ThrownBy([&] { bridge.CallStatic(sdk::kAdvertisingIdClientClass, sdk::kGetAdvertisingIdInfo, {}); }),
            "java.lang.IllegalArgumentException");
  // From here on the activity field can be read, and the object it returns is what the id service
  // accepts.
  sdk::InstallPlayerActivity(bridge);
  JavaValue activity = bridge.GetStatic(sdk::kPlayerClass, sdk::kCurrentActivityField);
  auto info = bridge.CallStaticAs<std::shared_ptr<sdk::JavaObject>>(sdk::kAdvertisingIdClientClass,
                                                                    sdk::kGetAdvertisingIdInfo, {activity});
  EXPECT_EQ(info->CallAs<std::string>("getId"), "38400000-8cf0-11bd-b23e-10b96e40000d");
  // The returned object answers getId but has no such second method, so a caller must be ready for
  // this exception.
  EXPECT_EQ(ThrownBy([&] { info->Call("isLimitAdTrackingEnabled"); }), "java.lang.NoSuchMethodError");
}

struct Receiver : engine::Component {
  std::vector<std::string> got;
  // Returning false tells the sender that this component does not handle the method. Only
  // "OnReceive" is taken, so a wrong method name would leave the list empty.
  bool ReceiveMessage(const std::string& method, const std::string& text) override {
    if (method != "OnReceive") return false;
    got.push_back(text);
    return true;
  }
};

TEST(AndroidBridge, TheInstallReferrerAnswerReachesTheNamedObjectOnTheMainLoop) {
  test_support::Harness h;
  AndroidBridge bridge;
  sdk::InstallInstallReferrerPlugin(bridge, [] { return std::string("utm_source=ads&utm_medium=cpc,100,200"); });
  auto* r = engine::GameObject::Create("InstallReferrerReceiver_1")->AddComponent<Receiver>();
  // The plug-in wants both an object name and a method name, and one argument is refused at the
  // call itself.
  EXPECT_EQ(ThrownBy([&] { bridge.CallStatic(sdk::kInstallReferrerClass, sdk::kGetReferrer, {"only one"}); }),
            "java.lang.IllegalArgumentException");
  // Asked from another thread, as a plug-in may be; the answer still arrives on the main loop.
  std::thread([&] {
    bridge.CallStatic(sdk::kInstallReferrerClass, sdk::kGetReferrer,
                      {std::string("InstallReferrerReceiver_1"), std::string("OnReceive")});
  }).join();
  // The asking thread has finished by now, so an empty list shows that the answer is queued for
  // the loop and not delivered from that thread.
  EXPECT_TRUE(r->got.empty());
  h.Step();
  EXPECT_EQ(r->got, (std::vector<std::string>{"utm_source=ads&utm_medium=cpc,100,200"}));
}

// Both calls must give the same address, so that whatever is registered in one place is seen in
// another.
TEST(AndroidBridge, TheGameHasOneProcessWideBridge) { EXPECT_EQ(&AndroidBridge::Instance(), &AndroidBridge::Instance()); }

}  // namespace
