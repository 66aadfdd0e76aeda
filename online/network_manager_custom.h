// Matchmaking: the one object that knows whether the player is offline, waiting for an opponent
// or in a made match. It asks the back-end once per run which hub servers to use, starts random
// and friend joins through the Room, decides host, guest and colour from the join reply and the
// member-list push, moves both players into "Game" in the right mode and ends a match when the
// connection breaks. It lives on an object that survives scene loads, because its match-success
// routine keeps running while "Game" loads once or twice at the start of a match.
//
// Everything here runs on the main loop: the Room's subjects are observed there and the overlay
// changes go through objectSubject.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "online/hub_records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/task.h"
#include "platform/engine/ui_input_field.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"
#include "servicekit/records/online_json.h"

class NetworkManagerCustom : public engine::Component {
 public:
  enum class ConnectType : int32_t { None = 0, WaitMatching = 1, Matching = 2 };

  // The serving instance: the first one that started. Later ones stay inert.
  static inline engine::Ref<NetworkManagerCustom> Instance;
  // The last good "GetOnline" reply; none until one arrives.
  static inline std::optional<OnlineJson> OnlineJsonData;

  // Set in the scene.
  engine::Ref<engine::GameObject> loadingObject;
  engine::Ref<engine::GameObject> friendMatchError;
  engine::Ref<engine::GameObject> samePasswordText, notFindText;

  ConnectType connectType = ConnectType::None;
  bool isHost = false;
  bool isWhite = false;
  bool isReady = false;
  bool isFriendMatch = false;
  bool matchingEnd = false;
  engine::Coroutine matchSuccess;
  // Nothing sets it: the hub's member records carry no user id to the other player.
  std::string enemyGenerateId;
  rx::Subject<std::function<void()>> objectSubject;

  // Instance's state, or None without an instance.
  static ConnectType GetConnectType();

  void OnlinePlay(bool isFriend, bool isCreate, const std::string& password);
  void Disconnect();
  void DisconnectResult(bool win);
  void ClientDisconnect(bool isDisconnectMyself);
  void InitNetPlay();
  // The back-end call; result is called exactly once, true once a good reply is stored.
  static void GetOnline(std::function<void(bool)> result);
  void OpenFriendMatchError(bool isSamePassword);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUpSubscriptions();
  void OnJoinResult(const ServiceDefinition::JoinResult& result);
  void OnMemberList(const ServiceDefinition::JoinResponse& response);
  void OnTransportFailure(int32_t disconnectType);
  // A join that ended without a match: the state goes back to offline, so the next "Game" load
  // is an ordinary game and not a wait for an opponent.
  void AbandonJoin();
  // The host waits in "Game" while its room dies: the waiting controller says so.
  void TellWaitingHost();
  engine::Task<> ResetTransport();
  engine::Task<> OnlinePlayRoutine(bool isFriend, bool isCreate, std::string password);
  engine::Task<> LeaveRoom();
  engine::Routine MatchSuccess();
  void PostNetPlay();

  // The start-up's wind-down of an earlier connection is still under way; a join waits for it,
  // or the wind-down would dispose the connection the join has just made.
  bool resetting_ = false;
  // Queued on objectSubject, so it runs on the main loop after whatever is queued before it.
  void QueueLoading(bool shown);
  void SetLoading(bool shown);
};

// The random-match button.
class ChooseNetPlay : public engine::Component {
 public:
  void NetworkPlay();
};

// The friend-room screen: create a room with a code, or join one by its code.
class FriendMatchManager : public engine::Component {
 public:
  static constexpr size_t MinPassword = 6;

  // The two text inputs, set in the scene.
  engine::Ref<engine::InputField> createInputField, findInputField;

  void CreateFriendMatch();
  void FindFriendMatch();
  void InitGame();

 private:
  void FriendMatch(const engine::InputField* field, bool isCreate);
};
