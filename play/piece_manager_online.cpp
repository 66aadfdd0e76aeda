// The online match as the controller runs it: mode at start, the move clock, remote endings.
#include <cmath>
#include <cstdio>

#include "platform/engine/time.h"
#include "play/piece_manager.h"

// Measures the match on real time and turns an expired clock or a remote flag into a result.
// InitNetPlay chooses the mode, and UpdateNetPlay starts the clock on the first ready frame, then
// checks rest time, resignation and disconnection on later ones. SetResult raises gameSet, which
// stops these updates.
float PieceManager::Now() const { return engine::Time::realtimeSinceStartup(); }

void PieceManager::InitNetPlay() {
  int state = hooks.online->ConnectType();
  netPlay = state == 2;
  netWaiting = state == 1;
  // Cleared first, so that outside their mode these statics do not keep pointing at an earlier
  // controller.
  Instance = nullptr;
  WaitingInstance = nullptr;
  if (netPlay) {
    if (prevTwoButton) prevTwoButton->gameObject()->SetActive(false);
    Instance = this;
    logSave = false;
  }
  if (netWaiting) {
    WaitingInstance = this;
    if (waitingDialog) waitingDialog->SetActive(true);
  }
  if ((netPlay || netWaiting) && changeResultUI) changeResultUI->InitNetPlay(netWaiting);
}

void PieceManager::InitNetTime(bool init) {
  if (!netPlay) return;
  // A carried-over difference survives only on this side's turn; a value of 2 starts the clock two
  // seconds back.
  if (init || whiteTurn != White() || opponentMoveDiffTime < 0) opponentMoveDiffTime = 0;
  pauseEndTime = 0;
  netPlayStartTime = Now() - opponentMoveDiffTime;
}

float PieceManager::GetRestTime() const { return netPlayStartTime - Now() + NetPlayTime; }

int PieceManager::GetRestTimeInt() const {
  float r = GetRestTime();
  // The opponent gets OpponentWaitTime on top once below it, so that clock runs out at minus
  // OpponentWaitTime, not at 0. Rounding up then shows 0.2 as 1.
  if (whiteTurn != White() && r < OpponentWaitTime) r += OpponentWaitTime;
  return static_cast<int>(std::ceil(r));
}

bool PieceManager::GetPauseAfterWait() const {
  // Zero means no pause. After a return on the opponent's turn, expiry is held off for
  // PauseAfterWaitTime.
  return pauseEndTime != 0 && whiteTurn != White() && Now() - pauseEndTime <= PauseAfterWaitTime;
}

void PieceManager::OnApplicationPause(bool paused) {
  if (!paused && netPlay && whiteTurn != White()) pauseEndTime = Now();
}

void PieceManager::UpdateNetPlay() {
  if (!netPlay || gameSet) return;
  if (!initNetTime) {
    if (hooks.online->isReady()) {
      initNetTime = true;
      InitNetTime(true);
    }
    return;
  }
  int s = GetRestTimeInt();
  bool mine = whiteTurn == White();
  if (s <= 0) {
    s = 0;
    if (!GetPauseAfterWait()) {
      timeUp = true;
      SetResult(mine ? TaikyokuLogData::LOSE : TaikyokuLogData::WIN);
    }
  }
  if (playerNameText) playerNameText->SetText(mine ? std::to_string(s) : "");
  if (enemyNameText) enemyNameText->SetText(mine ? "" : std::to_string(s));
  if (netResign) {
    netResign = false;
    // Set before SetResult, because ResultReason reads it.
    isResign = true;
    SetResult(playerWin ? TaikyokuLogData::WIN : TaikyokuLogData::LOSE);
  }
  if (netDisconnect) SetResult(playerWin ? TaikyokuLogData::WIN : TaikyokuLogData::LOSE);
}

void PieceManager::OpenWaitingDialog() {
  if (waitingDialog) waitingDialog->SetActive(true);
}

void PieceManager::OpenMatchingCanvas() {
  if (WaitingInstance && WaitingInstance->matchingCanvas) WaitingInstance->matchingCanvas->SetActive(true);
}

std::string PieceManager::GetTimeString(float time) {
  int total = static_cast<int>(time);
  char buffer[16];
  // 3725 seconds gives 01:02:05.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", (total / 3600) % 60, (total / 60) % 60, total % 60);
  return buffer;
}
