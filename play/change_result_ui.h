#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// The panel shown when a game ends. Its rating, knight's-tour and online branches are filled
// in by their own work; here it opens with the outcome and the reason text.
class ChangeResultUI : public engine::Component {
 public:
  int result = -1;
  int nante = 0;
  std::string resultText;
  bool lightUI = false;
  bool kifuSaveButton = false;
  bool netPlay = false;
  bool rateFlg = false;
  // How often the panel was opened (a replay may open it more than once).
  int openCount = 0;

  void SetResult(int r, int plies, const std::string& text, bool rate, bool knight);
  // Counts the result for the rating prompt; the prompt itself comes with the rating work.
  virtual bool RateCheck(int /*result*/) { return false; }
  virtual void InitKnight(bool /*knight*/, bool /*clear*/) {}
  virtual void InitNetPlay(bool /*waiting*/) { netPlay = true; }
  virtual void Disconnect() {}
  void HideSaveButton() { kifuSaveButton = false; }
};
