// The end of a game: reason, result panel, match log, counters, result ad and record upload.
#include "frame/save_data.h"
#include "platform/engine/routine.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "play/post.h"
#include "play/taikyoku_log_manager.h"

namespace {
// The first call to get past the gameSet guard in SetResult ends the game: it names the reason,
// fills the panel, stores the log, then saves and uploads. The reason comes from state flags, so
// they must be set before the call, and its ResultType value is the index into these keys, whose
// order must follow that enum. The result ad runs beside this as a coroutine, while CheckAd,
// called from Update, picks up queued ad work.
const char* const kReasonKeys[] = {"t31", "t32", "t103", "t104", "t105", "t106", "net9", "net4"};
}  // namespace

// The first condition that holds wins, so a resignation is reported even if count50 or timeUp
// would also match. With none of them the answer is Checkmate.
PieceManager::ResultType PieceManager::ResultReason() const {
  if (isCheckmate) return ResultType::Checkmate;
  if (isResign) return ResultType::Resign;
  if (isStalemate) return ResultType::Stalemate;
  if (isPowerLack) return ResultType::PowerLack;
  if (isThreefoldRepetition) return ResultType::ThreefoldRepetition;
  if (count50 >= 50) return ResultType::Count50;
  if (netDisconnect) return ResultType::Disconnect;
  if (timeUp) return ResultType::TimeUp;
  return ResultType::Checkmate;
}

void PieceManager::SetResult(int result) {
  if (IsLoadKifu()) {
    // A replay shows how the game ended; it is not a new game: nothing logged, counted or sent.
    ResultType reason = ResultReason();
    if (changeResultUI) {
      changeResultUI->SetResult(result, nante, hooks.texts->GetText(kReasonKeys[static_cast<int>(reason)]), false,
                                false);
      // The replayed record is in its slot already.
      if (changeResultUI->kifuSaveButton) changeResultUI->kifuSaveButton->SetActive(false);
    }
    // gameSet stays untouched here, so a replay can reach its end more than once.
    return;
  }
  if (gameSet) return;
  gameSet = true;
  if (KnightTour) {
    OpenKnightTourResult(result == TaikyokuLogData::WIN);
    return;
  }
  ResultType reason = ResultReason();
  // Goes into the temporary tally before SaveLog below adds that tally to the lasting one.
  if (reason == ResultType::Stalemate) SaveData::AddSpecialMove(SpecialMove::Stalemate, true, 1);
  if (changeResultUI) {
    changeResultUI->SetResult(result, nante, hooks.texts->GetText(kReasonKeys[static_cast<int>(reason)]), true,
                              false);
  }
  PlayerType opponent = CPU() ? static_cast<PlayerType>(SaveData::CPULevel()) : PlayerType::Player;
  TaikyokuLogData record(LocalDateTime::Now(), opponent, White() ? 0 : 1, nante, result, static_cast<int>(drop),
                         static_cast<int>(handicap), "");
  log = TaikyokuLogManager::SetKyokumenLogData(record, logSave);
  if (!netPlay) {
    if (!netWaiting) ShowResultInterstitial();
    if (logSave) SaveLog(result == TaikyokuLogData::WIN);
  }
  // The finished game's log and counters must survive a crash before the next pause.
  store::Prefs::Save();
  // An offline game that ended before its first move is not uploaded; an online one is, even with
  // nante at 0.
  if (nante <= 0 && !netPlay) return;
  RecordUploader::Form form = {
      {Post::GenerateId, hooks.uploader->GenerateId()},
      {Post::Kifu, kifuAll},
      {Post::Count50, c50All},
      {Post::DropType, std::to_string(SaveData::Drop())},
      {Post::Handicap, std::to_string(SaveData::Handicap())},
      {Post::CpuLevel, CPU() ? std::to_string(SaveData::CPULevel()) : "-1"},
      {Post::Result, std::to_string(result)},
      {Post::PlayTime, std::to_string(static_cast<int>(playTime))},
      {Post::PlayCount, std::to_string(nante)},
      {Post::PlayOrder, White() ? "0" : "1"},
      {Post::PlayUnique, std::to_string(static_cast<int>(reason))},
      {Post::NetPlay, netPlay ? "1" : "0"},
      {Post::AppVer, std::to_string(Post::AppVerCode)},
  };
  hooks.uploader->Post("InsertKifu", form);
}

