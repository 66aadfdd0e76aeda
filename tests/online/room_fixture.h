// The Room on a headless engine with a fake clock, pointed at a hub on a loopback port, with
// every value of its subjects recorded as the main loop sees them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/hub_client_initializer.h"
#include "online/network_manager_custom.h"
#include "online/online_game_parameter.h"
#include "online/online_log.h"
#include "online/room.h"
#include "platform/engine/main_thread.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace room_test {

// What the Room published, each value taken on the main loop.
struct Published {
  std::vector<ServiceDefinition::JoinResult> joins;
  std::vector<ServiceDefinition::JoinResponse> memberLists;
  std::vector<ServiceDefinition::ActResponse> acts;
  std::vector<ServiceDefinition::GamePack> packs;
  std::vector<Room::DisconnectType> disconnects;
  bool offMainThread = false;

  int Count(Room::DisconnectType type) const {
    int n = 0;
    for (auto d : disconnects) n += d == type;
    return n;
  }
};

class RoomFixture {
 public:
  RoomFixture() {
    Room::IsQuit = false;
    NetworkManagerCustom::OnlineJsonData.reset();
    OnlineGameParameter::FRCheckAlive = 10.0f;
    OnlineGameParameter::RunJoinRetryMax = 2;
    OnlineGameParameter::ShutdownType = 0;
    OnlineLog::Reset();
    Tarvo::User::SetGenerateId("0123456789abcdef0123456789abcdef");
    ServiceDefinition::HubClientInitializer::Register();
    room = Room::Instance();
    Watch(room->joinSubject, published.joins);
    Watch(room->onJoinSubject, published.memberLists);
    Watch(room->onActSubject, published.acts);
    Watch(room->readySubject, published.packs);
    Watch(room->disconnectedSubject, published.disconnects);
    harness.Step();
    log.Clear();  // lines the previous test's Room queued as it went
  }
  ~RoomFixture() { NetworkManagerCustom::OnlineJsonData.reset(); }

  // Both kinds of match go to server 1, which is the loopback hub.
  void PointAt(int port) {
    Tarvo::Url::UseHub("127.0.0.1:" + std::to_string(port));
    OnlineJson servers;
    servers.serverNo = 1;
    servers.friendServerNo = 1;
    NetworkManagerCustom::OnlineJsonData = servers;
  }
  // Frames of 1/60 s with a few real milliseconds between them, so loopback gRPC keeps up with
  // the fake clock and no deadline of the Room passes while the hub is answering.
  bool StepUntil(const std::function<bool()>& predicate, double limitSeconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!predicate()) {
      if (std::chrono::steady_clock::now() > until) return false;
      harness.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
  }
  template <class T>
  bool Finish(const engine::Task<T>& task, double limitSeconds = 10) {
    return StepUntil([&] { return task.isDone(); }, limitSeconds);
  }
  // Connected to the hub and seated by a join of the given kind.
  void Joined(bool friendMatch = false, bool create = true, const std::string& code = "ABC123") {
    ASSERT_TRUE(room->SetIsFriend(friendMatch));
    ASSERT_TRUE(Finish(room->SetUp()));
    ASSERT_TRUE(Finish(room->RunJoin(false, friendMatch, create, code, 0), 40));
    harness.Step();  // main-thread subscribers get the reply a frame later
  }

  test_support::LogCapture log;  // first, so it outlives the engine's last lines
  test_support::Harness harness;
  Room* room = nullptr;
  Published published;

 private:
  template <class T>
  void Watch(const rx::Subject<T>& subject, std::vector<T>& into) {
    subject.ObserveOnMainThread()
        .Subscribe([this, &into](const T& value) {
          if (!engine::MainThread::IsMainThread()) published.offMainThread = true;
          into.push_back(value);
        })
        .AddTo(room);
  }
};

}  // namespace room_test
