#pragma once

#include "platform/engine/game_object.h"

// How the record and statistics screens open and close their dialogs, in one place.
namespace kifu_dialog {

void Open(engine::GameObject* dialog);
void Close(engine::GameObject* dialog);
bool IsOpen(const engine::GameObject* dialog);

}  // namespace kifu_dialog
