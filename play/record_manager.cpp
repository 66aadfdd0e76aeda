/*
 * Tallies the match log into one entry per computer level, then lays out two tables by cloning
 * hidden template rows. Start hides both templates, has BoardWrite fill recordData and place the
 * level rows, and then has InitAddData write the totals and add the counter rows. The level table
 * is counted from the log, while the totals and counters come from SaveData, so the two need not
 * agree. lossCount carries the next free slot of the counter table from one CreateRecordLossNode
 * call to the next.
 */
#include "play/record_manager.h"

#include <algorithm>

#include "frame/debug.h"
#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "play/taikyoku_log_manager.h"

namespace {

// Clones a template under parent at height y. Start switches the templates off, so the copy has to
// be switched on here.
template <class Row>
Row* PlaceRow(Row* original, engine::GameObject* parent, float y) {
  Row* row = engine::Instantiate(original, parent->transform());
  row->gameObject()->SetActive(true);
  row->transform()->SetLocalScale({1, 1, 1});
  row->transform()->SetLocalPosition({0, y, 0});
  return row;
}

}  // namespace

void RecordManager::Start() {
  if (recordNodeOriginal) recordNodeOriginal->gameObject()->SetActive(false);
  if (recordLossNodeOriginal) recordLossNodeOriginal->gameObject()->SetActive(false);
  BoardWrite();
  InitAddData();
}

void RecordManager::BoardWrite() {
  int levels = std::max(0, SaveData::CPULevelMax);
  recordData.assign(static_cast<size_t>(levels), RecordData{});
  for (int i = 0; i < levels; ++i) recordData[static_cast<size_t>(i)].level = i + 1;
  for (const TaikyokuLogData& record : TaikyokuLogManager::GetKyokumenLogData()) {
    int level = static_cast<int>(record.playerType);
    if (level == static_cast<int>(PlayerType::Player)) continue;  // games against people
    // Level n is kept at index n - 1, so a level outside 1 to levels has no entry and must be
    // skipped before the lookup.
    if (level < 1 || level > levels) {
      Debug::LogWarning("statistics: a logged game of level " + std::to_string(level) + " is not counted");
      continue;
    }
    RecordData& tally = recordData[static_cast<size_t>(level - 1)];
    if (record.result == TaikyokuLogData::WIN) {
      ++tally.win;
    } else if (record.result == TaikyokuLogData::LOSE) {
      ++tally.lose;
    } else {
      ++tally.draw;
    }
  }
  // The tally is complete by now, so recordData is filled even when there is no table to show it
  // in.
  if (!recordNodeOriginal || !content) return;
  for (size_t i = 0; i < recordData.size(); ++i) {
    // Rows go downwards from 0: with interbal 40, the third row (i = 2) sits at y = -80.
    RecordNode* row = PlaceRow(recordNodeOriginal.get(), content.get(), -interbal * static_cast<float>(i));
    row->gameObject()->SetName("RecordNode" + std::to_string(i + 1));
    row->SetInfo(recordData[i]);
  }
}

void RecordManager::InitAddData() {
  using SM = ChessSpecialMove;
  using PT = ChessPieceType;
  int played = SaveData::PlayCount();
  if (totalCountText) totalCountText->SetText(std::to_string(played));
  if (rateCountText) rateCountText->SetText(RecordRateText(SaveData::WinCount(), played));
  CreateRecordLossNode(Localization::GetText("t126"), SaveData::GetSpecialMove(SM::Enpassant, false), played, false);
  CreateRecordLossNode(Localization::GetText("t127"), SaveData::GetSpecialMove(SM::Castling, false), played, false);
  CreateRecordLossNode(Localization::GetText("t128"), SaveData::GetSpecialMove(SM::Promotion, false), played, false);
  CreateRecordLossNode(Localization::GetText("t103"), SaveData::GetSpecialMove(SM::Stalemate, false), played, false);
  // A heading: its count of 0 is not shown, but the row still takes a slot and moves the later
  // rows down.
  CreateRecordLossNode(Localization::GetText("t121"), 0, played, true);
  CreateRecordLossNode(Localization::GetText("t125"), SaveData::GetPieceDead(PT::Pawn), played, false);
  CreateRecordLossNode(Localization::GetText("t100"), SaveData::GetPieceDead(PT::Rook), played, false);
  CreateRecordLossNode(Localization::GetText("t99"), SaveData::GetPieceDead(PT::Knight), played, false);
  CreateRecordLossNode(Localization::GetText("t98"), SaveData::GetPieceDead(PT::Bishop), played, false);
  CreateRecordLossNode(Localization::GetText("t97"), SaveData::GetPieceDead(PT::Queen), played, false);
}

void RecordManager::CreateRecordLossNode(const std::string& title, int num, int total, bool titleOnly) {
  if (!recordLossNodeOriginal || !lossContent) return;
  RecordLossNode* row =
      PlaceRow(recordLossNodeOriginal.get(), lossContent.get(), -interbal * static_cast<float>(lossCount));
  row->gameObject()->SetName("RecordLossNode" + std::to_string(lossCount));
  row->SetInfo(title, num, total, lossCount, titleOnly);
  // Raised only after a row was made, since it sets the next row's height, name and stripe.
  ++lossCount;
}

void RecordManager::DeleteLogData() {
  // Only the match log goes; the totals and counters stay.
  TaikyokuLogManager::TaikyokuLogDataRefresh();
  // The tables are built only in Start, so the active scene is loaded again to count the emptied
  // log.
  SceneChange::FadeInOut(engine::SceneManager::GetActiveScene().name());
}
