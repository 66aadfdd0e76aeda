// Account deletion. The back-end is asked to delete the user; on success everything the game
// keeps on the device is erased. A stored flag marks a request in flight, so a run that ends
// between asking and erasing is finished by the next start, before any scene reads the store.
//
//   AccountDeletionManagerBase::RegisterLoadHook();   // once, before the engine boots
#pragma once

#include "frame/widgets/dialog_open_close.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class AccountDeletionManagerBase : public engine::Component {
 public:
  static constexpr const char* IsRequestedKey = "AccountDeletionManager.IsRequested";

  static bool IsRequested();
  // Stores 1 or 0 and saves at once.
  static void SetIsRequested(bool value);

  // Erases the whole store when a deletion is pending.
  static void LoadHook();
  // Runs LoadHook after the code has loaded, before anything else of the start.
  static void RegisterLoadHook();

  // The account has been deleted in this run: the store is erased, and nothing may lead back
  // into the game on it until the app is started again.
  static bool Deleted() { return deleted_; }
  // Back to a fresh run (tests).
  static void ResetDeleted() { deleted_ = false; }

  // The delete button; ignored while a request is on its way.
  void OnClickDeleteButton();
  bool requesting() const { return requesting_; }
  void OnClickQuitButton();

  // The app's loading overlay, shown while the request runs (the start-up manager's overlay
  // once it exists; until then the screen's own).
  engine::Ref<engine::GameObject> loadingObject;

 protected:
  virtual void RequestAccountDeletion() = 0;
  void SetLoadingObject(bool shown);

  bool requesting_ = false;
  static inline bool deleted_ = false;
};

namespace Fernhollow {

class AccountDeletionManager : public engine::Cloneable<AccountDeletionManager, AccountDeletionManagerBase> {
 public:
  engine::Ref<DialogOpenClose> confirmDialog;
  engine::Ref<DialogOpenClose> completeDialog;
  engine::Ref<DialogOpenClose> communicationErrorDialog;

  // The two outcomes. The store part runs even when the screen has gone by the time the reply
  // lands; the dialogs only while it is there.
  static void Success(engine::Ref<AccountDeletionManager> screen);
  static void Failure(engine::Ref<AccountDeletionManager> screen);

 protected:
  void RequestAccountDeletion() override;
};

}  // namespace Fernhollow
