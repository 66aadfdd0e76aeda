// The options panel: switches for music, effects, move marks, the dominance overlay, piece
// animation and its speed, the 2D or 3D board and the language, each written through to its
// stored setting at once. The same panel is the in-game settings window of "Game".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_toggle.h"

class SettingManager : public engine::Cloneable<SettingManager> {
 public:
  // The match controller's busy test (a piece moving, a take-back, a promotion choice or a
  // hint under way); set only in "Game".
  std::function<bool()> pieceManager;
  engine::Ref<engine::GameObject> activeObject;
  std::vector<engine::Ref<engine::GameObject>> gameDispList;
  std::vector<engine::Ref<engine::GameObject>> gameHideList;
  engine::Ref<engine::Toggle> toggleBGM, toggleSe, toggleMark, toggleDominance, toggleAnime;
  engine::Ref<engine::Toggle> toggleAnimeSpeedFast, toggleAnimeSpeedSlow;
  engine::Ref<engine::Toggle> toggleMode2D, toggleMode3D;
  engine::Ref<engine::Toggle> toggleJP, toggleUS;

  void ToggleBGM(bool on);
  void ToggleSound(bool on);
  void ToggleMark(bool on);
  void ToggleDominance(bool on);
  void ToggleAnime(bool on);
  void ToggleAnimeFast(bool on);
  void ToggleMode2D(bool on);
  void ToggleModeJP(bool on);
  // Sets every switch from the stored settings.
  void Init();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
};

// A switch's state in words a player can read: "On" or "Off" on a switch, a filled or hollow
// mark before the word of one choice of a pair. The switch is set both by clicks and quietly
// from storage, and the language may change under it, so the label reads them back each frame
// and writes its text only when that changes.
class SwitchLabel : public engine::Cloneable<SwitchLabel> {
 public:
  static constexpr const char* kChosen = "● ";
  static constexpr const char* kNotChosen = "○ ";

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> text;
  // The word of a choice; empty for an on/off switch.
  std::string choiceKey;

  // What the label shows for the switch's state in the current language.
  std::string Words() const;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override { LateUpdate(); }
  void LateUpdate() override;
};
