#include "play/kifu_local_user_data_manager.h"

#include <algorithm>

#include "frame/debug.h"
#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/widgets/dialog_display.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"

namespace {

constexpr engine::Color kExtentionGrey{0.5f, 0.5f, 0.5f, 1};

void Show(engine::Ref<engine::GameObject>& dialog) { dialog_display::Open(dialog.get()); }
void Hide(engine::Ref<engine::GameObject>& dialog) { dialog_display::Close(dialog.get()); }

// The row goes below the template's place by offset, in its parent's layout when it has one.
void Place(KifuItem* row, const KifuItem* original, float offset) {
  // Layout rectangles are moved by anchored position, other transforms by local position; y grows
  // upwards, so a lower row has a smaller y.
  auto* rect = dynamic_cast<engine::RectTransform*>(row->transform());
  auto* from = dynamic_cast<engine::RectTransform*>(original->transform());
  if (rect && from) {
    engine::Vector2 at = from->anchoredPosition();
    rect->SetAnchoredPosition({at.x, at.y - offset});
    return;
  }
  engine::Vector3 at = original->transform()->localPosition();
  row->transform()->SetLocalPosition({at.x, at.y - offset, at.z});
}

}  // namespace

int KifuLocalUserDataManager::KifuExtention() {
  int stored = SaveData::KifuExtention();
  // Only the value read is limited; the stored one is not rewritten.
  int clamped = std::clamp(stored, 0, SaveData::KifuExtentionMax);
  if (clamped != stored) {
    Debug::LogWarning("record slots: stored extension " + std::to_string(stored) + " is out of range, read as " +
                      std::to_string(clamped));
  }
  return clamped;
}

int KifuLocalUserDataManager::UserKifuMax() { return SaveData::UserKifuMaxFix + KifuExtention(); }

// Kept apart from the slot writes so that a run of them, such as the shifting after a delete, is
// written out once.
void KifuLocalUserDataManager::Flush() {
  if (!store::Prefs::Save()) Debug::LogError("record slots: the store could not be written; kept in memory");
}

void KifuLocalUserDataManager::Start() {
  gameScene = engine::SceneManager::GetActiveScene().name() == "Game";
  // Set before the list is generated, which looks for this slot to make it the first selection.
  nowKifuNum = 1;
  if (kifuItemOriginal) kifuItemOriginal->gameObject()->SetActive(false);
  GenerateKifuSlot();
  for (auto& go : gameDispList) {
    if (go) go->SetActive(gameScene);
  }
  for (auto& go : gameHideList) {
    if (go) go->SetActive(!gameScene);
  }
}

std::optional<KifuData> KifuLocalUserDataManager::KifuLoad(int slot) {
  std::string kifu = SaveData::UserKifuLoad(slot);
  std::optional<TaikyokuLogData> log = TaikyokuLogData::FromString(SaveData::UserLogLoad(slot));
  // Both halves must be readable. A slot with moves but a damaged log therefore gets no row, yet
  // saving still treats it as used, because KifuSave looks at the move text alone.
  if (kifu.empty() || !log) {
    Debug::Log("手が空");
    return std::nullopt;
  }
  return KifuData{kifu, *log};
}

// Two empty strings clear a slot. The caller has to call Flush afterwards.
void KifuLocalUserDataManager::KifuSaveDirect(const std::string& kifu, const std::string& log, int num) {
  SaveData::UserKifuRecord(num, kifu, log);
}

// Destroys and remakes every row, so a KifuItem pointer held from before the call must not be used
// after it.
void KifuLocalUserDataManager::GenerateKifuSlot() {
  slotCount = 0;
  for (auto& row : kifuItemList) {
    if (row) engine::Destroy(row->gameObject());
  }
  kifuItemList.clear();
  // The selection is found again among the rows; a slot that no longer loads is no selection.
  nowKifuItem = nullptr;
  nowKifuData.reset();
  std::optional<KifuData> first;
  KifuItem* firstRow = nullptr;
  int max = UserKifuMax();
  for (int slot = 1; slot <= max; ++slot) {
    std::optional<KifuData> data = KifuLoad(slot);
    if (!data || !kifuItemOriginal) continue;
    engine::Transform* parent = kifuItemOriginal->transform()->parent();
    KifuItem* row = engine::Instantiate(kifuItemOriginal.get(), parent);
    row->gameObject()->SetName("KifuItem" + std::to_string(slot));
    row->transform()->SetLocalScale(kifuItemOriginal->transform()->localScale());
    // Placed by rows made so far, not by slot number, so unused slots leave no gap: with slots 1
    // and 3 filled, the rows sit at offsets 0 and one rowSpacing.
    Place(row, kifuItemOriginal.get(), rowSpacing * static_cast<float>(slotCount));
    row->kifuLocalUserDataManager = this;
    if (slot == nowKifuNum) {
      nowKifuItem = row;
      nowKifuData = data;
    }
    if (!first) {
      first = data;
      firstRow = row;
    }
    const TaikyokuLogData& log = data->log;
    row->Initialize(slot, log.title, static_cast<int>(log.playerType), log.sente, log.nante, log.result, log.date,
                    gameScene);
    kifuItemList.push_back(row);
    // The template is inactive, so each copy is switched on here, after its texts are filled.
    row->gameObject()->SetActive(true);
    ++slotCount;
  }
  if (!nowKifuData) {
    // Back to slot 1, as when the list was made.
    nowKifuNum = 1;
    // If slot 1 does not load either, the number stays 1 with no row or data, and replaying or
    // retitling then does nothing.
    if (firstRow && firstRow->kifuNumber == 1) {
      nowKifuItem = firstRow;
      nowKifuData = first;
    }
  }
  if (listContent) {
    engine::Vector2 size = listContent->sizeDelta();
    // Half a row of room is left at the bottom: three rows at a spacing of 100 give a height of
    // 350.
    listContent->SetSizeDelta({size.x, rowSpacing * static_cast<float>(slotCount) + rowSpacing * 0.5f});
  }
  KifuTextRefresh();
}

