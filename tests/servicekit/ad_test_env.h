// A scene with the ad list loaded and an ads stand-in on the scripted network, answering inline
// so the tests decide when each answer comes; the views still post every answer to the main loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/scripted_ad_network.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_launcher.h"
#include "servicekit/ad_manager.h"
#include "tests/support/harness.h"

namespace ad_test {

// Notes every event it hears, by name.
class Recorder : public Tarvo::Ad::AdEventBase {
 public:
  std::vector<std::string> heard;
  void OnAdLoaded(const Tarvo::Ad::AdArgs&) override { heard.push_back("loaded"); }
  void OnAdFailedToLoad(const Tarvo::Ad::AdArgs&) override { heard.push_back("failed"); }
  void OnAdOpening(const Tarvo::Ad::AdArgs&) override { heard.push_back("opening"); }
  void OnAdClosed(const Tarvo::Ad::AdArgs&) override { heard.push_back("closed"); }
  void OnAdLeavingApplication(const Tarvo::Ad::AdArgs&) override { heard.push_back("leaving"); }
  void OnAdRewarded(const Tarvo::Ad::AdArgs&) override { heard.push_back("rewarded"); }
};

inline Tarvo::Ad::AdDto Row(int spot, int type, int percent) {
  Tarvo::Ad::AdDto row;
  row.spot = spot;
  row.type = type;
  row.percent = percent;
  row.active = true;
  return row;
}

class AdScene {
 public:
  explicit AdScene(sdk::Delivery delivery = sdk::Delivery::Inline) {
    sdk::AdsSdk::Options o;
    o.clock = &harness.clock();
    o.delivery = delivery;
    o.loadTimeLimit = 5;
    ads = sdk::AdsSdk::Create(network, o);
    network->SetShowMode(sdk::ScriptedAdNetwork::ShowMode::Manual);
  }
  ~AdScene() {
    ads->Shutdown();
    Tarvo::Ad::AdManager::ResetState();
  }
  // The list has loaded with these rows; every draw lands at 0 (the first candidate is taken).
  void ListLoaded(std::vector<std::optional<Tarvo::Ad::AdDto>> rows) {
    Tarvo::Ad::AdManager::SetAdView(std::make_shared<Tarvo::Ad::AdJson>(std::move(rows)));
    Tarvo::Ad::AdManager::SetAdStatus(Tarvo::Ad::AdStatus::Loaded);
    Tarvo::Ad::AdManager::SetDrawSource([](float) { return 0.0f; });
  }
  Tarvo::Ad::AdLauncher* Launcher(int spot, std::vector<std::shared_ptr<Tarvo::Ad::AdViewBase>> views) {
    auto* launcher = engine::GameObject::Create("Placement " + std::to_string(spot))->AddComponent<Tarvo::Ad::AdLauncher>();
    launcher->_spot = spot;
    launcher->_adViewList = std::move(views);
    for (auto& v : launcher->_adViewList)
      if (v) v->SetSdk(ads);
    return launcher;
  }
  template <class T = Recorder>
  T* Listener(const std::string& name = "Listener") {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  // Lets the stand-in's due answers run, then one frame for the posts to reach the main loop.
  void Settle(int frames = 1) {
    ads->callbacks().RunDue();
    harness.Step(frames);
  }

  test_support::Harness harness;
  std::shared_ptr<sdk::ScriptedAdNetwork> network = std::make_shared<sdk::ScriptedAdNetwork>();
  std::shared_ptr<sdk::AdsSdk> ads;
};

}  // namespace ad_test
