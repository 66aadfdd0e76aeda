/*
 * Lets a test script what the SDKs and the network do, boot the game, and then read how it reached
 * the title. SetUp clears stored and static state and points the game at a local server. A test
 * then calls ReturningUser if it wants a known player, InstallSdks, and Boot last. A scene
 * listener records the count, time and thread of title loads, while ad requests and shows are read
 * from the scripted network shared with the ads SDK.
 */
#pragma once

// The game from its first scene "ATT" through "Main" to "Title", on the fake clock, with scripted
// SDK stand-ins and a loopback back-end that counts the sign-in posts.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/localization.h"
#include "frame/local_date_time.h"
#include "frame/main_manager.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scene.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/scripted_ad_network.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "play/play_hooks.h"
#include "scenes/scene_list.h"
#include "servicekit/ad_manager.h"
#include "servicekit/app_open_ad_manager.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/support/harness.h"

// Answers every post with an empty reply record, so sign-in calls end as failures, and counts
// the posts by their last path part.
class SignInStub {
 public:
  SignInStub() {
    // One request per connection, so no server worker is left waiting on an idle connection when
    // the destructor stops the server.
    server_.set_keep_alive_max_count(1);
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Keeps what follows the last slash, so a path ending in "/Login" is stored as "Login".
      paths_.push_back(req.path.substr(req.path.rfind('/') + 1));
      res.set_content(std::string("\x91\xc0", 2), "application/x-msgpack");
    });
    // Binding before the thread starts means port_ is known here and the thread only has to
    // listen.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SignInStub() {
    // stop() makes the listen call return so that join() can finish; destroying a thread that is
    // still joinable would end the program.
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Counts only the posts that have arrived, so a test has to step until one is in before it
  // checks an exact number.
  int Count(const std::string& action) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& p : paths_) n += p == action;
    return n;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards paths_, which the server's threads write while the test reads.
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

class StartUpTest : public ::testing::Test {
 protected:
  static constexpr const char* kReturningId = "0123456789abcdef0123456789abcdef";

  void SetUp() override {
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
    // Has to follow DeleteAll, which would wipe it.
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    MainManager::ResetState();
    LocalDateTime::SetClockSource(nullptr);
    ASSERT_TRUE(Tarvo::Url::UseBackend(backend.base()));
    harness = std::make_unique<test_support::Harness>();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Made before InstallSdks so that a test can queue outcomes or set the show mode first.
    network = std::make_shared<sdk::ScriptedAdNetwork>();
  }
  void TearDown() override {
    // The SDKs go first: they hold a pointer to the harness clock and may answer on threads of
    // their own.
    sdk::SdkServices::ShutdownAll();
    harness.reset();
    MainManager::ResetState();
    Tarvo::Ad::AdManager::ResetState();
    PlayHooks::Current() = PlayHooks();
    LocalDateTime::SetClockSource(nullptr);
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
  }

  // The stand-ins as a test wants them: answers on the SDK threads unless told otherwise.
  void InstallSdks(int percent, sdk::Delivery delivery = sdk::Delivery::SdkThread) {
    const engine::Clock* clock = &harness->clock();
    sdk::AdsSdk::Options ads;
    ads.clock = clock;
    ads.delivery = delivery;
    sdks.ads = sdk::AdsSdk::Create(network, ads);
    sdks.analytics = std::make_shared<sdk::Analytics>(sdk::Analytics::Options{clock, delivery, {}, sdk::MaskId});
    sdks.remoteConfig = std::make_shared<sdk::RemoteConfig>(sdk::RemoteConfig::Options{clock, delivery});
    // The default is 0 and only a successful fetch brings in percent, so a failed or silent fetch
    // leaves the app-open ad off.
    sdks.remoteConfig->SetDefaults({{sdk::kShowAppOpenAdKey, 0}});
    sdks.remoteConfig->SetServerValues({{sdk::kShowAppOpenAdKey, percent}});
    sdks.attribution = std::make_shared<sdk::Attribution>();
    sdk::SdkServices::Install(sdks);
  }

  void ReturningUser() { Tarvo::User::SetGenerateId(std::string(kReturningId)); }

  // Boots "ATT" and counts every load of "Title".
  void Boot() {
    scenes::RegisterScenes();
    // Added before the harness boots, so no load of the title is missed.
    engine::SceneManager::AddSceneLoaded([this](engine::Scene scene) {
      if (scene.name() == scenes::kTitle) {
        ++titleLoads;
        titleLoadedOnMainLoop = engine::MainThread::IsMainThread();
        titleAtSeconds = harness->clock().Now();
      }
    });
    harness->Boot(scenes::kAtt);
  }
  bool StepUntilTitle(double limitSeconds = 10) {
    return harness->StepUntilWithWorkers([this] { return harness->ActiveSceneName() == scenes::kTitle; }, limitSeconds);
  }
  // Counts the loads asked for, including those that fail or hang; AppOpenShows counts the ads
  // presented.
  long AppOpenRequests() const {
    long n = 0;
    for (const auto& r : network->requests()) n += r.format == sdk::AdFormat::AppOpen;
    return n;
  }
  long AppOpenShows() const {
    long n = 0;
    for (const auto& p : network->presented()) n += p.format == sdk::AdFormat::AppOpen;
    return n;
  }

  SignInStub backend;
  std::unique_ptr<test_support::Harness> harness;
  std::shared_ptr<sdk::ScriptedAdNetwork> network;
  sdk::Sdks sdks;
  int titleLoads = 0;
  bool titleLoadedOnMainLoop = false;
  // Stays at -1 until the title loads, so a lower bound on it also fails when the title was never
  // reached.
  double titleAtSeconds = -1;
};
