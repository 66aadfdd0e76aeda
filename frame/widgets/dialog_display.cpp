/*
 * Each function goes through the dialog's DialogOpenClose when it has one and otherwise uses the
 * object's active flag directly. A dialog that is not alive is left alone and counts as closed.
 */
#include "frame/widgets/dialog_display.h"

#include "frame/widgets/dialog_open_close.h"

namespace dialog_display {

void Open(engine::GameObject* dialog) {
  if (!engine::IsAlive(dialog)) return;
  if (auto* animated = dialog->GetComponent<DialogOpenClose>()) {
    animated->Open();
  } else {
    dialog->SetActive(true);
  }
}

void Close(engine::GameObject* dialog) {
  if (!engine::IsAlive(dialog) || !dialog->activeSelf()) return;
  if (auto* animated = dialog->GetComponent<DialogOpenClose>()) {
    animated->Close();
  } else {
    dialog->SetActive(false);
  }
}

bool IsOpen(const engine::GameObject* dialog) {
  if (!engine::IsAlive(dialog) || !dialog->activeSelf()) return false;
  auto* animated = dialog->GetComponent<DialogOpenClose>();
  // An animated dialog stays active while its close runs, so closeFlg has to tell the two apart.
  return !animated || !animated->closeFlg;
}

}  // namespace dialog_display
