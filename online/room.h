// The online transport of the game: one plaintext HTTP/2 channel to the hub, the local hub user
// with its connected hub client, the reachability watch, the keep-alive watch and the subjects
// through which everything learnt is published. Failures never reach the callers: they arrive
// as a DisconnectType on disconnectedSubject, or only in the log.
//
// Threads: the calls, the objectSubject pump, the reachability and keep-alive watches run on
// the main loop. The hub client posts its pushes to the main loop; check-alive replies arrive
// on gRPC's threads and publish from there, so every subscriber observes on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <grpcpp/grpcpp.h>

#include "online/room_hub.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/task.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"
#include "servicekit/records/online_json.h"

class Room : public engine::Component, public ServiceDefinition::IRoomHubReceiver {
 public:
  enum class DisconnectType : int32_t { CheckAliveFalse = 0, Error = 1, CheckAliveDelay = 2, NetworkChange = 3 };

  // The local hub user; one per join attempt.
  struct User {
    std::shared_ptr<ServiceDefinition::IRoomHub> client;
    std::string connectionId;  // kept locally, never sent
    std::string userName;
    std::string generateId;
    int32_t platform = -1;
    ServiceDefinition::RoomMember roomMember = ServiceDefinition::RoomMember::Create();
  };

  static constexpr int32_t Port = 50051;
  // The waits that would otherwise have no end, in seconds of real time.
  static constexpr double ConnectDeadline = 8.0;
  static constexpr double JoinDeadline = 10.0;
  // A released channel is dropped at the fifth check in a row that finds it ready, and at the
  // latest after this many checks (one a second) whatever its state.
  static constexpr int WindDownReadyChecks = 5;
  static constexpr int WindDownMaxChecks = 10;

  static inline bool IsQuit = false;

  // The one Room: made on first use (never while quitting) on an object "Room" that survives
  // scene loads. Null while quitting when none is left.
  static Room* Instance();

  bool SetIsFriend(std::optional<bool> isFriend);
  // From the back-end's last good online reply (NetworkManagerCustom::OnlineJsonData): empty
  // without one, or when the chosen kind of match has no server.
  static std::string GetHost(std::optional<bool> isFriend);

  engine::Task<> SetUp();
  engine::Task<> Connect();
  std::shared_ptr<User> Create();
  void ConnectAction(User& user);
  engine::Task<> ContextDispose(std::shared_ptr<User> user);
  static std::shared_ptr<ServiceDefinition::HubSignal> DisposeAsync(const User& user);
  static std::shared_ptr<ServiceDefinition::HubSignal> WaitForDisconnect(const User& user);
  // Releases the transport; runs on the main loop whichever thread calls it.
  static engine::Task<> Shutdown(bool refreshSubject);
  engine::Task<> ShutdownRequest(std::shared_ptr<grpc::Channel> released);
  static void ChannelShutdown(std::shared_ptr<grpc::Channel>& channel);
  void RefreshSubject();
  // Safe from any thread: queued, and written to the debug log at the next frame.
  static void Log(const std::string& message);

  bool IsConnectEnd() const;
  void Quit();
  void SaveDelete();

  // --- calls ---
  engine::Task<> RunJoin(bool comeback, bool isFriend, bool isCreate, std::string password, int32_t tryCount);
  engine::Task<> Ready(bool requestInit);
  engine::Task<> Act(std::optional<Chess::Command> command);
  engine::Task<> RunLeave();
  // The local user's seat when some member holds it, else -1.
  static int32_t GetPlayerId(const ServiceDefinition::MemberList& members);

  // --- pushes (main loop) ---
  void OnJoin(std::optional<ServiceDefinition::JoinResponse> jr) override;
  void OnAct(std::optional<ServiceDefinition::ActResponse> ar) override;
  void OnCheckAlive() override;

  // Seconds of real time (the engine's clock) of the last check-alive reply; none after SetUp
  // and Shutdown. One atomic value, written from the main loop after each reply.
  std::optional<double> LastCheckAliveDate() const;

  std::string ver;
  std::optional<bool> isFriend;
  std::string hostUrl;
  std::shared_ptr<grpc::Channel> channel;
  std::shared_ptr<User> user;
  engine::NetworkReachability lastNetwork = engine::NetworkReachability::NotReachable;
  rx::Subscription disposer_ObserveEvery;

  rx::Subject<std::function<void()>> objectSubject;
  rx::Subject<ServiceDefinition::JoinResult> joinSubject;
  rx::Subject<ServiceDefinition::JoinResponse> onJoinSubject;
  rx::Subject<ServiceDefinition::ActResponse> onActSubject;
  rx::Subject<DisconnectType> disconnectedSubject;
  rx::Subject<ServiceDefinition::GamePack> readySubject;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  std::shared_ptr<Room> Self();
  engine::Task<> ShutdownSelf(bool refreshSubject);
  void OnNetworkChanged(engine::NetworkReachability now);
  void CheckAliveTick();
  void SetLastCheckAliveDate(std::optional<double> seconds);

  // Negative: none.
  std::atomic<double> lastCheckAliveDate_{-1};
};
