/*
 * Divides the 0 to 1 scroll range into equal shares, one per entry of recordButtonList, and on
 * each update switches on the entry whose share holds the current position.
 */
#include "play/record_scroll_manager.h"

#include <algorithm>

void RecordScrollManager::Update() {
  if (!snapScrollRect || recordButtonList.empty()) return;
  // Clamped so that a position beyond either end still falls in the first or last share.
  float p = std::clamp(snapScrollRect->horizontalNormalizedPosition(), 0.0f, 1.0f);
  auto n = static_cast<float>(recordButtonList.size());
  bool shown = false;
  for (size_t i = 0; i < recordButtonList.size(); ++i) {
    auto at = static_cast<float>(i);
    // On a boundary the lower page keeps its button.
    bool show = !shown && p >= at / n && p <= (at + 1) / n;
    shown = shown || show;
    if (recordButtonList[i]) recordButtonList[i]->SetActive(show);
  }
}

void RecordScrollManager::SnapScrollRect(int num) {
  if (snapScrollRect) snapScrollRect->ScrollTo(num, 0);
}
