#include "online/online_game_manager.h"

#include <algorithm>
#include <exception>

#include "frame/debug.h"
#include "frame/scene_change.h"
#include "online/log_text.h"
#include "online/network_manager_custom.h"
#include "online/online_log.h"
#include "online/remote_command_check.h"
#include "online/room.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "platform/rx/frame_sources.h"
#include "play/piece_manager.h"

using Chess::Command;
using Chess::CommandType;

namespace {

bool Reachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

std::string ExceptionText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

const char* LogTypeName(engine::LogLevel type) {
  switch (type) {
    case engine::LogLevel::Error: return "Error";
    case engine::LogLevel::Assert: return "Assert";
    case engine::LogLevel::Warning: return "Warning";
    case engine::LogLevel::Exception: return "Exception";
    case engine::LogLevel::Info: break;
  }
  return "Log";
}

// One debug line for every entry but a plain message.
void WriteLogLine(const std::string& logString, const std::string& stackTrace, engine::LogLevel type) {
  if (type == engine::LogLevel::Info) return;
  Debug::Log("HandleLog\nLogType:" + std::string(LogTypeName(type)) + "\nLogString:" + logString +
             "\nStackTrace:" + stackTrace);
}

// "Title" once the title screen is part of the build; until then a new game.
std::string TitleScene() { return engine::SceneManager::HasScene("Title") ? "Title" : "Game"; }

}  // namespace

// ---- sends ----

bool OnlineGameManager::CanSend() {
  return Instance && NetworkManagerCustom::GetConnectType() == NetworkManagerCustom::ConnectType::Matching;
}

void OnlineGameManager::Send(std::vector<int32_t> data, CommandType type) {
  Room* room = Room::Instance();
  if (!room) return;
  // Not awaited: the reply says nothing the game acts on.
  room->Act(Command(PlayerId, 0, std::move(data), type)).Forget();
}

// Seconds left in hundredths, multiplied in single precision and cut toward zero.
static int32_t Hundredths(float restTime) { return static_cast<int32_t>(restTime * 100.0f); }

void OnlineGameManager::SetMove(int posX, int posY, int moveX, int moveY, bool enpassant, bool castling,
                                float restTime, bool myMove) {
  if (!CanSend() || !myMove) return;
  Send({Hundredths(restTime), posX, posY, moveX, moveY, enpassant ? 1 : 0, castling ? 1 : 0}, CommandType::Move);
}

void OnlineGameManager::PromotionSuccess(ChessPieceType pt, float restTime, bool myMove) {
  if (!CanSend() || !myMove) return;
  Send({Hundredths(restTime), static_cast<int32_t>(pt)}, CommandType::Promotion);
}

void OnlineGameManager::Resign() {
  if (!CanSend()) return;
  Send({}, CommandType::Resign);
}

void OnlineGameManager::SetRetry(bool isRetry) {
  if (!CanSend()) return;
  Send({isRetry ? 1 : 0}, CommandType::Retry);
}

// ---- life cycle ----

void OnlineGameManager::Awake() { Instance = this; }

void OnlineGameManager::OnEnable() {
  // Entries come on whatever thread wrote them, maybe while this component goes away, so the
  // listener holds nothing of it.
  logListener_ = engine::Log::AddListener(
      [](const engine::LogEntry& e) { WriteLogLine(e.text, e.stackTrace, e.level); });
}

void OnlineGameManager::OnDisable() {
  if (logListener_) engine::Log::RemoveListener(logListener_);
  logListener_ = 0;
}

void OnlineGameManager::OnDestroy() {
  // An engine that goes away with the scene may not disable its components first.
  OnDisable();
  if (Instance == this) Instance = nullptr;
}

