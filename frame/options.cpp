/*
 * Fills the panel's switches from SoundManager and SaveData, and stores a change when one of the
 * Toggle methods is called. Outside "Game", Start opens the panel and fills it; in "Game" it
 * leaves the panel closed and unfilled until Init is called. SwitchLabel works apart from this,
 * reading its own switch and rewriting its text when the words differ.
 */
#include "frame/options.h"

#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "platform/engine/scene.h"

namespace {

void Show(std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
  for (auto& go : list)
    if (go) go->SetActive(on);
}

// Set without notifying, so filling the panel does not come back as a change to be stored.
void SetSwitch(engine::Ref<engine::Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

void SettingManager::Start() {
  bool inGame = engine::SceneManager::GetActiveScene().name() == "Game";
  Show(gameDispList, inGame);
  Show(gameHideList, !inGame);
  if (inGame) {
    if (activeObject) activeObject->SetActive(false);
    return;  // the match controller calls Init and opens the panel
  }
  if (activeObject) activeObject->SetActive(true);
  Init();
}

void SettingManager::Init() {
  // The store holds mute, the opposite of the switch: muted music shows as off, and ToggleBGM
  // inverts the value again when storing it.
  SetSwitch(toggleBGM, !SoundManager::Mute::Bgm());
  SetSwitch(toggleSe, !SoundManager::Mute::Se());
  SetSwitch(toggleMark, SaveData::Mark());
  SetSwitch(toggleDominance, SaveData::Dominance());
  SetSwitch(toggleAnime, SaveData::ChessAnime());
  // A pair is set from one flag, inverted for its second switch, so exactly one shows as chosen.
  SetSwitch(toggleAnimeSpeedFast, SaveData::ChessAnimeFast());
  SetSwitch(toggleAnimeSpeedSlow, !SaveData::ChessAnimeFast());
  SetSwitch(toggleMode2D, SaveData::Mode2D());
  SetSwitch(toggleMode3D, !SaveData::Mode2D());
  SetSwitch(toggleJP, SaveData::Japanese());
  SetSwitch(toggleUS, !SaveData::Japanese());
}

void SettingManager::ToggleBGM(bool on) { SoundManager::Mute::SetBgm(!on); }
void SettingManager::ToggleSound(bool on) { SoundManager::Mute::SetSe(!on); }
void SettingManager::ToggleMark(bool on) { SaveData::SetMark(on); }
void SettingManager::ToggleDominance(bool on) { SaveData::SetDominance(on); }
void SettingManager::ToggleAnimeFast(bool on) { SaveData::SetChessAnimeFast(on); }
void SettingManager::ToggleMode2D(bool on) { SaveData::SetMode2D(on); }

void SettingManager::ToggleAnime(bool on) {
  if (!pieceManager || !pieceManager()) {
    SaveData::SetChessAnime(on);
    return;
  }
  // While the board is busy the animation cannot be switched off.
  if (!on) SetSwitch(toggleAnime, true);
}

void SettingManager::ToggleModeJP(bool on) {
  // The flag must be stored first, because SetLanguage reads it back to choose the language.
  SaveData::SetJapanese(on);
  SaveData::SetLanguage();
}

void SettingManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(activeObject);
  for (auto& g : gameDispList) map.Remap(g);
  for (auto& g : gameHideList) map.Remap(g);
  for (auto* t : {&toggleBGM, &toggleSe, &toggleMark, &toggleDominance, &toggleAnime, &toggleAnimeSpeedFast,
                  &toggleAnimeSpeedSlow, &toggleMode2D, &toggleMode3D, &toggleJP, &toggleUS})
    map.Remap(*t);
}

std::string SwitchLabel::Words() const {
  bool on = toggle && toggle->isOn();
  // A missing toggle counts as off, so a choice then gets the hollow mark before its word.
  if (choiceKey.empty()) return Localization::GetText(on ? "t119" : "t120");
  return (on ? kChosen : kNotChosen) + Localization::GetText(choiceKey);
}

void SwitchLabel::LateUpdate() {
  if (!text) return;
  std::string words = Words();
  if (text->text() != words) text->SetText(words);
}

void SwitchLabel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(toggle);
  map.Remap(text);
}
