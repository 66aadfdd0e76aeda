// The game from its title screen with every scene registered, the real back-end and the real hub
// on loopback ports, a registered player and the matchmaking object. A second player is a bare
// hub client (see hub_fixture.h) that the test drives off the main thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "frame/scene_loader.h"
#include "online/network_manager_custom.h"
#include "online/online_game_parameter.h"
#include "online/online_log.h"
#include "online/room.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/net/http_client.h"
#include "play/piece_manager.h"
#include "play/play_hooks.h"
#include "scenes/scene_list.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/hub/hub_fixture.h"
#include "tests/servicekit/backend_env.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace matchmaking_test {

using Connect = NetworkManagerCustom::ConnectType;

// What the match controller reads of the matchmaking state, as the game's own link does.
class MatchmakingLink : public OnlinePlayLink {
 public:
  int ConnectType() const override { return static_cast<int>(NetworkManagerCustom::GetConnectType()); }
  bool isWhite() const override { return Live() ? Live()->isWhite : true; }
  bool isReady() const override { return Live() && Live()->isReady; }
  bool isFriendMatch() const override { return Live() && Live()->isFriendMatch; }

 private:
  static NetworkManagerCustom* Live() { return NetworkManagerCustom::Instance.get(); }
};

class MatchmakingTest : public hub_test::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    Room::IsQuit = false;
    OnlineGameParameter::FRCheckAlive = 10.0f;
    OnlineGameParameter::RunJoinRetryMax = 2;
    OnlineGameParameter::ShutdownType = 0;
    OnlineLog::Reset();
    NetworkManagerCustom::OnlineJsonData.reset();
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Tarvo::Url::UseHub("127.0.0.1:" + std::to_string(port_)));
    userId = backend.server->GetStore().Register({"en", "1.0.0", "test"}).user->generateId.value_or("");
    Tarvo::User::SetGenerateId(userId);
    PlayHooks::Current().online = std::make_shared<MatchmakingLink>();
  }
  void TearDown() override {
    harness.reset();
    PlayHooks::Current() = PlayHooks();
    NetworkManagerCustom::OnlineJsonData.reset();
    PieceManager::LoadKifuNo = 0;
    HubTest::TearDown();
  }

  // Boots the title and lets its matchmaking object ask the back-end.
  void BootTitle(bool waitForOnline = true) {
    harness = std::make_unique<test_support::Harness>();
    scenes::RegisterScenes();
    harness->Boot(scenes::kTitle);
    // The title holds the matchmaking object with its overlays.
    nm = harness->FindAny<NetworkManagerCustom>();
    ASSERT_NE(nm, nullptr);
    harness->Step();
    if (waitForOnline) {
      ASSERT_TRUE(Serve([] { return NetworkManagerCustom::OnlineJsonData.has_value(); }));
      harness->Step(2);  // the subscriptions are set up from the queue
    }
  }
  // A further root object with the matchmaking component and overlays of its own.
  NetworkManagerCustom* AddMatchmaker(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* m = go->AddComponent<NetworkManagerCustom>();
    auto child = [go](const std::string& n, engine::GameObject* parent = nullptr) {
      auto* c = engine::GameObject::Create(n);
      c->transform()->SetParent((parent ? parent : go)->transform());
      c->SetActive(false);
      return c;
    };
    m->loadingObject = child(name + "Loading");
    m->friendMatchError = child(name + "FriendMatchError");
    m->samePasswordText = child(name + "SamePassword", m->friendMatchError.get());
    m->notFindText = child(name + "NotFind", m->friendMatchError.get());
    return m;
  }

  // Steps frames while real time passes, so the back-end and the hub answer between them.
  bool Serve(const std::function<bool()>& pred, double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      net::HttpClient::Instance().Poll(2);
      harness->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool InGameWith(Connect state) {
    return Serve([&] {
      return harness->ActiveSceneName() == scenes::kGame && !SceneLoader::IsActive() && nm->connectType == state &&
             Controller() != nullptr;
    });
  }
  PieceManager* Controller() const { return harness->FindComponent<PieceManager>("PieceManager"); }
  bool Loading() const { return nm->loadingObject && nm->loadingObject->activeSelf(); }

  // The second player's join, run beside the main loop as another device would.
  template <class F>
  ServiceDefinition::JoinResult PeerDoes(F&& join) {
    auto done = std::async(std::launch::async, std::forward<F>(join));
    EXPECT_TRUE(Serve([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return done.get();
  }
  // One "Game" controller of a made match: the state, the controller's mode and the colours.
  void ExpectOnlineGame(const hub_test::Player& peer) {
    ASSERT_TRUE(InGameWith(Connect::Matching));
    PieceManager* pm = Controller();
    EXPECT_TRUE(pm->netPlay);
    EXPECT_EQ(PieceManager::Instance, pm);
    EXPECT_FALSE(Loading());
    Room* room = Room::Instance();
    ASSERT_TRUE(room && room->user);
    const int32_t seat = room->user->roomMember.PlayerId;
    EXPECT_NE(seat, peer.seat);
    EXPECT_EQ(nm->isWhite, seat == 0);
    EXPECT_EQ(pm->White(), nm->isWhite);
  }
  int64_t NetPlayRecords() { return backend.server->GetStore().Count("hst_net_play"); }

  test_support::LogCapture log;
  rest_test::BackendEnv backend;
  std::string userId;
  std::unique_ptr<test_support::Harness> harness;
  NetworkManagerCustom* nm = nullptr;
};

}  // namespace matchmaking_test
