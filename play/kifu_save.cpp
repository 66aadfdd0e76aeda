/*
 * Toggles the save canvas, asking dialog_display for its state instead of storing one.
 */
#include "play/kifu_save.h"

#include "frame/widgets/dialog_display.h"

void KifuSave::OpenKifuSave() {
  engine::GameObject* canvas = kifuSaveCanvas.get();
  if (dialog_display::IsOpen(canvas)) {
    dialog_display::Close(canvas);
  } else {
    dialog_display::Open(canvas);
  }
}
