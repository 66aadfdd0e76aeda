#pragma once

#include "platform/engine/game_object.h"

// How screens open and close their dialogs: with the dialog's own open and close animations
// when it has them, else at once.
namespace dialog_display {

void Open(engine::GameObject* dialog);
void Close(engine::GameObject* dialog);
// Shown and not on its way out.
bool IsOpen(const engine::GameObject* dialog);

}  // namespace dialog_display
