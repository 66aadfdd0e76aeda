/*
 * Switches dialogs by their active flag; a null or destroyed dialog is skipped and counts as
 * closed.
 */
#include "play/kifu_dialog.h"

namespace kifu_dialog {

void Open(engine::GameObject* dialog) {
  if (engine::IsAlive(dialog)) dialog->SetActive(true);
}

void Close(engine::GameObject* dialog) {
  if (engine::IsAlive(dialog)) dialog->SetActive(false);
}

bool IsOpen(const engine::GameObject* dialog) { return engine::IsAlive(dialog) && dialog->activeSelf(); }

}  // namespace kifu_dialog