void OnlineGameManager::Start() {
  if (NetworkManagerCustom::GetConnectType() != NetworkManagerCustom::ConnectType::Matching) {
    gameObject()->SetActive(false);
    return;
  }
  if (onlineInitFilter) onlineInitFilter->SetActive(true);
  objectSubject.ObserveOnMainThread()
      .Subscribe([](const std::function<void()>& action) {
        if (action) action();
      })
      .AddTo(this);
  if (Room* room = Room::Instance()) {
    room->readySubject.ObserveOnMainThread()
        .Subscribe([this](const ServiceDefinition::GamePack& pack) { OnGamePack(pack); },
                   [](std::exception_ptr error) {
                     std::string text = LogText::Printable(ExceptionText(error));
                     Debug::LogError(text);
                     OnlineLog::Add(text, 0, true);
                   })
        .AddTo(this);
    room->onActSubject.ObserveOnMainThread()
        .Subscribe([this](const ServiceDefinition::ActResponse& r) { OnPush(r); })
        .AddTo(this);
    room->disconnectedSubject.ObserveOnMainThread()
        .Subscribe([this](const Room::DisconnectType&) { OnTransportFailure(); })
        .AddTo(this);
  }
  rx::Timer(ReadyDelay)
      .Subscribe([](long long) {
        if (Room* room = Room::Instance()) room->Ready(true).Forget();
      })
      .AddTo(this);
  rx::Timer(StartTimeout).Subscribe([this](long long) { OnStartTimeout(); }).AddTo(this);
  rx::Interval(HeldPushRecheck).Subscribe([this](long long) { FlushHeldPushes(); }).AddTo(this);
  initLoadingSubject.Subscribe([this](const bool& loaded) {
                      if (loaded) CheckStart();
                    })
      .AddTo(this);
}

// ---- handshake ----

void OnlineGameManager::OnGamePack(const ServiceDefinition::GamePack& pack) {
  int32_t playerId = Room::GetPlayerId(pack.Members());
  objectSubject.OnNext([this, playerId] {
    if (!initLoading) return;  // only the first pack of the scene counts
    SetOnlineKyokuStartData(playerId);
    if (onlineInitFilter) onlineInitFilter->SetActive(false);
    initLoadingSubject.OnNext(true);
    initLoading = false;
  });
}

void OnlineGameManager::OnStartTimeout() {
  if (isNetPlayStart) return;
  NetworkManagerCustom* network = NetworkManagerCustom::Instance.get();
  // A match that has already ended (a disconnection, the player leaving) is not judged again.
  if (!network || network->connectType != NetworkManagerCustom::ConnectType::Matching) return;
  if (PieceManager::Instance && PieceManager::Instance->gameSet) return;
  network->isReady = true;
  // The opponent is blamed only when this side was seated and heard from the hub; without the
  // game pack the handshake itself failed here, which is no win.
  network->DisconnectResult(Reachable() && !initLoading && !transportFailed_);
}

// A broken transport before the game began is a lost connection, never a win: the controller
// takes the result once the ready flag is up, so it is raised here, and the start timer finds
// the match over.
void OnlineGameManager::OnTransportFailure() {
  if (isNetPlayStart || transportFailed_) return;
  transportFailed_ = true;
  NetworkManagerCustom* network = NetworkManagerCustom::Instance.get();
  if (!network || network->connectType != NetworkManagerCustom::ConnectType::Matching) return;
  network->isReady = true;
  network->DisconnectResult(false);
}

// ---- receiving ----

void OnlineGameManager::OnPush(const ServiceDefinition::ActResponse& r) {
  heldPushes_.push_back(r);
  FlushHeldPushes();
}

// Pushes wait until the game pack has been applied, and keep their order.
void OnlineGameManager::FlushHeldPushes() {
  if (initLoading) return;
  while (!heldPushes_.empty()) {
    std::optional<ServiceDefinition::ActResponse> r = std::move(heldPushes_.front());
    heldPushes_.pop_front();
    objectSubject.OnNext([this, r] { ActionReceive(r); });
  }
}

bool OnlineGameManager::ActionReceive(const std::optional<ServiceDefinition::ActResponse>& r) {
  if (!r) return false;
  const ServiceDefinition::CommandVector& list = r->CommandList();
  if (!list) return true;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i]) {
      receiveCommandList.push_back(*(*list)[i]);
    } else {
      Debug::Log("r.CommandList[i] != null " + std::to_string(i));
    }
  }
  return true;
}

