// The end of a game: reason, result panel, match log, counters, result ad and record upload.
#include "frame/save_data.h"
#include "platform/engine/routine.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "play/post.h"
#include "play/taikyoku_log_manager.h"

namespace {
const char* const kReasonKeys[] = {"t31", "t32", "t103", "t104", "t105", "t106", "net9", "net4"};
}  // namespace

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
    }
    return;
  }
  if (gameSet) return;
  gameSet = true;
  if (KnightTour) {
    OpenKnightTourResult(result == TaikyokuLogData::WIN);
    return;
  }
  ResultType reason = ResultReason();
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
  const auto& lost = White() ? blackPieceCountList : whitePieceCountList;
  for (size_t t = 0; t < lost.size(); ++t) {
    if (lost[t] && lost[t]->count > 0) SaveData::AddPieceDead(static_cast<PieceType>(t), lost[t]->count);
  }
  for (int i = 0; i < static_cast<int>(SpecialMove::Max); ++i) {
    auto sm = static_cast<SpecialMove>(i);
    int value = SaveData::GetSpecialMove(sm, true);
    if (value > 0) SaveData::AddSpecialMove(sm, false, value);
  }
}

void PieceManager::CheckReplayEnd() {
  if (AnimationNow() || replayEndShown_) return;
  if (KifuPlies().size() != KifuNotation::Plies(kifuAll).size() || kifuAll.empty()) return;
  replayEndShown_ = true;
  int result = taikyokuLog ? taikyokuLog->result : TaikyokuLogData::DRAW;
  // Read the end from the final position where it shows there; otherwise the side gave up.
  isCheckmate = isStalemate = isPowerLack = isResign = false;
  CreateMoveCheckList(nullptr);
  isCheck = CheckKingCheck(whiteTurn);
  bool noMove = CheckKingCheckmate(whiteTurn);
  if (noMove) {
    isCheckmate = isCheck;
    isStalemate = !isCheck;
  } else {
    isPowerLack = CheckPiecePowerLack();
  }
  if (!isCheckmate && !isStalemate && !isPowerLack && !isThreefoldRepetition) {
    int run = 0;
    for (const std::string& ply : KifuPlies()) {
      KifuData d = ConvertKifuData(ply);
      run = (!d.castling && (d.posData.pieceType == PieceType::Pawn || d.enemyData.success)) ? 0 : run + 1;
    }
    if (run >= 50) {
      count50 = run;
    } else {
      isResign = true;
    }
  }
  SetResult(result);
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
    SetResult(TaikyokuLogData::LOSE);
    hooks.online->Resign();
    return;
  }
  SetResult(whiteTurn == White() ? TaikyokuLogData::LOSE : TaikyokuLogData::WIN);
}

void PieceManager::LoadResultInterstitial() {
  auto& placement = KnightTour ? adLancherResultIntersititalKnightTour : adLancherResultIntersitital;
  if (placement) placement->LoadAd();
}

void PieceManager::ShowResultInterstitial() {
  if (adReady) StartCoroutine(ShowAd());
}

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
  if (adFinishQueued.exchange(false)) AdFinishAction();
  if (!adFinishAction) return;
  auto action = std::move(adFinishAction);
  adFinishAction = nullptr;
  action();
}
