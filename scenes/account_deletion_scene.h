#pragma once

#include "scenes/scene_list.h"

// The scene "AccountDeletion", reached from the options: what deleting the account means, the
// delete button, and the confirmation, completion and communication-error dialogs.
namespace scenes {

void BuildAccountDeletionScene();
void RegisterAccountDeletionScene(int buildIndex);

}  // namespace scenes
