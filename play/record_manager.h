#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "play/record_data.h"
#include "play/record_node.h"

// The statistics: wins, losses and draws per computer level counted from the match log, and the
// stored totals with the special moves made and the pieces lost. Built once when the screen is
// made; emptying the match log reloads the screen.
class RecordManager : public engine::Component {
 public:
  engine::Ref<RecordNode> recordNodeOriginal;
  engine::Ref<engine::GameObject> content;
  float interbal = 0;
  std::vector<RecordData> recordData;
  engine::Ref<RecordLossNode> recordLossNodeOriginal;
  engine::Ref<engine::GameObject> lossContent;
  engine::Ref<engine::Text> totalCountText, rateCountText;
  int lossCount = 0;

  void BoardWrite();
  void InitAddData();
  void DeleteLogData();
  void CreateRecordLossNode(const std::string& title, int num, int total, bool titleOnly);

 protected:
  void Start() override;
};
