#include "play/kifu_save.h"

#include "play/kifu_dialog.h"

void KifuSave::OpenKifuSave() {
  engine::GameObject* canvas = kifuSaveCanvas.get();
  if (kifu_dialog::IsOpen(canvas)) {
    kifu_dialog::Close(canvas);
  } else {
    kifu_dialog::Open(canvas);
  }
}
