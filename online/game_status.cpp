/*
 * Tracks a member's turn clock, missed responses and share of time spent disconnected. Changes of
 * connection kind go through SetConnectTypeAt, which appends to a text log that GetLog empties
 * under the same lock. AddNoResponseValue uses that path too once its counter reaches the limit.
 */
#include "online/game_status.h"

#include <ctime>

#include "online/hub_constants.h"

namespace ServiceDefinition {

void GameStatus::InitLifeTime() {
  isMyTurn = false;
  onePlayLifeTime = LifeTimeSetting::OnePlayTime;
  noResponseValue = 0;
}

void GameStatus::SetTurn(bool isMyTurn_) {
  isMyTurn = isMyTurn_;
  if (!isMyTurn) return;
  onePlayLifeTime = LifeTimeSetting::OnePlayTime;
  if (IsConnect()) disconnectWaitTime = 0;
}

void GameStatus::SetConnectType(ConnectType type) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SetConnectTypeAt(type, local.tm_min, local.tm_sec);
}

void GameStatus::SetConnectTypeAt(ConnectType type, int minute, int second) {
  ConnectType old = connectType;
  connectType = type;
  auto live = [](ConnectType t) { return t == ConnectType::Connect || t == ConnectType::Ready; };
  // The new type is already stored by now; only the log entry is skipped.
  if (old == type || (live(old) && live(type))) return;
  std::lock_guard lock(lockObject);
  if (!log.empty()) log += "~";
  // Numbers are not padded: Disconnect at 5:09 and then Comeback at 5:12 give "2|5:9~3|5:12".
  log += std::to_string(static_cast<int32_t>(type)) + "|" + std::to_string(minute) + ":" + std::to_string(second);
}

std::string GameStatus::GetLog() {
  std::lock_guard lock(lockObject);
  std::string text;
  text.swap(log);
  return text;
}

void GameStatus::AddNoResponseValue(int32_t add) {
  // NoResponse does not count as connected, so after the limit is reached further adds stop here
  // and cannot restart the wait time.
  if (!IsConnect()) return;
  noResponseValue += add;
  if (noResponseValue >= NoResponseMax) {
    SetConnectType(ConnectType::NoResponse);
    disconnectWaitTime = LifeTimeSetting::DisconnectWaitMax();
  }
}

void GameStatus::AddControlTime(float add) {
  controlTime += add;
  SetDisconnectRate();
}

void GameStatus::AddDisconnectTime(float add) {
  disconnectTime += add;
  SetDisconnectRate();
}

// Without control time the rate is 0, which IsDisconnectRateClear accepts.
void GameStatus::SetDisconnectRate() { disconnectRate = controlTime > 0 ? disconnectTime / controlTime : 0; }

bool GameStatus::IsDisconnectRateClear() {
  SetDisconnectRate();
  return disconnectRate < 0.33f;
}

}  // namespace ServiceDefinition
