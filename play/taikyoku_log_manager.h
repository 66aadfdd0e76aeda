#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "play/taikyoku_log_data.h"

// One row of the records screen.
class TaikyokuLogNode : public engine::Cloneable<TaikyokuLogNode> {
 public:
  engine::Ref<engine::Text> date, level, sente, result;

  void SetInfo(const TaikyokuLogData& record);
  void RemapReferences(const engine::CloneMap& map) override;
};

// The stored match log "LogDataNew": record texts each followed by '_', oldest first. As a
// component of the records screen it shows the newest records, one row each.
class TaikyokuLogManager : public engine::Cloneable<TaikyokuLogManager> {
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

  // Row template, the rows' parent and the spacing between rows.
  engine::Ref<TaikyokuLogNode> node;
  engine::Ref<engine::GameObject> content;
  float interbal = 0;

  // Lays out the newest dataMax records, the oldest of them at the top.
  void BoardWrite();
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override { BoardWrite(); }
};
