#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "play/taikyoku_log_data.h"

class KifuLocalUserDataManager;

// One row of the record-slot list: what the slot holds, and its tap, edit and replay buttons,
// which hand the row's slot number to the list's manager.
class KifuItem : public engine::Cloneable<KifuItem> {
 public:
  int kifuNumber = 0;
  engine::Ref<KifuLocalUserDataManager> kifuLocalUserDataManager;
  engine::Ref<engine::Text> titleText, levelText, tebanText, tesuuText, winText, daylText;
  engine::Ref<engine::GameObject> replayButton;

  void Initialize(int num, const std::string& title, int level, int teban, int tesuu, int win,
                  const LocalDateTime& day, bool gameScene);
  void Tap();
  void Edit();
  void Replay();

  // "yyyy/MM/dd HH:mm:ss" with the year as a plain number.
  static std::string DayText(const LocalDateTime& day);

  void RemapReferences(const engine::CloneMap& map) override;
};