void OnlineGameManager::CheckStart() { StartCoroutine(ActionReceiveCheck()); }

engine::Routine OnlineGameManager::ActionReceiveCheck() {
  while (true) {
    if (!receiveCommandList.empty()) {
      Command command = receiveCommandList.front();
      receiveCommandList.erase(receiveCommandList.begin());
      Apply(command);
    }
    co_await engine::NextFrame();
  }
}

void OnlineGameManager::Apply(const Command& command) {
  NetworkManagerCustom* network = NetworkManagerCustom::Instance.get();
  const bool fromOpponent = command.playerId != PlayerId;
  PieceManager* pm = PieceManager::Instance;
  switch (command.type) {
    case CommandType::GameStart:
      if (network) network->isReady = true;
      isNetPlayStart = true;
      break;
    case CommandType::Move:
      if (fromOpponent && pm) ApplyMove(*pm, command);
      break;
    case CommandType::Promotion:
      if (fromOpponent && pm) ApplyPromotion(*pm, command);
      break;
    case CommandType::Resign:
      if (fromOpponent && pm) pm->NetResign(true);
      break;
    case CommandType::Retry:
      // The hub sends it only once both players asked for the rematch.
      if (network) network->isReady = false;
      SceneChange::FadeInOut("Game");
      break;
    case CommandType::Disconnect:
      if (!fromOpponent || !network) break;
      if (!isNetPlayStart) network->isReady = true;
      network->ClientDisconnect(false);
      break;
  }
}

void OnlineGameManager::SetOpponentRestTime(PieceManager& pm, int32_t hundredths) {
  // The other device's clock is taken at its word only within one move's time, and its report
  // may shift the local clock by no more than a move's delay on the network: a peer that waits
  // and then claims a full clock would otherwise spend the local player's time.
  float reported = std::clamp(static_cast<float>(hundredths) / 100.0f, 0.0f, MaxRestTime);
  pm.opponentMoveDiffTime = std::min(reported - pm.GetRestTime(), MaxReportedShift);
}

void OnlineGameManager::ApplyMove(PieceManager& pm, const Command& command) {
  const std::vector<int32_t> data = command.data.value_or(std::vector<int32_t>{});
  if (std::string refusal = RemoteCommandCheck::MoveRefusal(pm, data); !refusal.empty()) {
    Debug::LogWarning("OnlineGameManager: opponent's move refused (" + refusal + "): " + command.ToString());
    return;
  }
  SetOpponentRestTime(pm, data[0]);
  pm.Move(data[1], data[2], data[3], data[4], data[5] == 1, data[6] == 1, false);
}

void OnlineGameManager::ApplyPromotion(PieceManager& pm, const Command& command) {
  const std::vector<int32_t> data = command.data.value_or(std::vector<int32_t>{});
  if (std::string refusal = RemoteCommandCheck::PromotionRefusal(pm, data); !refusal.empty()) {
    Debug::LogWarning("OnlineGameManager: opponent's promotion refused (" + refusal + "): " + command.ToString());
    return;
  }
  SetOpponentRestTime(pm, data[0]);
  pm.PromotionSuccess(static_cast<ChessPieceType>(data[1]), false);
}

// ---- scene bindings and the log watch ----

void OnlineGameManager::ReturnTitle(float wait) {
  if (pieceManager && pieceManager->gameSet) return;
  StartCoroutine(ReturnTitleAfter(wait));
}

engine::Routine OnlineGameManager::ReturnTitleAfter(float wait) {
  co_await engine::WaitForSecondsRealtime(wait);
  SceneChange::FadeInOut(TitleScene());
}

void OnlineGameManager::HandleLog(const std::string& logString, const std::string& stackTrace,
                                  engine::LogLevel type) {
  WriteLogLine(logString, stackTrace, type);
}
