#pragma once

// The record slots: slot n holds a game's move text under "UserKifuSave" + n and its match-log
// record (with the title) under "UserLogSave" + n. Used slots always run 1..k: a save takes the
// first free slot and a delete closes the gap. Outside "Game" the list offers replay, retitle
// and delete; inside "Game" it is the save dialog of the game that just ended, with a list from
// which a slot can be deleted when every slot is used.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_input_field.h"
#include "play/kifu_data.h"
#include "play/kifu_item.h"

class PieceManager;

class KifuLocalUserDataManager : public engine::Component {
 public:
  engine::Ref<PieceManager> pieceManager;
  std::vector<engine::Ref<engine::GameObject>> gameDispList, gameHideList;
  engine::Ref<KifuItem> kifuItemOriginal;
  std::vector<engine::Ref<KifuItem>> kifuItemList;
  int nowKifuNum = 1;
  engine::Ref<KifuItem> nowKifuItem;
  std::optional<KifuData> nowKifuData;
  int slotCount = 0;
  engine::Ref<engine::InputField> inputField, inputFieldGame;
  engine::Ref<engine::Text> kifuDataNumText, noneKifuDataText;
  engine::Ref<engine::GameObject> kifuScrollDialog, kifuEditDialog, kifuEditDialogGame, kifuClearDialog,
      kifuCheckDialog, kifuInputNullDialog, kifuSuccessDialog;
  engine::Ref<engine::Image> kifuExtentionButtonImage;
  engine::Ref<engine::GameObject> kifuExtentionDialog;
  engine::Ref<engine::Text> kifuExtentionText;  // the extension dialog's message
  bool gameScene = false;
  // Layout: rows stand this far apart below the template's place; the list's content grows to
  // hold them all.
  float rowSpacing = 0;
  engine::Ref<engine::RectTransform> listContent;
  // The slot the last successful KifuSave wrote, 0 before.
  int savedSlot = 0;

  // Slots every player has, plus the stored extension, which only outside damage can put
  // beyond 0..SaveData::KifuExtentionMax.
  static int KifuExtention();
  static int UserKifuMax();
  // The slot the next save goes into; 0 when every slot is used.
  static int FirstFreeSlot();

  static std::optional<KifuData> KifuLoad(int slot);
  static void KifuSaveDirect(const std::string& kifu, const std::string& log, int num);

  void GenerateKifuSlot();
  void KifuTextRefresh();
  bool KifuSave(const std::string& kifu, const std::string& log, const std::string& title);
  void KifuSlotTap(int number);
  void EditButton(int num);
  void ReplayButton(int num);
  void kifuCommentSetButton();
  void KifuDeleteButton();
  void KifuExtentionButton();

 protected:
  void Start() override;

 private:
  // A kept, renamed or deleted game must not wait for the next pause to reach the disk.
  static void Flush();
};
