// The panel shown when a game or a knight's-tour stage ends: outcome picture and glow, reason
// text, record-save button, the result jingle over lowered music, the rating count, the
// knight's-tour and online layouts, and the ways on (new game, title, rematch). The rating
// prompt opens from here after enough results (the count comes from the server settings); the
// knight's-tour progress and the online exchange are reached through the hooks below until
// their own parts of the game fill them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/localization_text.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_graphic.h"
#include "servicekit/second_rate_dialog.h"

class ChangeResultUI : public engine::Component {
 public:
  static constexpr float DiffY = 30;

  engine::Ref<engine::GameObject> lightUI;
  engine::Ref<engine::Image> resultImageObj;
  std::vector<std::shared_ptr<engine::Sprite>> resultImages;
  engine::Ref<engine::Text> resultTextObj;
  engine::Ref<engine::GameObject> kifuSaveButton;
  bool rateFlg = false;
  engine::Ref<SecondRateDialog> secondRateDialog;
  std::vector<engine::Ref<engine::GameObject>> knightObjectList, notKnightObjectList;
  engine::Ref<engine::GameObject> retryButtonKnight, stageMaxTextFrame;
  engine::Ref<LocalizationText> retryText;
  engine::Ref<engine::GameObject> retryButton, backButton, titleButton;
  engine::Ref<LocalizationText> titleButtonText;
  bool netPlay = false;
  engine::Ref<engine::GameObject> retryDialog;
  engine::Ref<LocalizationText> retryDialogText, retryDialogButtonText;

  // The knight's tour's progress: raise the stored progress; move on (false after the last stage).
  struct KnightHooks {
    std::function<void()> stageClear = [] {};
    std::function<bool()> setNextStage = [] { return true; };
  };
  // The online match: the leave or rematch answer, the end of matchmaking, the colour swap.
  struct OnlineHooks {
    std::function<void(bool retry)> setRetry = [](bool) {};
    std::function<void()> disconnect = [] {};
    std::function<void()> flipColour = [] {};
  };
  static KnightHooks& Knight();
  static OnlineHooks& Online();

  void SetResult(int result, int nante, const std::string& resultText, bool rate, bool knight);
  bool RateCheck(int result);
  void InitKnight(bool knight, bool clear);
  void InitNetPlay(bool waiting);
  void Disconnect();
  void ClickTitle();
  void ClickRetry();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static void Rekey(LocalizationText* text, const std::string& key);
};
