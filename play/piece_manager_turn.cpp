// The turn change after every ply, the end-of-game tests and the special-move counters.
#include "frame/save_data.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;
}

// Must run while simpleMoveWork still holds the ply, because TurnChange resets it soon afterwards.
void PieceManager::FollowEngineBoard(PieceType pieceType, bool back) {
  if (KnightTour || !abstractBoard) return;
  if (back) {
    abstractBoard->revert();
  } else if (simpleMoveWork) {
    abstractBoard->move(simpleMoveWork, static_cast<int>(pieceType));
  }
}

void PieceManager::TurnChange(PieceType pieceType, bool back, bool kifuStep) {
  if (IsLoadKifu()) {
    Turn(back);
    CheckDominance(true);
    CheckKnightTour(back);
    InitNetTime(false);
    return;
  }
  FollowEngineBoard(pieceType, back);
  CheckThreefoldRepetition();
  simpleMoveWork.reset();
  hitPieceCurrent = nullptr;
  SetSelectEffect(nullptr);
  ClearMoveEffect();
  Turn(back);
  // Runs after Turn, so it judges the side about to move. An ended game, a step back or a record
  // step starts no computer reply.
  bool ended = Check();
  UpdateTags();
  if (!back && !kifuStep && !ended) StartComputerTurn();
  CheckDominance(false);
  CheckKnightTour(back);
  InitNetTime(false);
}

void PieceManager::Turn(bool back) {
  // A handicap delays the first flips. With handiTurn 2, nante 1 keeps the side and 2 changes it.
  // Adding one when going back makes the return from 2 to 1 flip too, provided nante already holds
  // the new count.
  if ((back ? 1 : 0) + nante >= handiTurn) whiteTurn = !whiteTurn;
}

bool PieceManager::Check() {
  if (KnightTour) return false;
  CreateMoveCheckList(nullptr);
  isCheck = CheckKingCheck(whiteTurn);
  bool noMove = CheckKingCheckmate(whiteTurn);
  isCheckmate = isStalemate = false;
  if (noMove && isCheck) {
    isCheckmate = true;
    SetResult(whiteTurn == White() ? TaikyokuLogData::LOSE : TaikyokuLogData::WIN);
    return true;
  }
  if (noMove) {
    isStalemate = true;
    SetResult(TaikyokuLogData::DRAW);
    return true;
  }
  isPowerLack = CheckPiecePowerLack();
  if (isPowerLack) {
    SetResult(TaikyokuLogData::DRAW);
    return true;
  }
  return false;
}

bool PieceManager::CheckHaveNeedPiece(const std::vector<Piece*>& list) const {
  int counts[6] = {0, 0, 0, 0, 0, 0};
  for (Piece* p : list) {
    if (p && !p->isDead) ++counts[static_cast<int>(p->pieceType)];
  }
  if (counts[static_cast<int>(PT::King)] == 0) return false;
  if (counts[static_cast<int>(PT::Queen)] || counts[static_cast<int>(PT::Rook)] || counts[static_cast<int>(PT::Pawn)]) {
    return true;
  }
  int bishops = counts[static_cast<int>(PT::Bishop)], knights = counts[static_cast<int>(PT::Knight)];
  // Two bishops, or a bishop with a knight, are enough; a lone bishop or knights alone are not.
  return bishops >= 2 || (bishops == 1 && knights >= 1);
}

bool PieceManager::CheckPiecePowerLack() const {
  return !CheckHaveNeedPiece(piecePlayerList) && !CheckHaveNeedPiece(pieceEnemyList);
}

void PieceManager::CheckThreefoldRepetition() {
  if (KnightTour) return;
  isThreefoldRepetition = false;
  auto plies = KifuPlies();
  if (static_cast<int>(plies.size()) < NineTurn) return;
  std::vector<KifuData> p;
  for (size_t i = plies.size() - NineTurn; i < plies.size(); ++i) p.push_back(ConvertKifuData(plies[i]));
  for (int i = 0; i < NineTurn; ++i) {
    if (p[i].failure) return;
    if (i >= 1 && (p[i].castling || p[i].promotion || p[i].enemyData.success)) return;
  }
  // Plies 1 to 4 matching 5 to 8 means one four-ply cycle was played twice, so the position after
  // ply 0 came back after plies 4 and 8. Ply 0 only leads into that position, which is why it may
  // itself be a capture or promotion.
  for (int i = 1; i <= 4; ++i) {
    if (!CheckKifuDataSame(p[i], p[i + 4])) return;
  }
  isThreefoldRepetition = true;
  SetResult(TaikyokuLogData::DRAW);
}

void PieceManager::AddTempSpecialMove(SpecialMove specialMove, bool check, int addValue) {
  if (check) SaveData::AddSpecialMove(specialMove, true, addValue);
}
