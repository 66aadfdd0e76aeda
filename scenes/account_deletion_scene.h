#pragma once

// The scene "AccountDeletion", reached from the options: what deleting the account means, the
// delete button, and the confirmation, completion and communication-error dialogs.
namespace scenes {

inline constexpr const char* kAccountDeletion = "AccountDeletion";
inline constexpr int kAccountDeletionIndex = 9;

void BuildAccountDeletionScene();
void RegisterAccountDeletionScene(int buildIndex);

}  // namespace scenes
