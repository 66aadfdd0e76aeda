/*
 * Start copies the stored settings into the widgets, and from then on each handler writes its
 * change straight back to SaveData. The covers and GameStart read SaveData rather than the
 * widgets, so a handler has to store its value before it refreshes anything. Both start buttons
 * end in StartMatch, except that GameStart opens a dialog instead when the opponent is an online
 * person.
 */
#include "play/game_setting_manager.h"

#include <string>

#include "frame/debug.h"
#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/widgets/dialog_display.h"
#include "play/piece_manager.h"

namespace {

std::vector<std::string> Texts(const std::string& prefix, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(Localization::GetText(prefix + std::to_string(i)));
  return texts;
}

std::vector<std::string> LevelTexts() {
  std::vector<std::string> texts;
  // Levels count from 1 but entries from 0: level 3 has the key "t103" and sits at index 2, hence
  // the -1 in Start and the +1 in the change handlers.
  for (int level = 1; level <= SaveData::CPULevelMax; ++level)
    texts.push_back(Localization::GetText("t10") + std::to_string(level));
  return texts;
}

// Fills a drop-down and shows the stored choice when it is one of the entries; otherwise the
// first entry stays shown and the stored value is left alone.
void Fill(engine::Dropdown* dropdown, const std::vector<std::string>& texts, int storedIndex) {
  if (!dropdown) return;
  dropdown->ClearOptions();
  dropdown->AddOptions(texts);
  if (storedIndex >= 0 && storedIndex < static_cast<int>(texts.size())) dropdown->SetValueWithoutNotify(storedIndex);
}

void Show(engine::Dropdown* dropdown, int index) {
  if (dropdown) dropdown->SetValueWithoutNotify(index);
}

}  // namespace

void GameSettingManager::Start() {
  // Set first, because SetOnlineCover and the person label below depend on it.
  online = PersonOnline.value_or(SaveData::GameSettingVSOnline());
  bool cpu = SaveData::CPU();
  bool white = SaveData::White();
  if (toggleCPU) toggleCPU->SetIsOnWithoutNotify(cpu);
  if (toggleHuman) toggleHuman->SetIsOnWithoutNotify(!cpu);
  if (toggleWhite) toggleWhite->SetIsOnWithoutNotify(white);
  if (toggleBlack) toggleBlack->SetIsOnWithoutNotify(!white);

  Fill(dropdownCPULevel.get(), LevelTexts(), SaveData::CPULevel() - 1);
  bool debug = Debug::isDebugBuild();
  if (debugObject) debugObject->SetActive(debug);
  // Outside debug builds -1 is no valid entry, so Fill leaves the first one shown and CPU2Level is
  // not read.
  Fill(dropdownCPU2Level.get(), LevelTexts(), debug ? SaveData::CPU2Level() - 1 : -1);
  SetCPULevelCover();
  SetOnlineCover();
  Fill(dropdownDrop.get(), Texts("d", static_cast<int>(PieceManager::Drop::Max)), SaveData::Drop());
  Fill(dropdownHandicap.get(), Texts("hand", static_cast<int>(PieceManager::Handicap::Max)), SaveData::Handicap());
  if (textHuman) textHuman->SetText(Localization::GetText(online ? "net12" : "t17"));
}

void GameSettingManager::SetCPULevelCover() {
  if (cpuLevelCover) cpuLevelCover->SetActive(!SaveData::CPU());
}

void GameSettingManager::SetOnlineCover() {
  bool shown = online && !SaveData::CPU();
  for (auto& cover : onlineCoverList)
    if (cover) cover->SetActive(shown);
}

void GameSettingManager::ToggleCPU(bool on) {
  // Stored before the two covers are refreshed, since both read SaveData::CPU() and not the
  // argument.
  SaveData::SetCPU(on);
  SetCPULevelCover();
  SetOnlineCover();
}

void GameSettingManager::ToggleWhite(bool on) { SaveData::SetWhite(on); }

void GameSettingManager::ChangeCPULevel(int index) { SaveData::SetCPULevel(index + 1); }

void GameSettingManager::ChangeCPU2Level(int index) { SaveData::SetCPU2Level(index + 1); }

// Material odds and a handicap exclude each other: choosing one resets the other.
void GameSettingManager::ChangeDrop(int index) {
  SaveData::SetDrop(index);
  Show(dropdownDrop.get(), index);
  // Index 0 means no odds and leaves the handicap alone. With handicap 2 stored, picking odds 1
  // stores handicap 0 and shows entry 0 there.
  if (index > 0) {
    SaveData::SetHandicap(0);
    Show(dropdownHandicap.get(), 0);
  }
}

void GameSettingManager::ChangeHandicap(int index) {
  SaveData::SetHandicap(index);
  Show(dropdownHandicap.get(), index);
  if (index > 0) {
    SaveData::SetDrop(0);
    Show(dropdownDrop.get(), 0);
  }
}

void GameSettingManager::GameStart() {
  // No match starts on this path, and neither the fellow flag nor LoadKifuNo is touched.
  if (online && !SaveData::CPU()) {
    dialog_display::Open(chooseDialog.get());
    return;
  }
  StartMatch(false);
}

void GameSettingManager::AIGameStart() { StartMatch(true); }

void GameSettingManager::StartMatch(bool computerFellow) {
  SaveData::SetCPUFellow(computerFellow);
  // The record list's replay button puts a slot number here before opening the same scene. Slots
  // count from 1, so 0 selects none and a replay chosen earlier does not carry over.
  PieceManager::LoadKifuNo = 0;
  SceneChange::FadeInOut("Game");
}

// A reference member added to the class needs a line here too, or it is left out when a clone's
// references are remapped.
void GameSettingManager::RemapReferences(const engine::CloneMap& map) {
  for (auto* t : {&toggleCPU, &toggleHuman, &toggleWhite, &toggleBlack}) map.Remap(*t);
  map.Remap(textHuman);
  for (auto* d : {&dropdownCPULevel, &dropdownCPU2Level, &dropdownDrop, &dropdownHandicap}) map.Remap(*d);
  for (auto* g : {&cpuLevelCover, &debugObject, &chooseDialog}) map.Remap(*g);
  for (auto& g : onlineCoverList) map.Remap(g);
}
