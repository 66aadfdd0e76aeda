// The match set-up screen: opponent, colour, the computer's level and one variant (material
// odds or a handicap), shown from the stored settings and written back at every change; the
// start buttons open the scene "Game", whose match controller reads the same settings.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_toggle.h"

class GameSettingManager : public engine::Cloneable<GameSettingManager> {
 public:
  engine::Ref<engine::Toggle> toggleCPU, toggleHuman;
  engine::Ref<engine::Text> textHuman;
  engine::Ref<engine::Toggle> toggleWhite, toggleBlack;
  engine::Ref<engine::Dropdown> dropdownCPULevel;
  engine::Ref<engine::GameObject> cpuLevelCover;
  engine::Ref<engine::GameObject> debugObject;
  engine::Ref<engine::Dropdown> dropdownCPU2Level;
  engine::Ref<engine::Dropdown> dropdownDrop;
  engine::Ref<engine::Dropdown> dropdownHandicap;
  std::vector<engine::Ref<engine::GameObject>> onlineCoverList;
  engine::Ref<engine::GameObject> chooseDialog;
  // The person option means an online opponent; read once when the screen is made.
  bool online = false;
  // What the person option means, as the title's way in chose it: false for a game between two
  // people on this device ("Two Players"), true for an online opponent ("Online Match"). Unset
  // (the other ways in), the back-end's choice holds (SaveData::GameSettingVSOnline()).
  static inline std::optional<bool> PersonOnline;

  void ToggleCPU(bool on);
  void ToggleWhite(bool on);
  void ChangeCPULevel(int index);
  void ChangeCPU2Level(int index);
  void ChangeDrop(int index);
  void ChangeHandicap(int index);
  void GameStart();
  void AIGameStart();
  void SetCPULevelCover();
  void SetOnlineCover();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;

 private:
  void StartMatch(bool computerFellow);
};
