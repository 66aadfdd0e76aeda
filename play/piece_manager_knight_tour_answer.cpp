// The knight's-tour answer: bought with a rewarded video before the first move and played a few
// moves ahead, one move per idle frame; and the hint, one answer move at once.
#include <algorithm>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "knighttour/knight_tour_manager.h"
#include "play/piece_manager.h"

namespace {

// Moves of the answer shown: 1 of 3, 2 of 6, 3 of 9.
int AnswerMoves() {
  switch (KnightTourManager::BoardTypeStatic) {
    case KnightTourManager::BoardType::Move3: return 1;
    case KnightTourManager::BoardType::Move6: return 2;
    default: return 3;
  }
}

}  // namespace

void PieceManager::KnightAnswer() {
  if (!KnightTour || knightGameSet || showVideo || nante > 0 || animationCount > 0 || prevTwo || stopTurn ||
      hintNum > 0)
    return;
  if (knightAnswerDialog) knightAnswerDialog->SetActive(false);
  engine::Ref<PieceManager> self(this);
  hooks.video->ShowVideo([self] {
    if (PieceManager* p = self.get()) p->KnightAnswerGet();
  });
}

void PieceManager::KnightAnswerGet() {
  // A reward that comes once the stage has moved on (a move made, the stage over, the answer
  // already shown) would play the answer over the player's moves: it is dropped, and costs nothing.
  if (!KnightTour || knightGameSet || showVideo || nante > 0 || hintNum > 0 || animationCount > 0) {
    Debug::Log("answer reward ignored: the stage has moved on");
    return;
  }
  kifuAll = knightAnswerKifu;
  showVideo = true;
  SaveData::SetVideoNum(std::max(0, SaveData::VideoNum() - 1));
  int count = AnswerMoves();
  hintNum = 0;
  NextFromKifu();
  hintNum = std::max(0, count - 1);
}

void PieceManager::KnightHint() {
  if (!KnightTour || knightGameSet || animationCount > 0) return;
  int n = hintNum;
  hintNum = 0;
  NextFromKifu();
  hintNum = std::max(0, n - 1);
}
