// The knight's-tour stage in the match controller: its panel and markers, the end test after
// every move, the take-back and the end of the stage with its report.
#include <algorithm>
#include <set>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "knighttour/knight_tour_manager.h"
#include "platform/engine/transform.h"
#include "play/piece_manager.h"
#include "play/post.h"

namespace {

// Runs the knight's-tour stage on top of the normal match controller, from panel setup to the
// final report. Markers in knightEffectList, indexed row first, hold the targets; CheckKnightTour
// marks the knight's square, counts what is left and closes the stage as won or lost. Moves left
// are always knightTurn minus nante, so a take-back gives a move back. Once knightGameSet is up,
// the end test, take-backs and hint steps all stop.
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void PieceManager::InitKnightTour() {
  if (!KnightTour) {
    SetShown(knightObject, false);
    return;
  }
  ignoreTurn = true;
  for (auto* go : {&playerInfoObject, &enemyInfoObject, &playerTag3, &enemyTag3, &whiteCountObject, &blackCountObject})
    SetShown(*go, false);
  SetShown(knightObject, true);
  ChangeResultUI::Knight().stageClear = [] { KnightTourManager::StageClear(); };
  ChangeResultUI::Knight().setNextStage = [] { return KnightTourManager::SetNextStage(); };
  // The flag is stored as the dialog opens, so the help comes up by itself only once.
  if (!KnightTourManager::Help()) {
    KnightTourManager::SetHelp(true);
    SetShown(knightHelpDialog, true);
  }
}

std::vector<int> PieceManager::KnightTourBoardInfo() {
  // A stage number from outside the list would lay out an empty board: keep it in range.
  int max = KnightTourManager::GetStageMax();
  // With 20 stages, 0 becomes 1 and 25 becomes 20. The test on max matters because std::clamp is
  // undefined when the upper bound lies below the lower.
  if (max > 0) KnightTourManager::StageNo = std::clamp(KnightTourManager::StageNo, 1, max);
  return KnightTourManager::GetBoardInfo(knightTurn, knightAnswerKifu);
}

void PieceManager::UpdateKnightTour() {
  if (!KnightTour) return;
  if (!knightGameSet && knightStageNoText) {
    // The English label already ends in a blank, for the stage-select title that follows it
    // with a number directly; a second blank would show as a gap.
    std::string label = hooks.texts->GetText("cha14");
    if (!label.empty() && label.back() != ' ') label += ' ';
    knightStageNoText->SetText(label + std::to_string(KnightTourManager::StageNo));
  }
  if (knightRestMoveText) knightRestMoveText->SetText(hooks.texts->GetText("cha6") + std::to_string(knightTurn - nante));
  if (knightAnswerButton) {
    bool offered = hooks.video->VideoReadey() && !showVideo && SaveData::VideoNum() > 0;
    knightAnswerButton->gameObject()->SetActive(offered);
    // Usable only before the first move; taking every move back opens it again.
    bool open = nante <= 0;
    knightAnswerButton->SetInteractable(open);
    if (auto* picture = knightAnswerButton->GetComponent<engine::Image>())
      picture->SetColor(open ? engine::Color::white() : engine::Color::gray());
  }
  // Plays queued hint plies one per call, each after the running animation ends. The count reads
  // zero during the step and is then set to one less, so 3 goes to 2, 1, 0. It falls even if
  // NextFromKifu finds no ply, so the queue cannot get stuck.
  if (hintNum > 0 && animationCount <= 0 && !knightGameSet) {
    int n = hintNum;
    hintNum = 0;
    NextFromKifu();
    hintNum = std::max(0, n - 1);
  }
}

void PieceManager::CreateKnightEffect(int x, int y, engine::Vector3 pos, bool moveNg) {
  KnightEffect* templ = knightEffectOriginal.get();
  // The bounds test also protects the write into knightEffectList at the end.
  if (!templ || CheckMassOut(x, y)) return;
  engine::Transform* from = templ->transform();
  engine::GameObject* copy = engine::Instantiate(templ->gameObject(), from->parent());
  copy->transform()->SetLocalScale(from->localScale());
  copy->transform()->SetLocalRotation(from->localRotation());
  copy->transform()->SetLocalPosition(pos);
  copy->SetName(templ->gameObject()->name() + "_X" + std::to_string(x) + "_Y" + std::to_string(y));
  auto* marker = copy->GetComponent<KnightEffect>();
  marker->SetSprite(moveNg);
  marker->x = x;
  marker->y = y;
  knightEffectList[y][x] = marker;
}

// Runs after a move is counted in nante. With back set the knight's square is not marked, but the
// end test still runs.
void PieceManager::CheckKnightTour(bool back) {
  if (!KnightTour || knightGameSet) return;
  if (!back) {
    if (Piece* knight = GetKnightPiece(); knight && !CheckMassOut(knight->x, knight->y)) {
      if (KnightEffect* marker = knightEffectList[knight->y][knight->x]) marker->OnPiece(false);
    }
  }
  int left = 0;
  for (const auto& row : knightEffectList)
    for (KnightEffect* marker : row)
      if (marker && !marker->moveNg && !marker->isDead) ++left;
  // Tested before the move limit, so landing on the last target with the last allowed move wins.
  if (left == 0) {
    OpenKnightTourResult(true);
  } else if (knightTurn - nante <= 0) {
    OpenKnightTourResult(false);
  }
}

// Rebuilds the visited state from the record alone. If the landings were A, B, A and the last is
// taken back, A is still in the set and stays visited. The starting square counts only if a ply
// lands on it.
void PieceManager::RecountKnightTargets() {
  std::set<std::pair<int, int>> landed;
  for (const std::string& ply : KifuPlies()) {
    KifuData data = ConvertKifuData(ply);
    if (!data.failure) landed.insert({data.moveData.x, data.moveData.y});
  }
  for (const auto& row : knightEffectList)
    for (KnightEffect* marker : row)
      if (marker && !marker->moveNg) marker->OnPiece(landed.count({marker->x, marker->y}) == 0);
}

void PieceManager::KnightPrevTurn() {
  if (!KnightTour || knightGameSet || nante <= 0 || !GetKnightPiece()) return;
  int before = nante;
  PrevFromKifu();
  // PrevFromKifu returns nothing and may refuse, during an animation for instance; an unchanged
  // nante shows that, and no take-back is counted.
  if (nante == before) return;
  // A target landed on twice stays visited when only the second landing goes: count again from
  // the plies still on the board.
  RecountKnightTargets();
  ++matta;
}

void PieceManager::OpenKnightTourResult(bool clear) {
  if (!KnightTour || knightGameSet) return;
  // Raised first so that the result is posted and shown only once.
  knightGameSet = true;
  gameSet = true;
  // Drops hint plies still queued.
  hintNum = 0;
  PostKnightTourResult(clear);
  if (changeResultUI)
    changeResultUI->SetResult(clear ? TaikyokuLogData::WIN : TaikyokuLogData::LOSE, 0, "", false, true);
  ShowResultInterstitial();
}

void PieceManager::PostKnightTourResult(bool clear) {
  RecordUploader::Form form = {
      {Post::GenerateId, hooks.uploader->GenerateId()},
      {Post::StageNo, std::to_string(KnightTourManager::StageNo)},
      {Post::TotalMove, std::to_string(knightTurn)},
      {Post::Move, std::to_string(nante)},
      {Post::Matta, std::to_string(matta)},
      {Post::Hint, showVideo ? "1" : "0"},
      {Post::Result, clear ? "0" : "1"},
      {Post::PlayTime, std::to_string(static_cast<int>(playTime))},
      {Post::AppVer, std::to_string(Post::AppVerCode)},
  };
  hooks.uploader->Post("InsertHstKnightTour", form);
}

// Returns the first living knight on the list, or null, which callers must test.
Piece* PieceManager::GetKnightPiece() const {
  for (Piece* p : pieceList)
    if (p && !p->isDead && p->pieceType == PieceType::Knight) return p;
  return nullptr;
}
