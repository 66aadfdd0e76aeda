// The in-game exchange of an online match: the ready handshake with the Room, the local seat
// from the game pack, the queue of commands the hub pushes (applied to the match controller one
// per frame) and the sends of the local player's moves, promotions, resignation and rematch
// answer. One per load of "Game"; it stays inert unless the match is made.
//
// Everything here runs on the main loop: the Room's subjects are observed there, the timers are
// frame timers and the command loop is a frame routine.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/piece_kinds.h"
#include "online/chess_command.h"
#include "online/hub_records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/rx/subject.h"

class PieceManager;

class OnlineGameManager : public engine::Component {
 public:
  static constexpr double ReadyDelay = 0.5;
  static constexpr double StartTimeout = 10.0;
  static constexpr double HeldPushRecheck = 0.1;
  static constexpr float MaxRestTime = 30.0f;
  // The most the opponent's report may take off the local clock: what the move can have spent
  // on the way. Anything beyond is time the opponent claims to have saved, which it did not.
  static constexpr float MaxReportedShift = 2.0f;

  // The component while it exists.
  static inline OnlineGameManager* Instance = nullptr;
  // The local seat in the room (0 plays white); -1 when the pack did not list the local member.
  static inline int32_t PlayerId = 0;

  bool initLoading = true;
  rx::Subject<bool> initLoadingSubject;
  // Set in the scene.
  engine::Ref<engine::GameObject> onlineInitFilter;
  engine::Ref<PieceManager> pieceManager;
  std::vector<Chess::Command> receiveCommandList;
  bool isNetPlayStart = false;
  rx::Subject<std::function<void()>> objectSubject;

  // The sends; each does nothing outside a made match.
  static void SetMove(int posX, int posY, int moveX, int moveY, bool enpassant, bool castling, float restTime,
                      bool myMove);
  static void PromotionSuccess(ChessPieceType pt, float restTime, bool myMove);
  static void Resign();
  static void SetRetry(bool isRetry);

  // Queues the commands of one push; false for no push.
  bool ActionReceive(const std::optional<ServiceDefinition::ActResponse>& r);
  // Starts (another) command loop.
  void CheckStart();
  // Back to the title after wait seconds of real time, unless the game has already ended.
  void ReturnTitle(float wait);
  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogLevel type);
  void SetOnlineKyokuStartData(int32_t playerId) { PlayerId = playerId; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static bool CanSend();
  static void Send(std::vector<int32_t> data, Chess::CommandType type);
  void OnGamePack(const ServiceDefinition::GamePack& pack);
  void OnPush(const ServiceDefinition::ActResponse& r);
  void FlushHeldPushes();
  void OnStartTimeout();
  void OnTransportFailure();
  engine::Routine ActionReceiveCheck();
  engine::Routine ReturnTitleAfter(float wait);
  void Apply(const Chess::Command& command);
  void ApplyMove(PieceManager& pm, const Chess::Command& command);
  void ApplyPromotion(PieceManager& pm, const Chess::Command& command);
  void SetOpponentRestTime(PieceManager& pm, int32_t hundredths);

  int logListener_ = 0;
  std::deque<ServiceDefinition::ActResponse> heldPushes_;
  // The Room reported a broken transport while the game had not begun.
  bool transportFailed_ = false;
};
