#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_graphic.h"
#include "play/record_data.h"

// One row of the level table: level, wins, losses, draws and the win rate (draws left out).
class RecordNode : public engine::Cloneable<RecordNode> {
 public:
  engine::Ref<engine::Text> level, win, lose, draw, rate;
  engine::Ref<engine::Image> back;

  void SetInfo(const RecordData& data);
  void RemapReferences(const engine::CloneMap& map) override;
};

// One row of the counters: a special move or a lost piece kind with its count and its rate per
// game played, or a heading with the title alone.
class RecordLossNode : public engine::Cloneable<RecordLossNode> {
 public:
  engine::Ref<engine::RectTransform> titleRect;
  engine::Ref<engine::Text> titleText, numText, rateText;
  engine::Ref<engine::Image> backImage;
  // How wide a heading's title becomes (its height is kept).
  float titleOnlyWidth = 160;

  void SetInfo(const std::string& title, int num, int total, int index, bool titleOnly);
  void RemapReferences(const engine::CloneMap& map) override;
};
