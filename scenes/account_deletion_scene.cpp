/*
 * Builds the account deletion screen and wires it to an AccountDeletionManager on the canvas. The
 * delete button only opens the confirmation dialog, whose yes button passes the request to the
 * manager. The manager is given the dialogs and the loading cover, so the screen and the request
 * share one set of objects. The back button and the back key return to the options until Deleted()
 * is true. RegisterAccountDeletionScene hands the builder to the scene manager, which needs it
 * before the scene can be loaded by name.
 */
#include "scenes/account_deletion_scene.h"

#include "frame/escape_manager.h"
#include "frame/scene_change.h"
#include "frame/widgets/dialog_display.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"
#include "servicekit/account_deletion_manager.h"

namespace scenes {

namespace {

using engine::GameObject;
using namespace ui_kit;
using Fernhollow::AccountDeletionManager;

// Makes a dialog with one text and returns its open/close component. The inner frame comes back
// through the last argument, so the caller can put its own buttons in it.
DialogOpenClose* MessageDialog(const std::string& name, GameObject* canvas, const char* textKey, GameObject** frame) {
  MenuDialog d = MakeMenuDialog(name, canvas, {860, 560});
  MakeText("Text", d.frame, {0.5f, 1}, {0, -170}, {800, 280}, textKey, 44);
  *frame = d.frame;
  return d.root->GetComponent<DialogOpenClose>();
}

}  // namespace

void BuildAccountDeletionScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  auto* manager = canvas->AddComponent<AccountDeletionManager>();
  // The button actions outlive this function, so they capture checked references and do nothing
  // once the manager is gone.
  engine::Ref<AccountDeletionManager> ref(manager);

  MakeText("Title", canvas, {0.5f, 1}, {0, -220}, {900, 120}, "del0", 64);
  MakeText("Description", canvas, {0.5f, 1}, {0, -560}, {900, 500}, "del1", 42);

  // Reused for each dialog in turn; a dialog's buttons must be made before the next MessageDialog
  // call overwrites it.
  GameObject* frame = nullptr;
  DialogOpenClose* confirm = MessageDialog("ConfirmDialog", canvas, "del3", &frame);
  engine::Ref<DialogOpenClose> confirmRef(confirm);
  MenuButton("DeleteYes", frame, {0.5f, 0}, {-200, 100}, {340, 110}, "del4", [ref] {
    if (ref) ref->OnClickDeleteButton();
  });
  MenuButton("DeleteNo", frame, {0.5f, 0}, {200, 100}, {340, 110}, "t15", [confirmRef] {
    if (confirmRef) confirmRef->End();
  }, true);
  manager->confirmDialog = confirm;

  // Nothing of the game is left to play with once the account is gone.
  manager->completeDialog = MessageDialog("CompleteDialog", canvas, "del5", &frame);
  MenuButton("QuitButton", frame, {0.5f, 0}, {0, 100}, {400, 110}, "del6", [ref] {
    if (ref) ref->OnClickQuitButton();
  });

  DialogOpenClose* error = MessageDialog("CommunicationErrorDialog", canvas, "del7", &frame);
  engine::Ref<DialogOpenClose> errorRef(error);
  // Closes the confirmation as well, so the player is back on the plain screen and has to confirm
  // again to retry.
  MenuButton("ErrorClose", frame, {0.5f, 0}, {0, 100}, {400, 110}, "del8", [errorRef, confirmRef] {
    if (errorRef) errorRef->End();
    if (confirmRef) confirmRef->End();
  }, true);
  manager->communicationErrorDialog = error;

  MenuButton("DeleteAccountButton", canvas, {0.5f, 0}, {0, 420}, {620, 120}, "del2", [confirmRef] {
    if (confirmRef) confirmRef->Open();
  });
  // Once the account is gone no way leads back into the game on the erased store.
  MenuButton("BackButton", canvas, {0.5f, 0}, {0, 110}, {300, 110}, "t24", [] {
    if (!AccountDeletionManagerBase::Deleted()) SceneChange::FadeInOut(kOption);
  }, true);
  auto* escape = GameObject::Create("Escape")->AddComponent<EscapeManager>();
  escape->sceneName = kOption;
  // The back key closes the top-most open dialog only; while the request runs, and after the
  // deletion, it leads nowhere.
  engine::Ref<DialogOpenClose> errorOnTop(error);
  escape->takenByScreen = [ref, errorOnTop, confirmRef] {
    // Returning true tells the escape manager that the key is used up, so it does not go to
    // sceneName.
    if (AccountDeletionManagerBase::Deleted() || (ref && ref->requesting())) return true;
    // The error dialog is tested first because it can lie over the confirmation; one press closes
    // one dialog. The completion dialog needs no entry, as Deleted() is tested above.
    for (const engine::Ref<DialogOpenClose>& dialog : {errorOnTop, confirmRef}) {
      if (dialog && dialog_display::IsOpen(dialog->gameObject())) {
        dialog->End();
        return true;
      }
    }
    return false;
  };

  // Over everything while the request runs, so nothing else can be pressed meanwhile.
  GameObject* loading = MakeStretch("Loading", canvas)->gameObject();
  loading->AddComponent<engine::Image>()->SetColor(palette::dim);
  MakeText("LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {800, 120}, "del9", 48);
  // Starts hidden, or its cover would block the screen from the outset.
  loading->SetActive(false);
  manager->loadingObject = loading;
}

void RegisterAccountDeletionScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kAccountDeletion, buildIndex, BuildAccountDeletionScene);
}

}  // namespace scenes
