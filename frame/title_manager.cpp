/*
 * Polls the back key and then refreshes the online-play lock on every update, so a change in what
 * SaveData offers shows without any event. The exit dialog opens and closes through
 * dialog_display. The knight's-tour choice leaves through a static function pointer, which must be
 * set before the switch has effect.
 */
#include "frame/title_manager.h"

#include "frame/main_manager.h"
#include "frame/save_data.h"
#include "frame/widgets/dialog_display.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_graphic.h"

namespace {

// The dialog counts as hidden once it is on its way out, so the key brings it back at once.
void ShowOrHide(engine::GameObject* dialog) {
  if (dialog_display::IsOpen(dialog))
    dialog_display::Close(dialog);
  else
    dialog_display::Open(dialog);
}

}  // namespace

void TitleManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
  UpdateNetPlay();
}

void TitleManager::BackKey() {
  // The first prompt to return true consumes the key, so list order decides; empty entries are
  // skipped.
  for (const auto& prompt : promptsOverExit)
    if (prompt && prompt()) return;
  if (exitDialog) ShowOrHide(exitDialog.get());
}

void TitleManager::UpdateNetPlay() {
  bool offered = SaveData::DispNetPlay();
  if (engine::Button* button = netPlayButton.get()) {
    button->SetInteractable(offered);
    if (auto* image = button->GetComponent<engine::Image>()) {
      // Saved once, before the first tint: reading it again after a locked frame would take grey
      // for the button's own colour.
      if (!netPlayColor_) netPlayColor_ = image->color();
      image->SetColor(offered ? *netPlayColor_ : engine::Color::gray());
    }
  }
  if (lockImage) lockImage->SetActive(!offered);
}

void TitleManager::ExitButton() { engine::Application::Quit(); }

void TitleManager::SetKnightTour(bool knightTour) { SetKnightTourStatic(knightTour); }

void TitleManager::SetKnightTourStatic(bool knightTour) {
  if (pieceManagerKnightTour)
    pieceManagerKnightTour(knightTour);
  else
    engine::Log::Warning("TitleManager: the match controller's knight's-tour switch is not linked");
  // Passing false leaves the flag as it was.
  if (knightTour) MainManager::UseAdVideo = true;
}

void TitleManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(exitDialog);
  map.Remap(netPlayButton);
  map.Remap(lockImage);
}
