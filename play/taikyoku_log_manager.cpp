/*
 * Keeps the match log as one string in the preferences store and shows its newest records as rows.
 * SetKyokumenLogData appends a record's text and the separator, GetKyokumenLogData splits the
 * string and parses the pieces, and BoardWrite clones a row for each record shown, which
 * TaikyokuLogNode fills. The static methods need no instance: they share the string stored under
 * logDataKey, and no parsed copy is kept between calls.
 */
#include "play/taikyoku_log_manager.h"

#include "frame/debug.h"
#include "frame/localization.h"
#include "platform/engine/transform.h"
#include "platform/store/prefs.h"
#include "play/kifu_notation.h"

std::string TaikyokuLogManager::LogData() { return store::Prefs::GetString(logDataKey, ""); }

void TaikyokuLogManager::SetLogData(const std::string& text) { store::Prefs::SetString(logDataKey, text); }

std::vector<TaikyokuLogData> TaikyokuLogManager::GetKyokumenLogData() {
  std::vector<TaikyokuLogData> list;
  std::string text = LogData();
  if (text.empty()) return list;
  auto pieces = KifuNotation::Split(text, arraySplit);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The separator follows each record, so the piece after the last one can be empty and is not a
    // damaged record.
    if (pieces[i].empty()) continue;
    std::string problem;
    if (auto record = TaikyokuLogData::FromString(pieces[i], &problem)) {
      list.push_back(*record);
    } else {
      Debug::LogWarning("match log: record " + std::to_string(i + 1) + " skipped: " + problem);
    }
  }
  return list;
}

std::string TaikyokuLogManager::SetKyokumenLogData(const TaikyokuLogData& record, bool save) {
  if (LogData().empty()) SetLogData("");
  std::string text = record.GetToString();
  // Appending keeps the log oldest first, which BoardWrite relies on to find the newest. With save
  // false the record is returned as text but not added to the log.
  if (save) SetLogData(LogData() + text + arraySplit);
  return text;
}

void TaikyokuLogManager::TaikyokuLogDataRefresh() { store::Prefs::DeleteKey(logDataKey); }

void TaikyokuLogManager::BoardWrite() {
  if (!node || !content) return;
  auto records = GetKyokumenLogData();
  // With 9 records and dataMax 6, first is 3, so records 3 to 8 fill rows 0 to 5. With fewer than
  // 6 the subtraction must not run, because size_t would wrap round below zero.
  size_t first = records.size() > static_cast<size_t>(dataMax) ? records.size() - dataMax : 0;
  for (size_t i = first; i < records.size(); ++i) {
    auto k = static_cast<float>(i - first);
    TaikyokuLogNode* row = engine::Instantiate(node.get(), content->transform());
    row->gameObject()->SetActive(true);
    row->transform()->SetLocalScale({1, 1, 1});
    row->transform()->SetLocalPosition({0, -interbal * k, 0});
    row->SetInfo(records[i]);
  }
}

void TaikyokuLogManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(node);
  map.Remap(content);
}

namespace {
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

void TaikyokuLogNode::SetInfo(const TaikyokuLogData& record) {
  if (date) {
    date->SetText(std::to_string(record.date.year) + "/" + TwoDigits(record.date.month) + "/" +
                  TwoDigits(record.date.day));
  }
  int opponent = static_cast<int>(record.playerType);
  if (level) {
    level->SetText(opponent == -1 ? Localization::GetText("t81")
                                  : Localization::GetText("t10") + std::to_string(opponent));
  }
  if (sente) sente->SetText(Localization::GetText(record.sente != 0 ? "t12" : "t11"));
  if (result) {
    const char* key = record.result == TaikyokuLogData::DRAW  ? "t89"
                      : record.result == TaikyokuLogData::WIN ? "t13"
                                                              : "t14";
    result->SetText(Localization::GetText(key));
  }
}

void TaikyokuLogNode::RemapReferences(const engine::CloneMap& map) {
  map.Remap(date);
  map.Remap(level);
  map.Remap(sente);
  map.Remap(result);
}
