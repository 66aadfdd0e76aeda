/*
 * Turns one saved game's log values into the texts of a list row and passes the row's buttons on
 * to the manager. Initialize has to run before the buttons are used, since it stores the slot
 * number they send; without a manager they do nothing.
 */
#include "play/kifu_item.h"

#include <cstdio>

#include "frame/localization.h"
#include "play/kifu_local_user_data_manager.h"

namespace {
void SetText(engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

std::string KifuItem::DayText(const LocalDateTime& d) {
  // Zero padding gives 2024/03/05 07:08:09; snprintf cuts anything longer than the buffer.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return buffer;
}

void KifuItem::Initialize(int num, const std::string& title, int level, int teban, int tesuu, int win,
                          const LocalDateTime& day, bool gameScene) {
  kifuNumber = num;
  SetText(daylText, DayText(day));
  // Level -1 has a text of its own; level 3 shows the "t10" text followed by 3.
  SetText(levelText, level == -1 ? Localization::GetText("t81") : Localization::GetText("t10") + std::to_string(level));
  SetText(tebanText, Localization::GetText(teban != 0 ? "t12" : "t11"));
  // Any value other than DRAW or WIN reads as "t42".
  const char* result = win == TaikyokuLogData::DRAW  ? "t43"
                       : win == TaikyokuLogData::WIN ? "t41"
                                                     : "t42";
  SetText(winText, Localization::GetText(result));
  SetText(titleText, title);
  SetText(tesuuText, std::to_string(tesuu) + Localization::GetText("t46"));
  // Replaying is offered only outside the game scene.
  if (replayButton) replayButton->SetActive(!gameScene);
}

void KifuItem::Tap() {
  if (kifuLocalUserDataManager) kifuLocalUserDataManager->KifuSlotTap(kifuNumber);
}

void KifuItem::Edit() {
  if (kifuLocalUserDataManager) kifuLocalUserDataManager->EditButton(kifuNumber);
}

void KifuItem::Replay() {
  if (kifuLocalUserDataManager) kifuLocalUserDataManager->ReplayButton(kifuNumber);
}

void KifuItem::RemapReferences(const engine::CloneMap& map) {
  map.Remap(kifuLocalUserDataManager);
  for (auto* t : {&titleText, &levelText, &tebanText, &tesuuText, &winText, &daylText}) map.Remap(*t);
  map.Remap(replayButton);
}
