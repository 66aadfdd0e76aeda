/*
 * Fills the statistics rows from plain values, skipping a label or background that is not set.
 * Both row types switch the background on for every other row, beginning with the first;
 * RecordNode goes by a level counted from 1 and RecordLossNode by an index counted from 0, so
 * their parity tests differ.
 */
#include "play/record_node.h"

namespace {
void SetText(engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

void RecordNode::SetInfo(const RecordData& data) {
  SetText(level, std::to_string(data.level));
  SetText(win, std::to_string(data.win));
  SetText(lose, std::to_string(data.lose));
  SetText(draw, std::to_string(data.draw));
  if (back) back->SetEnabled(data.level % 2 != 0);
  // With 3 wins, 1 loss and 4 draws this is 3 / 4, "0.750"; with draws alone the divisor is 0 and
  // the text "0.000".
  SetText(rate, RecordRateText(data.win, data.win + data.lose));
}

void RecordNode::RemapReferences(const engine::CloneMap& map) {
  for (auto* t : {&level, &win, &lose, &draw, &rate}) map.Remap(*t);
  map.Remap(back);
}

void RecordLossNode::SetInfo(const std::string& title, int num, int total, int index, bool titleOnly) {
  SetText(titleText, title);
  if (titleOnly) {
    if (titleRect) titleRect->SetSizeDelta({titleOnlyWidth, titleRect->sizeDelta().y});
    SetText(numText, "");
    SetText(rateText, "");
  } else {
    SetText(numText, std::to_string(num));
    SetText(rateText, RecordRateText(num, total));
  }
  if (backImage) backImage->SetEnabled(index % 2 == 0);
}

void RecordLossNode::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleRect);
  for (auto* t : {&titleText, &numText, &rateText}) map.Remap(*t);
  map.Remap(backImage);
}