void PieceManager::SaveLog(bool win) {
  SaveData::SetPlayCount(SaveData::PlayCount() + 1);
  if (win) SaveData::SetWinCount(SaveData::WinCount() + 1);
  // The list named after the other colour holds what that side captured, which is this player's
  // own losses.
  const auto& lost = White() ? blackPieceCountList : whitePieceCountList;
  for (size_t t = 0; t < lost.size(); ++t) {
    // The slot number serves as the PieceType, matching how AddPieceCount files a capture.
    if (lost[t] && lost[t]->count > 0) SaveData::AddPieceDead(static_cast<PieceType>(t), lost[t]->count);
  }
  for (int i = 0; i < static_cast<int>(SpecialMove::Max); ++i) {
    auto sm = static_cast<SpecialMove>(i);
    int value = SaveData::GetSpecialMove(sm, true);
    if (value > 0) SaveData::AddSpecialMove(sm, false, value);
  }
}

bool PieceManager::CanResign() const {
  // Refused while a move lands too: its end may hand the turn to the computer, or in a game
  // between two people to the other side, before the question is answered.
  if (gameSet || AnimationNow()) return false;
  if (CPU() && whiteTurn != White()) return false;
  return !netPlay || hooks.online->isReady();
}

void PieceManager::Resign() {
  if (CPU() && whiteTurn != White()) return;
  if (netPlay && !hooks.online->isReady()) return;
  if (gameSet) return;
  isResign = true;
  SettingClose();
  if (KnightTour) {
    OpenKnightTourResult(false);
    return;
  }
  if (netPlay) {
    // The local loss is fixed before the resignation is sent, so an ending that arrives later
    // meets the gameSet guard.
    SetResult(TaikyokuLogData::LOSE);
    hooks.online->Resign();
    return;
  }
  // Between two people on one device the side to move is the one resigning, and results are told
  // from the side of White(): a resignation on the other side's turn is a WIN.
  SetResult(whiteTurn == White() ? TaikyokuLogData::LOSE : TaikyokuLogData::WIN);
}

void PieceManager::Abandon() {
  StopComputer();
  // A move still landing ends in a turn change whose end test must not give this game a result.
  gameSet = true;
}

void PieceManager::LoadResultInterstitial() {
  // Has to pick the same placement as ShowAd, or the ad loaded would not be the one shown.
  auto& placement = KnightTour ? adLancherResultIntersititalKnightTour : adLancherResultIntersitital;
  if (placement) placement->LoadAd();
}

void PieceManager::ShowResultInterstitial() {
  if (adReady) StartCoroutine(ShowAd());
}

// The loading cover goes up first and makes BoardCovered true, which blocks touches through both
// waits. It comes down at the end even when there is no placement to show.
engine::Routine PieceManager::ShowAd() {
  AdStartAction();
  co_await engine::WaitForSeconds(loadingTime);
  auto& placement = KnightTour ? adLancherResultIntersititalKnightTour : adLancherResultIntersitital;
  if (placement) placement->ShowAd();
  co_await engine::WaitForSeconds(LoadingFinishTime);
  AdFinishAction();
}

void PieceManager::AdStartAction() {
  if (adloadingObject) adloadingObject->SetActive(true);
}

void PieceManager::AdFinishAction() {
  if (adloadingObject) adloadingObject->SetActive(false);
}

void PieceManager::CheckAd() {
  // Reads and clears the flag in one step, so a queued finish is handled once.
  if (adFinishQueued.exchange(false)) AdFinishAction();
  if (!adFinishAction) return;
  auto action = std::move(adFinishAction);
  // Emptied before the call, so an action that queues another one does not have it wiped out here.
  adFinishAction = nullptr;
  action();
}
