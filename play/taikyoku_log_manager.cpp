#include "play/taikyoku_log_manager.h"

#include "frame/debug.h"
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
    if (pieces[i].empty()) continue;
    if (auto record = TaikyokuLogData::FromString(pieces[i])) {
      list.push_back(*record);
    } else {
      Debug::LogWarning("match log: record " + std::to_string(i + 1) + " does not read, skipped");
    }
  }
  return list;
}

std::string TaikyokuLogManager::SetKyokumenLogData(const TaikyokuLogData& record, bool save) {
  if (LogData().empty()) SetLogData("");
  std::string text = record.GetToString();
  if (save) SetLogData(LogData() + text + arraySplit);
  return text;
}

void TaikyokuLogManager::TaikyokuLogDataRefresh() { store::Prefs::DeleteKey(logDataKey); }
