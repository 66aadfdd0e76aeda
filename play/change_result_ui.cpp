/*
 * Fills the panel shown at the end of a game and carries out its buttons. SetResult opens the
 * panel and, for an offline game, goes on to the rating count and the knight's-tour layout.
 * InitNetPlay has to come before SetResult in an online match, because the netPlay flag it sets is
 * what stops SetResult early and what Disconnect, ClickTitle and ClickRetry branch on. Progress
 * and network work go out through the static hooks.
 */
#include "play/change_result_ui.h"

#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/sound_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "servicekit/general.h"

namespace {

// Also the index of the win picture in resultImages.
constexpr int kWin = 0;

void SetActive(engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The shift is relative, so calls add up: a button at y 100 moved twice by 30 ends at 160.
void MoveY(engine::GameObject* go, float dy) {
  if (!go) return;
  engine::Vector3 p = go->transform()->localPosition();
  go->transform()->SetLocalPosition({p.x, p.y + dy, p.z});
}

void TakePlace(engine::GameObject* go, engine::GameObject* of) {
  if (go && of) go->transform()->SetLocalPosition(of->transform()->localPosition());
}

bool Reachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// "Title" once the title screen is part of the build; until then a new game.
std::string TitleScene() { return engine::SceneManager::HasScene("Title") ? "Title" : "Game"; }

}  // namespace

// The hooks are built on first use and shared by every panel. A function assigned here outlives
// the panel, so it must not hold on to objects of one scene.
ChangeResultUI::KnightHooks& ChangeResultUI::Knight() {
  static KnightHooks hooks;
  return hooks;
}
ChangeResultUI::OnlineHooks& ChangeResultUI::Online() {
  static OnlineHooks hooks;
  return hooks;
}

// A keyed text applies its key when it becomes active.
void ChangeResultUI::Rekey(LocalizationText* text, const std::string& key) {
  if (!text) return;
  text->key = key;
  engine::GameObject* go = text->gameObject();
  // Switching on an object that is already on is no activation, so it goes off first; one that was
  // hidden is hidden again afterwards.
  bool wasActive = go->activeSelf();
  go->SetActive(false);
  go->SetActive(true);
  if (!wasActive) go->SetActive(false);
}

void ChangeResultUI::SetResult(int result, int nante, const std::string& resultText, bool rate, bool knight) {
  gameObject()->SetActive(true);
  SetActive(lightUI, result == kWin);
  // A result without a picture leaves the image as it was.
  if (resultImageObj && result >= 0 && result < static_cast<int>(resultImages.size()))
    resultImageObj->SetSprite(resultImages[static_cast<std::size_t>(result)]);
  if (resultTextObj) resultTextObj->SetText(resultText);
  SetActive(kifuSaveButton, nante > 0);
  SoundManager::Volume::SetBgm(0.2f);
  SoundManager::PlaySe("result2", false);
  if (netPlay) return;
  if (rate) RateCheck(result);
  InitKnight(knight, result == kWin);
}

// A show count of -1 turns off counting as well as the prompt. With a count of 3 and a stored
// count of 0, the first two results only count and the third reaches the dialog.
bool ChangeResultUI::RateCheck(int result) {
  const int showCount = GeneralController::RateDialogShowCount;
  if (rateFlg || showCount == -1) return false;
  SaveData::SetAppRateCount(SaveData::AppRateCount() + 1);
  SecondRateDialog::SetSecondAppRateCount(SecondRateDialog::SecondAppRateCount() + 1);
  // The count goes on growing; the dialog itself opens at most once until "later" resets it.
  if (SaveData::AppRateCount() < showCount || !secondRateDialog) return false;
  // With RateDialogShowWin at 0 the dialog is given 0, the value of a win, whatever the outcome
  // was.
  return secondRateDialog->Initialize(GeneralController::RateDialogShowWin != 0 ? result : 0);
}

void ChangeResultUI::InitKnight(bool knight, bool clear) {
  for (auto& go : knightObjectList) SetActive(go, knight);
  for (auto& go : notKnightObjectList) SetActive(go, !knight);
  if (!knight) return;
  Rekey(retryText.get(), clear ? "t88" : "t33");
  bool last = false;
  if (clear) {
    // The clear is reported before moving on, while the finished stage is still the current one. A
    // failed stage calls neither hook, so the retry button stays.
    Knight().stageClear();
    last = !Knight().setNextStage();
  }
  SetActive(retryButtonKnight, !last);
  SetActive(stageMaxTextFrame, last);
}

void ChangeResultUI::InitNetPlay(bool waiting) {
  netPlay = true;
  MoveY(retryButton.get(), -DiffY);
  MoveY(titleButton.get(), DiffY);
  // While waiting, the title button takes the back button's place, which replaces the shift made
  // just above.
  if (waiting) {
    SetActive(retryButton, false);
    TakePlace(titleButton.get(), backButton.get());
  }
  Rekey(titleButtonText.get(), "net3");
  SetActive(backButton, false);
}

void ChangeResultUI::Disconnect() {
  if (!netPlay) return;
  SetActive(retryButton, false);
  TakePlace(titleButton.get(), backButton.get());
  bool reachable = Reachable();
  Rekey(retryDialogText.get(), reachable ? "net7" : "net8");
  Rekey(retryDialogButtonText.get(), reachable ? "net3" : "t34");
  SetActive(retryDialog, true);
}

void ChangeResultUI::ClickTitle() {
  if (netPlay) {
    // The leave answer goes first, before the match is disconnected.
    Online().setRetry(false);
    Online().disconnect();
  }
  SceneChange::FadeInOut(TitleScene());
}

void ChangeResultUI::ClickRetry() {
  if (!netPlay) {
    SceneChange::FadeInOut("Game");
    return;
  }
  // No scene is loaded here online: the colour is swapped, then the rematch answer is given, and
  // the dialog stays up meanwhile.
  Online().flipColour();
  Online().setRetry(true);
  SetActive(retryDialog, true);
}

void ChangeResultUI::RemapReferences(const engine::CloneMap& map) {
  for (auto* r : {&lightUI, &kifuSaveButton, &retryButtonKnight, &stageMaxTextFrame, &retryButton, &backButton,
                  &titleButton, &retryDialog})
    map.Remap(*r);
  map.Remap(resultImageObj);
  map.Remap(secondRateDialog);
  map.Remap(resultTextObj);
  for (auto* t : {&retryText, &titleButtonText, &retryDialogText, &retryDialogButtonText}) map.Remap(*t);
  for (auto& g : knightObjectList) map.Remap(g);
  for (auto& g : notKnightObjectList) map.Remap(g);
}
