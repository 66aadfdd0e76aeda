#pragma once

#include <string>
#include <vector>

#include "play/taikyoku_log_data.h"

// The stored match log "LogDataNew": record texts each followed by '_', oldest first.
class TaikyokuLogManager {
 public:
  static constexpr char arraySplit = '_';
  static constexpr char dataSplit = ',';
  static inline const std::string f = "yyyy/MM/dd HH:mm:ss";
  static inline const std::string logDataKey = "LogDataNew";
  static constexpr int dataMax = 6;

  static std::string LogData();
  static void SetLogData(const std::string& text);
  // Damaged records are skipped (and logged); the stored text is left as it is.
  static std::vector<TaikyokuLogData> GetKyokumenLogData();
  static std::string SetKyokumenLogData(const TaikyokuLogData& record, bool save);
  static void TaikyokuLogDataRefresh();
};
