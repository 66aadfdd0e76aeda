#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// The result screen's record-save button: shows or hides the save dialog.
class KifuSave : public engine::Component {
 public:
  engine::Ref<engine::GameObject> kifuSaveCanvas;

  void OpenKifuSave();
};