void KifuLocalUserDataManager::KifuTextRefresh() {
  if (kifuDataNumText) {
    kifuDataNumText->SetText(Localization::GetText("t48") + " (" + std::to_string(slotCount) + " / " +
                             std::to_string(UserKifuMax()) + ")");
  }
  if (kifuExtentionButtonImage && KifuExtention() >= SaveData::KifuExtentionMax) {
    kifuExtentionButtonImage->SetColor(kExtentionGrey);
  }
  if (slotCount == 0) Debug::Log("棋譜データがありません");
  if (noneKifuDataText) noneKifuDataText->gameObject()->SetActive(slotCount == 0);
}

int KifuLocalUserDataManager::FirstFreeSlot() {
  for (int n = 1; n <= UserKifuMax(); ++n)
    if (SaveData::UserKifuLoad(n).empty()) return n;
  return 0;
}

bool KifuLocalUserDataManager::KifuSave(const std::string& kifu, const std::string& log, const std::string& title) {
  savedSlot = 0;
  if (title.empty()) {
    Show(kifuInputNullDialog);
    return false;
  }
  if (kifu.empty() || log.empty()) return false;
  // A finished game's log text ends with ',', so the title becomes its last field.
  std::string titled = log + title;
  if (int n = FirstFreeSlot()) {
    KifuSaveDirect(kifu, titled, n);
    Flush();
    savedSlot = n;
    Debug::Log(std::to_string(n) + "番目に保存しました");
    Show(kifuSuccessDialog);
    Hide(kifuEditDialog);
    Hide(kifuEditDialogGame);
    return true;
  }
  // Every slot is used: the list opens so that the player can make room and save again.
  GenerateKifuSlot();
  Show(kifuCheckDialog);
  Show(kifuScrollDialog);
  return false;
}

void KifuLocalUserDataManager::KifuSlotTap(int number) {
  nowKifuNum = number;
  // Damaged slots have no row, so a row's place in the list is not its slot number.
  nowKifuItem = nullptr;
  for (auto& row : kifuItemList) {
    if (row && row->kifuNumber == number) nowKifuItem = row;
  }
  // Read from the store again, so a slot that does not load leaves no data selected.
  nowKifuData = KifuLoad(number);
}

void KifuLocalUserDataManager::EditButton(int num) {
  KifuSlotTap(num);
  // During a game the button leads to deletion, which makes room for the new record; elsewhere it
  // leads to the title editor.
  if (gameScene) {
    Show(kifuClearDialog);
  } else {
    Show(kifuEditDialog);
  }
}

void KifuLocalUserDataManager::ReplayButton(int num) {
  KifuSlotTap(num);
  if (!nowKifuData) return;
  // The slot number is left in a static because this screen's objects do not carry over to the
  // next scene.
  PieceManager::LoadKifuNo = num;
  SceneChange::FadeInOut("Game");
}

void KifuLocalUserDataManager::kifuCommentSetButton() {
  // In the game scene the button saves the current game under the typed title; elsewhere it
  // retitles the selected record.
  if (gameScene) {
    if (pieceManager && inputFieldGame) pieceManager->SaveKifu(inputFieldGame->text());
    return;
  }
  if (!nowKifuData) return;
  // A title of nothing but separators is no title: the old one stays.
  std::string title = inputField ? TaikyokuLogData::ReplaceSplit(inputField->text()) : std::string();
  // A title that is not empty can only have come from inputField, so the pointer is valid in this
  // block.
  if (!title.empty()) {
    TaikyokuLogData log = nowKifuData->log;
    log.SetTitle(title);
    KifuSaveDirect(nowKifuData->kifu, log.GetToString(), nowKifuNum);
    Flush();
    inputField->SetText("");
    GenerateKifuSlot();
  }
  Hide(kifuEditDialog);
}

void KifuLocalUserDataManager::KifuDeleteButton() {
  // Only a slot that holds a game is deleted; a stale selection deletes nothing.
  if (!SaveData::UserKifuLoad(nowKifuNum).empty()) {
    KifuSaveDirect("", "", nowKifuNum);
    int max = UserKifuMax();
    // Closes the gap by moving later records down one slot. With slots 1 to 4 filled, deleting 2
    // moves 3 to 2 and 4 to 3, leaving 4 empty. The raw texts are copied, so a damaged log moves
    // along unchanged. The loop ends before max because it reads slot n + 1.
    for (int n = nowKifuNum; n < max; ++n) {
      if (!SaveData::UserKifuLoad(n).empty()) continue;
      KifuSaveDirect(SaveData::UserKifuLoad(n + 1), SaveData::UserLogLoad(n + 1), n);
      KifuSaveDirect("", "", n + 1);
    }
    Flush();
  }
  Hide(kifuClearDialog);
  if (!gameScene) Hide(kifuEditDialog);
  // nowKifuNum is unchanged, so the record that moved into the deleted slot becomes the selection
  // if it loads.
  GenerateKifuSlot();
}

void KifuLocalUserDataManager::KifuExtentionButton() {
  if (KifuExtention() >= SaveData::KifuExtentionMax) return;
  Show(kifuExtentionDialog);
  // Nothing in the game adds slots, so the message tells what the player can do now: use the
  // free slots, or, with none left, that no more can be had.
  if (engine::Text* message = kifuExtentionText.get()) {
    int free = UserKifuMax() - slotCount;
    message->SetText(free > 0 ? Localization::GetText("kifu2") + std::to_string(free) : Localization::GetText("kifu1"));
  }
}
