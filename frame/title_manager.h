// The title screen: the back key opens and closes the exit dialog (or answers a prompt over it), the online-play button is
// locked unless online play is offered, the quit button, and the switch between a match and the
// knight's tour for the game that the next "Game" scene starts.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_selectable.h"

class TitleManager : public engine::Cloneable<TitleManager> {
 public:
  engine::Ref<engine::GameObject> exitDialog;
  engine::Ref<engine::Button> netPlayButton;
  // The lock picture over the online-play button.
  engine::Ref<engine::GameObject> lockImage;
  // The prompts that may lie over the exit dialog (the store update, a campaign), top-most
  // first. The back key is theirs while one is up: each answers it and returns true when it was
  // up, whether it closed or must stay (a forced update).
  std::vector<std::function<bool()>> promptsOverExit;

  // The match controller keeps its knight's-tour switch and replay slot itself, above the frame;
  // the scene list points this at them (knight's tour on or off; on also clears the replay slot).
  static inline void (*pieceManagerKnightTour)(bool knightTour) = nullptr;

  // Enables the online-play button exactly when online play is offered.
  void UpdateNetPlay();
  // Quits the application.
  void ExitButton();
  void SetKnightTour(bool knightTour);
  static void SetKnightTourStatic(bool knightTour);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Update() override;

 private:
  void BackKey();
  // The button's own colour, which "tinted white" leaves as it is; grey marks it locked.
  std::optional<engine::Color> netPlayColor_;
};
