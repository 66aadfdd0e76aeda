/*
 * Presents a finished game and handles the player's next step. LateUpdate notices a change in
 * openCount and has ShowOutcome set the picture, text and sound for it. InitKnight, InitNetPlay
 * and Disconnect rearrange the buttons for the kind of game, and InitNetPlay sets netPlay, on
 * which Disconnect, ClickTitle and ClickRetry depend. The rating, knight and online hooks are
 * function-local statics, so all panels share them.
 */
#include "play/result_panel.h"

#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/sound_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"

namespace {

constexpr int kWin = 0;

void SetActive(engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void MoveY(engine::GameObject* go, float dy) {
  if (!go) return;
  engine::Vector3 p = go->transform()->localPosition();
  go->transform()->SetLocalPosition({p.x, p.y + dy, p.z});
}

bool Reachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// "Title" until the title screen exists in this build; then the game again.
std::string TitleScene() { return engine::SceneManager::HasScene("Title") ? "Title" : "Game"; }

}  // namespace

// Returns a reference to one static set, so a function assigned through it replaces the default
// for the whole program. An empty std::function assigned here would throw std::bad_function_call
// when called.
ResultPanel::RateHooks& ResultPanel::Rate() {
  static RateHooks hooks;
  return hooks;
}
ResultPanel::KnightHooks& ResultPanel::Knight() {
  static KnightHooks hooks;
  return hooks;
}
ResultPanel::OnlineHooks& ResultPanel::Online() {
  static OnlineHooks hooks;
  return hooks;
}

void ResultPanel::Rekey(LocalizationText* text, const std::string& key) {
  if (!text) return;
  text->key = key;
  // A keyed text applies its key when it becomes active.
  engine::GameObject* go = text->gameObject();
  // Switching off and on makes the text become active anew even if it was active already; one that
  // was hidden is hidden again afterwards.
  bool wasActive = go->activeSelf();
  go->SetActive(false);
  go->SetActive(true);
  if (!wasActive) go->SetActive(false);
}

// The base records the outcome when it opens; the pictures and sound follow in the same frame.
void ResultPanel::LateUpdate() {
  if (openCount == shownOpenCount_) return;
  shownOpenCount_ = openCount;
  ShowOutcome();
}

void ResultPanel::ShowOutcome() {
  SetActive(lightUIObject, result == kWin);
  // A result without a picture, such as 2 with only two sprites, leaves the present sprite in
  // place.
  if (resultImageObj && result >= 0 && result < static_cast<int>(resultImages.size()))
    resultImageObj->SetSprite(resultImages[static_cast<std::size_t>(result)]);
  if (resultTextObj) resultTextObj->SetText(resultText);
  SetActive(kifuSaveButtonObject, kifuSaveButton);
  SoundManager::Volume::SetBgm(0.2f);
  SoundManager::PlaySe("result2", false);
}

bool ResultPanel::RateCheck(int r) {
  RateHooks& rate = Rate();
  int showCount = rate.showCount();
  if (rateFlg || showCount == -1) return false;
  SaveData::SetAppRateCount(SaveData::AppRateCount() + 1);
  rate.addSecondCount();
  // From a stored count of 0 and a showCount of 3, two calls only raise the count and the third
  // asks for the dialog.
  if (SaveData::AppRateCount() < showCount) return false;
  return rate.openDialog(rate.showWin() != 0 ? r : 0);
}

void ResultPanel::InitKnight(bool knight, bool clear) {
  for (auto& go : knightObjectList) SetActive(go, knight);
  for (auto& go : notKnightObjectList) SetActive(go, !knight);
  if (!knight) return;
  Rekey(retryText.get(), clear ? "t88" : "t33");
  // Only a cleared stage can be the last: after a failure the retry button stays and setNextStage
  // is not called.
  bool last = false;
  if (clear) {
    Knight().stageClear();
    last = !Knight().setNextStage();
  }
  SetActive(retryButtonKnight, !last);
  SetActive(stageMaxTextFrame, last);
}

void ResultPanel::InitNetPlay(bool waiting) {
  netPlay = true;
  // With DiffY 30, retry goes down by 30 and title up by 30. The moves are relative, so a second
  // call would shift both again.
  MoveY(retryButton.get(), -DiffY);
  MoveY(titleButton.get(), DiffY);
  if (waiting) {
    SetActive(retryButton, false);
    // Replaces the shift above. The copied position is a local one, so the buttons coincide only
    // if they share a parent.
    if (titleButton && backButton) titleButton->transform()->SetLocalPosition(backButton->transform()->localPosition());
  }
  Rekey(titleButtonText.get(), "net3");
  SetActive(backButton, false);
}

void ResultPanel::Disconnect() {
  if (!netPlay) return;
  SetActive(retryButton, false);
  if (titleButton && backButton) titleButton->transform()->SetLocalPosition(backButton->transform()->localPosition());
  bool reachable = Reachable();
  Rekey(retryDialogText.get(), reachable ? "net7" : "net8");
  Rekey(retryDialogButtonText.get(), reachable ? "net3" : "t34");
  SetActive(retryDialog, true);
}

void ResultPanel::ClickTitle() {
  if (netPlay) {
    Online().setRetry(false);
    Online().disconnect();
  }
  SceneChange::FadeInOut(TitleScene());
}

void ResultPanel::ClickRetry() {
  if (!netPlay) {
    SceneChange::FadeInOut("Game");
    return;
  }
  // Online, no scene is loaded here: the answer goes to the hooks and the dialog is shown.
  Online().flipColour();
  Online().setRetry(true);
  SetActive(retryDialog, true);
}

void ResultPanel::RemapReferences(const engine::CloneMap& map) {
  for (auto* r : {&lightUIObject, &kifuSaveButtonObject, &retryButtonKnight, &stageMaxTextFrame, &retryButton,
                  &backButton, &titleButton, &retryDialog})
    map.Remap(*r);
  map.Remap(resultImageObj);
  map.Remap(resultTextObj);
  for (auto* t : {&retryText, &titleButtonText, &retryDialogText, &retryDialogButtonText}) map.Remap(*t);
  for (auto& g : knightObjectList) map.Remap(g);
  for (auto& g : notKnightObjectList) map.Remap(g);
}
