/*
 * Fills the stage selection one page at a time and starts the stage that is pressed. Init passes
 * the page and the cleared count through SetItem to each row, and the row passes them on to its
 * buttons. The tab and the chosen stage are kept in KnightTourManager's static fields, where they
 * outlast the scene change. Paging and tab changes end in Init, so rows, title and arrows stay in
 * step.
 */
#include "knighttour/stage_select_manager.h"

#include <algorithm>
#include <string>

#include "frame/localization.h"
#include "frame/scene_change.h"
#include "frame/scene_loader.h"
#include "knighttour/knight_tour_manager.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

void Light(engine::Button* button, bool on) {
  if (!button) return;
  button->SetInteractable(on);
  if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(on ? engine::Color::white() : kGrey);
}

}  // namespace

void StageButton::SetData(int no, int clearStageNo) {
  stageNo = no;
  // One stage past the cleared ones is open: with 41 cleared, 42 is lit but has no clear mark, and
  // 43 is grey.
  Light(backFrame.get(), stageNo <= clearStageNo + 1);
  if (stageNoText) stageNoText->SetText(std::to_string(stageNo));
  if (clearObject) clearObject->SetActive(stageNo <= clearStageNo);
  // Named for its stage, so a row that scrolls round names what it now shows.
  gameObject()->SetName("Stage" + std::to_string(stageNo));
}

void StageButton::GoStage() {
  // Set before the scene change, because GetBoardInfo picks its entry by this number.
  KnightTourManager::StageNo = stageNo;
  SceneLoader::ChangeScene("Game", SceneChange::CreateSceneChangeFadeInOut());
}

void StageButton::RemapReferences(const engine::CloneMap& map) {
  map.Remap(backFrame);
  map.Remap(stageNoText);
  map.Remap(clearObject);
}

void StageButtonGroup::SetData(int stageNo, int clearStageNo) {
  // The number follows the position in the list, so an empty slot leaves a gap and does not shift
  // the later buttons.
  for (size_t k = 0; k < stageButtonList.size(); ++k)
    if (stageButtonList[k]) stageButtonList[k]->SetData(stageNo + static_cast<int>(k), clearStageNo);
}

void StageButtonGroup::RemapReferences(const engine::CloneMap& map) {
  for (auto& b : stageButtonList) map.Remap(b);
}

void StageSelectManager::Start() {
  // Listed in BoardType order, because ClearedNow uses the type as index. The values are a copy
  // made once, so later changes to the stored progress show only after the scene starts again.
  clearStageNoList = {KnightTourManager::Move3(), KnightTourManager::Move6(), KnightTourManager::Move9()};
  Init(true);
}

int StageSelectManager::ClearedNow() const {
  int type = static_cast<int>(KnightTourManager::BoardTypeStatic);
  if (type < 0 || type >= static_cast<int>(clearStageNoList.size())) return 0;
  return clearStageNoList[static_cast<size_t>(type)];
}

int StageSelectManager::LastPage() const { return KnightTourManager::GetStageMax() / DispMax - 1; }

void StageSelectManager::Init(bool pageCheck) {
  // Opens the page holding the next stage to play. If DispMax were 100, 250 cleared would give
  // page 2, starting at stage 201, while 2000 cleared would give 20 and be held at the last page,
  // 19. The outer max covers an empty list, for which LastPage is -1.
  if (pageCheck) pageIndex = std::max(0, std::min(ClearedNow() / DispMax, LastPage()));
  SetTab();
  SetItemAll();
  SetTitle();
  if (infiniteScroll) infiniteScroll->Reset();
  Light(leftButton.get(), pageIndex > 0);
  Light(rightButton.get(), pageIndex < LastPage());
}

void StageSelectManager::SetTab() {
  int selected = static_cast<int>(KnightTourManager::BoardTypeStatic);
  for (size_t i = 0; i < moveTabList.size(); ++i)
    if (moveTabList[i]) moveTabList[i]->SetColor(static_cast<int>(i) == selected ? engine::Color::white() : kGrey);
}

void StageSelectManager::SetItemAll() {
  if (!infiniteScroll) return;
  int i = 0;
  // The counter advances for a missing row as well, so the rows after it keep their stage numbers.
  for (auto& row : infiniteScroll->itemList) SetItem(row ? row->gameObject() : nullptr, i++);
}

void StageSelectManager::SetTitle() {
  if (titleText) titleText->SetText(Localization::GetText("cha14") + std::to_string(pageIndex * DispMax + 1) + "～");
}

void StageSelectManager::SetItem(engine::GameObject* obj, int i) {
  if (!obj) return;
  if (auto* group = obj->GetComponent<StageButtonGroup>()) group->SetData(pageIndex * DispMax + i * GroupNum + 1, ClearedNow());
  // Rows past the end of the page are hidden, so a page shows no stage of the next one.
  obj->SetActive(i >= 0 && i < DispMax / GroupNum);
}

void StageSelectManager::PagePrev() {
  if (pageIndex <= 0) return;
  --pageIndex;
  Init(false);
}

void StageSelectManager::PageNext() {
  if (pageIndex >= LastPage()) return;
  ++pageIndex;
  Init(false);
}

void StageSelectManager::ChangeTab(int boardType) {
  if (boardType < 0 || boardType > 2) return;
  auto type = static_cast<KnightTourManager::BoardType>(boardType);
  // Pressing the current tab again keeps the page the player has turned to.
  if (type == KnightTourManager::BoardTypeStatic) return;
  KnightTourManager::BoardTypeStatic = type;
  Init(true);
}

void StageSelectManager::DebugStagePlus100() {
  auto type = KnightTourManager::BoardTypeStatic;
  // Capped at the number of stages. Loading the scene anew makes Start read the stored value
  // again.
  KnightTourManager::SetCleared(type, std::min(KnightTourManager::Cleared(type) + 100, KnightTourManager::GetStageMax()));
  SceneLoader::ChangeScene("StageSelect", SceneChange::CreateSceneChangeFadeInOut());
}

void StageSelectManager::DebugStage99() {
  KnightTourManager::SetCleared(KnightTourManager::BoardTypeStatic, 99);
  SceneLoader::ChangeScene("StageSelect", SceneChange::CreateSceneChangeFadeInOut());
}
