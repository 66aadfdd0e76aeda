// The result panel as the player sees it: outcome picture and glow, reason text, record-save
// button, the result jingle over lowered music, the rating count, the knight's-tour and online
// layouts, and the ways on (new game, title, rematch). Parts of the game not built yet (rating
// prompt, knight's-tour progress, the online exchange) are reached through the hooks below.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "frame/localization_text.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_graphic.h"
#include "play/change_result_ui.h"

class ResultPanel : public ChangeResultUI {
 public:
  static constexpr float DiffY = 30;

  engine::Ref<engine::GameObject> lightUIObject;
  engine::Ref<engine::Image> resultImageObj;
  std::vector<std::shared_ptr<engine::Sprite>> resultImages;
  engine::Ref<engine::Text> resultTextObj;
  engine::Ref<engine::GameObject> kifuSaveButtonObject;
  std::vector<engine::Ref<engine::GameObject>> knightObjectList, notKnightObjectList;
  engine::Ref<engine::GameObject> retryButtonKnight, stageMaxTextFrame;
  engine::Ref<LocalizationText> retryText;
  engine::Ref<engine::GameObject> retryButton, backButton, titleButton;
  engine::Ref<LocalizationText> titleButtonText;
  engine::Ref<engine::GameObject> retryDialog;
  engine::Ref<LocalizationText> retryDialogText, retryDialogButtonText;

  // The rating prompt's settings and dialog (server settings and rating prompt).
  struct RateHooks {
    std::function<int()> showCount = [] { return -1; };  // -1: the prompt is off
    std::function<int()> showWin = [] { return 0; };
    std::function<void()> addSecondCount = [] {};
    std::function<bool(int)> openDialog = [](int) { return false; };
  };
  // The knight's tour's progress: raise the stored progress; move on (false after the last stage).
  struct KnightHooks {
    std::function<void()> stageClear = [] {};
    std::function<bool()> setNextStage = [] { return true; };
  };
  // The online match: the leave or rematch answer and the end of matchmaking.
  struct OnlineHooks {
    std::function<void(bool retry)> setRetry = [](bool) {};
    std::function<void()> disconnect = [] {};
    std::function<void()> flipColour = [] {};
  };
  static RateHooks& Rate();
  static KnightHooks& Knight();
  static OnlineHooks& Online();

  bool RateCheck(int result) override;
  void InitKnight(bool knight, bool clear) override;
  void InitNetPlay(bool waiting) override;
  void Disconnect() override;
  void ClickTitle();
  void ClickRetry();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void LateUpdate() override;

 private:
  void ShowOutcome();
  static void Rekey(LocalizationText* text, const std::string& key);
  int shownOpenCount_ = 0;
};
