// A hub on a free loopback port with a fake clock and hand-driven timers, and players that talk
// to it through the game's own hub client and record every push they get.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "online/hub_client_initializer.h"
#include "online/hub_stream.h"
#include "platform/net/grpc_channel.h"
#include "services/hub/hub_server.h"

namespace hub_test {

using namespace std::chrono_literals;
using ServiceDefinition::Text;

// Every push one player received, in order.
class Recorder : public ServiceDefinition::IRoomHubReceiver {
 public:
  void OnJoin(std::optional<ServiceDefinition::JoinResponse> r) override {
    std::lock_guard lock(mutex_);
    joins.push_back(std::move(r));
    changed_.notify_all();
  }
  void OnAct(std::optional<ServiceDefinition::ActResponse> r) override {
    std::lock_guard lock(mutex_);
    // A null response or a null entry adds nothing, so commands.size() counts only real commands,
    // while joins also keeps a null response as an entry.
    if (r && r->CommandList())
      for (auto& c : *r->CommandList())
        if (c) commands.push_back(*c);
    changed_.notify_all();
  }
  void OnCheckAlive() override {
    std::lock_guard lock(mutex_);
    ++pings;
    changed_.notify_all();
  }
  // The predicate runs with mutex_ held, so it reads joins, commands and pings directly; calling
  // CommandCount() from it would lock the same mutex twice. The result is false if it still
  // doesn't hold after 5 s.
  template <class P>
  bool WaitFor(P&& predicate) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, predicate);
  }
  size_t CommandCount() {
    std::lock_guard lock(mutex_);
    return commands.size();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<ServiceDefinition::JoinResponse>> joins;
  std::vector<Chess::Command> commands;
  int pings = 0;
};

// One player: a user id and its own stream.
struct Player {
  std::string id;
  std::shared_ptr<Recorder> pushes = std::make_shared<Recorder>();
  std::shared_ptr<ServiceDefinition::IRoomHub> client;
  std::string roomId;
  int32_t seat = -1;

  template <class T>
  static T Await(const std::shared_ptr<ServiceDefinition::HubCall<T>>& call) {
    EXPECT_TRUE(call->WaitFor(5s));
    // These checks don't stop the test: a failed call is recorded and the caller gets T{}, which
    // is false for a bool call.
    EXPECT_TRUE(call->Succeeded()) << call->Error().message;
    return call->Succeeded() ? call->Result() : T{};
  }
  ServiceDefinition::JoinResult Join() {
    return Seated(Await(client->Join(id, 0, std::string("1.0"), std::string(""))));
  }
  ServiceDefinition::JoinResult Friend(bool create, const std::string& code) {
    return Seated(Await(client->FriendCreateOrJoin(id, 0, std::string("1.0"), std::string(""), create, code)));
  }
  ServiceDefinition::JoinResult Seated(ServiceDefinition::JoinResult r) {
    // Ready, Act and Leave send the room id stored here, so a join has to come first, and joining
    // again redirects them to the newer room. A reply without a room id leaves it empty.
    roomId = r.RoomMember.RoomId.value_or("");
    seat = r.RoomMember.PlayerId;
    return r;
  }
  std::optional<ServiceDefinition::GamePack> Ready() { return Await(client->Ready(roomId, id, 0, true)); }
  // claimedPlayer goes out as given and isn't filled from seat, so a player in seat 1 still claims
  // 0 by default.
  bool Act(Chess::CommandType type, std::vector<int32_t> data, int32_t claimedPlayer = 0) {
    return Await(client->Act(roomId, id, 0, Chess::Command(claimedPlayer, 0, std::move(data), type)));
  }
  bool Leave() { return Await(client->Leave(roomId, id, 0)); }
  bool CheckAlive() { return Await(client->CheckAlive(id, 0)); }
};

class HubTest : public testing::Test {
 protected:
  void SetUp() override {
    ServiceDefinition::HubClientInitializer::Register();
    hub::HubOptions options;
    // Nothing timed runs by itself: a test moves the clock with Advance and then calls
    // server_->Tick().
    options.autoTick = false;
    options.now = [this] { return hub::Clock::time_point(std::chrono::milliseconds(nowMs_.load())); };
    options.log = [this](std::string_view line) {
      std::lock_guard lock(logMutex_);
      logLines_.emplace_back(line);
    };
    // Runs after the defaults above, so a suite can override them, and before the server is built
    // from the options.
    Tune(options);
    server_ = std::make_unique<hub::HubServer>(options);
    port_ = server_->Start();
  }
  void TearDown() override {
    // The players' clients are released while the hub still runs. Stop then has to come before the
    // members are destroyed, because the callbacks given to the hub use nowMs_, logMutex_ and
    // logLines_, which are destroyed before server_.
    players_.clear();
    server_->Stop();
  }

  // A suite's own timings and limits.
  virtual void Tune(hub::HubOptions&) {}
  std::vector<std::string> LogLines() {
    std::lock_guard lock(logMutex_);
    return logLines_;
  }

  // The reference stays good as more players are added, since the vector holds pointers. Reusing
  // an id gives the same user another stream.
  Player& NewPlayer(const std::string& id) {
    auto player = std::make_unique<Player>();
    player->id = id;
    player->client = ServiceDefinition::StreamingHubClient::Connect(Channel(), player->pushes);
    players_.push_back(std::move(player));
    return *players_.back();
  }
  std::shared_ptr<grpc::Channel> Channel() { return net::CreatePlaintextChannel("127.0.0.1", port_); }
  void Advance(std::chrono::milliseconds by) { nowMs_ += by.count(); }
  // Two players seated in one room by random pairing, and both ready.
  std::pair<Player*, Player*> Playing() {
    Player& a = NewPlayer("alice");
    Player& b = NewPlayer("bob");
    a.Join();
    b.Join();
    a.Ready();
    b.Ready();
    // Each player ends with exactly one command recorded, so the next one a test causes brings the
    // size to 2.
    EXPECT_TRUE(a.pushes->WaitFor([&] { return a.pushes->commands.size() == 1; }));
    EXPECT_TRUE(b.pushes->WaitFor([&] { return b.pushes->commands.size() == 1; }));
    return {&a, &b};
  }

  std::unique_ptr<hub::HubServer> server_;
  int port_ = 0;
  std::atomic<int64_t> nowMs_{1000000};
  std::vector<std::unique_ptr<Player>> players_;
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
};

}  // namespace hub_test
