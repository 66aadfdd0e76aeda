/*
 * Deletes the user's account on the back-end and keeps the local store in step with the outcome.
 * The button leads to RequestAccountDeletion, which stores a flag and sends the request; Success
 * then erases the store, while Failure only clears the flag. LoadHook covers a run that ended with
 * the flag still set.
 */
#include "servicekit/account_deletion_manager.h"

#include <exception>

#include "platform/engine/application.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "servicekit/user.h"

// A flag that was never stored reads as 0, so nothing is pending.
bool AccountDeletionManagerBase::IsRequested() { return store::Prefs::GetInt(IsRequestedKey, 0) == 1; }

void AccountDeletionManagerBase::SetIsRequested(bool value) {
  store::Prefs::SetInt(IsRequestedKey, value ? 1 : 0);
  store::Prefs::Save();
}

void AccountDeletionManagerBase::LoadHook() {
  if (!IsRequested()) return;
  engine::Log::Info("AccountDeletionManager: a deletion was pending; the store is erased");
  // This removes the flag as well, so the erasing happens once and not at each start.
  store::Prefs::DeleteAll();
  store::Prefs::Save();
}

void AccountDeletionManagerBase::RegisterLoadHook() {
  engine::LoadHooks::Register(engine::LoadPhase::AfterCodeLoad, LoadHook);
}

void AccountDeletionManagerBase::OnClickDeleteButton() {
  // A second request would race the first: its failure could clear the flag of the first
  // one's success still on its way.
  if (requesting_) return;
  RequestAccountDeletion();
}

void AccountDeletionManagerBase::OnClickQuitButton() { engine::Application::Quit(); }

void AccountDeletionManagerBase::SetLoadingObject(bool shown) {
  if (loadingObject) loadingObject->SetActive(shown);
}

namespace Fernhollow {

void AccountDeletionManager::RequestAccountDeletion() {
  // Saved before the request leaves, so a run that ends at any later moment leaves the flag
  // behind.
  SetIsRequested(true);
  requesting_ = true;
  SetLoadingObject(true);
  // The reply may outlive the screen, so the callbacks hold a Ref they can test, not a bare this.
  engine::Ref<AccountDeletionManager> self(this);
  try {
    Tarvo::User user;
    user.DeleteAccount([self](const Tarvo3::Mvc::Core::MessagePackObjectBase&) { Success(self); },
                       [self] { Failure(self); });
  } catch (...) {
    // No reply will come to clear the flag; left set, it would make the next start erase the
    // store.
    Failure(self);
    throw;
  }
}

void AccountDeletionManager::Success(engine::Ref<AccountDeletionManager> screen) {
  // The flag goes with everything else.
  store::Prefs::DeleteAll();
  store::Prefs::Save();
  deleted_ = true;
  if (!screen) return;
  screen->requesting_ = false;
  if (screen->confirmDialog) screen->confirmDialog->End();
  if (screen->completeDialog) screen->completeDialog->Open();
  screen->SetLoadingObject(false);
}

void AccountDeletionManager::Failure(engine::Ref<AccountDeletionManager> screen) {
  SetIsRequested(false);
  if (!screen) return;
  screen->requesting_ = false;
  if (screen->communicationErrorDialog) screen->communicationErrorDialog->Open();
  screen->SetLoadingObject(false);
}

}  // namespace Fernhollow
