#include "play/change_result_ui.h"

void ChangeResultUI::SetResult(int r, int plies, const std::string& text, bool rate, bool knight) {
  gameObject()->SetActive(true);
  result = r;
  nante = plies;
  resultText = text;
  lightUI = r == 0;
  kifuSaveButton = plies > 0;
  ++openCount;
  if (!netPlay) {
    if (rate) RateCheck(r);
    InitKnight(knight, r == 0);
  }
}
